/*
 * Checks chat requests and turns them into plain values. ReadSaidLine leaves the layout to
 * ReadTalk, then tests the channel, bubble style and names before it cuts the text into parts;
 * ReadTalkChannel takes a six-byte message with a channel mask. The first broken rule ends the
 * reading with a reason in fault and an empty optional, so fault must point to a string.
 */
#include "peer/chat_requests.h"

#include "peer/combat_messages.h"
#include "peer/game_messages.h"
#include "peer/record_io.h"

namespace peer {

namespace {

// ReadSaidLine refuses a line on any channel not listed here, however well formed it is.
bool IsSayableChannel(uint8_t channel) {
    switch (channel) {
        case kWhisperChannel:
        case 2:
        case 4:
        case 8:
        case kLocalChannel:
        case kWorldChannel:
            return true;
        default:
            return false;
    }
}

// The switches change only the five low bits of the mask.
constexpr uint8_t kFixedMaskBits = 0xE0;

}  // namespace

std::optional<SaidLine> ReadSaidLine(const ByteReader& request, std::string* fault) {
    if (request.Type() != kMsgTalk) {
        *fault = "type " + std::to_string(request.Type()) + " instead of " + std::to_string(kMsgTalk);
        return std::nullopt;
    }
    // ReadTalk gives no reason of its own, so the message reports the sizes found together with
    // the rules that may have failed.
    const auto talk = ReadTalk(request);
    if (!talk) {
        *fault = std::to_string(request.Size()) + " bytes (size field " +
                 std::to_string(request.SizeField()) + ") for a text of " + std::to_string(request.U32(8)) +
                 " bytes: not 16 and the text rounded up to four, or the text is not one terminated line "
                 "of at most 256 units";
        return std::nullopt;
    }
    if (!IsSayableChannel(talk->channel)) {
        *fault = "channel " + std::to_string(talk->channel) + " is not one a player chooses";
        return std::nullopt;
    }
    if (request.U8(15) != 0) {
        *fault = "bubble style " + std::to_string(request.U8(15)) + " instead of 0";
        return std::nullopt;
    }
    const size_t names = size_t{talk->speakerNameLength} + talk->addresseeNameLength;
    // The size test must come before the index. With a speaker of 3 units and an addressee of 2,
    // the separator has to be unit 5, so the text needs at least 6 units. A speaker's name is
    // required; the addressee's may be empty.
    if (talk->speakerNameLength == 0 || names >= talk->text.size() || talk->text[names] != kSaidSeparator) {
        *fault = "name lengths " + std::to_string(talk->speakerNameLength) + " and " +
                 std::to_string(talk->addresseeNameLength) +
                 " are not followed by the separator in a text of " + std::to_string(talk->text.size()) +
                 " units";
        return std::nullopt;
    }
    // The two conditions must agree: a whisper needs an addressee, and a line on another channel
    // must not have one.
    if ((talk->channel == kWhisperChannel) != (talk->addresseeNameLength != 0)) {
        *fault = "addressee length " + std::to_string(talk->addresseeNameLength) + " on channel " +
                 std::to_string(talk->channel);
        return std::nullopt;
    }
    if (names + 1 == talk->text.size()) {
        *fault = "nothing is said after the separator";
        return std::nullopt;
    }
    SaidLine line;
    line.speaker = talk->speaker;
    line.channel = talk->channel;
    // With lengths 2 and 3, the addressee is units 0 and 1, the speaker units 2 to 4, and the
    // words start at 6, after the separator. The checks above keep these cuts inside the text.
    line.addressee = talk->text.substr(0, talk->addresseeNameLength);
    line.speakerName = talk->text.substr(talk->addresseeNameLength, talk->speakerNameLength);
    line.words = talk->text.substr(names + 1);
    return line;
}

std::optional<uint8_t> ReadTalkChannel(const ByteReader& request, std::string* fault) {
    // With exactly six bytes, offsets 4 and 5 exist, so a zero read at 5 was really sent and is
    // not the reader's answer for a missing byte.
    if (!ExactSize(request, 6, fault)) return std::nullopt;
    if (request.Type() != kMsgTalkChannel) {
        *fault = "type " + std::to_string(request.Type()) + " instead of " + std::to_string(kMsgTalkChannel);
        return std::nullopt;
    }
    const uint8_t mask = request.U8(4);
    // The three high bits must all be set, which leaves 0xE0 to 0xFF: 0xE5 passes, while 0x65
    // lacks the top bit and is refused.
    if ((mask & kFixedMaskBits) != kFixedMaskBits) {
        *fault = "mask " + std::to_string(mask) + " clears a bit no switch owns";
        return std::nullopt;
    }
    if (request.U8(5) != 0) {
        *fault = "byte 5 is not zero";
        return std::nullopt;
    }
    // The mask is returned whole, with its three fixed bits still set.
    return mask;
}

}  // namespace peer
