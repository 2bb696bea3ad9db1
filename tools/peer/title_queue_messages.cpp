/*
 * Builds the title and dungeon queue messages a client receives, and reads the dungeon requests it
 * sends back. Builders write fields at fixed offsets into a ByteWriter and hand over its bytes;
 * the Unterminated ones then overwrite a text field, terminator included, with letters. Readers
 * check the exact size before touching a field, and return null at the first failure. Nothing is
 * shared between calls.
 */
#include "peer/title_queue_messages.h"

#include <cstring>

#include "peer/byte_writer.h"
#include "peer/record_io.h"

namespace peer {

namespace {

constexpr size_t kTitleSize = 12;
constexpr size_t kRepMemberSize = 40;
constexpr size_t kRepNameWidth = 32;

// The cast keeps the bit pattern, so -1 is written as 0xFFFF.
ByteWriter& PutI16(ByteWriter& message, size_t offset, int16_t value) {
    return message.U16(offset, static_cast<uint16_t>(value));
}

// Returns the writer, not the bytes, so each caller finishes with Take.
ByteWriter TwoValues(uint16_t type, int32_t first, int32_t second) {
    ByteWriter message(type, 12);
    message.I32(4, first).I32(8, second);
    return message;
}

// Offsets are relative to `at`. The appends start at 8 and the next field is at 28, which leaves
// room for five 4-byte values; a sixth would run into appendLevel.
void WriteRewardDesc(ByteWriter& message, size_t at, const ItemDesc& item) {
    message.I32(at, item.itemId).U8(at + 4, static_cast<uint8_t>(item.level));
    for (size_t slot = 0; slot < item.appends.size(); ++slot)
        message.I32(at + 8 + 4 * slot, item.appends[slot]);
    // Each of these has one byte on the wire, so a level or count above 255 would lose its upper
    // bits.
    message.U8(at + 28, static_cast<uint8_t>(item.appendLevel))
        .U8(at + 29, item.bind)
        .U8(at + 30, static_cast<uint8_t>(item.count));
}

// Fills [from, from + length) of a built message with a letter: a text without its terminator.
std::vector<uint8_t> Filled(std::vector<uint8_t> message, size_t from, size_t length) {
    // There is no bounds check: from + length must not exceed the message's size, which each
    // caller ensures by the size it builds.
    std::memset(message.data() + from, 'N', length);
    return message;
}

// Plain pointer arithmetic, so the request's size must have been checked before the result is
// read.
const char* TextAt(const ByteReader& request, size_t offset) {
    return reinterpret_cast<const char*>(request.Bytes().data()) + offset;
}

}  // namespace

std::vector<uint8_t> DesignateInfo(int32_t currentId, const std::vector<Title>& titles,
                                   std::optional<int32_t> count) {
    // The size follows the titles given, never `count`. Two titles make 12 + 2 * 12 = 36 bytes,
    // and a `count` of 5 would then claim three titles that are not there.
    ByteWriter message(kMsgDesignateInfo, 12 + kTitleSize * titles.size());
    message.I32(4, currentId).I32(8, count.value_or(static_cast<int32_t>(titles.size())));
    for (size_t i = 0; i < titles.size(); ++i) {
        const size_t at = 12 + kTitleSize * i;
        // Bytes 6 and 7 of each title are not set here; the value starts at 8.
        message.I32(at, titles[i].id)
            .U8(at + 4, titles[i].type)
            .U8(at + 5, titles[i].flag)
            .I32(at + 8, titles[i].value);
    }
    return message.Take();
}

std::vector<uint8_t> IdentifyDesig(int32_t titleId) {
    return ByteWriter(kMsgIdentifyDesig, 8).I32(4, titleId).Take();
}

std::vector<uint8_t> ChangeDesig(int32_t shown) {
    return ByteWriter(kMsgChangeDesig, 8).I32(4, shown).Take();
}

std::vector<uint8_t> RepetitionCode(int32_t region, int32_t code) {
    return TwoValues(kMsgRepetitionCode, region, code).Take();
}

std::vector<uint8_t> RepetitionNotice(int32_t dungeon, int32_t second) {
    return TwoValues(kMsgRepetitionNotice, dungeon, second).Take();
}

std::vector<uint8_t> RepetitionQueInfo(int32_t dungeon, int32_t number) {
    return TwoValues(kMsgRepetitionQueInfo, dungeon, number).Take();
}

std::vector<uint8_t> RepetitionInviteOk(int32_t dungeon, int32_t second, const std::string& text) {
    // The extra byte is the terminator, so an empty text gives 13 bytes.
    ByteWriter message(kMsgRepetitionInviteOk, 12 + text.size() + 1);
    message.I32(4, dungeon).I32(8, second).Text(12, text.size() + 1, text);
    return message.Take();
}

std::vector<uint8_t> RepetitionSeparate() { return ByteWriter(kMsgRepetitionSeparate, 4).Take(); }

std::vector<uint8_t> RepetitionReflash(const std::vector<RepMember>& members, std::optional<int32_t> count) {
    // Sized by the members given, as in DesignateInfo: three members make 8 + 3 * 40 = 128 bytes,
    // whatever `count` says.
    ByteWriter message(kMsgRepetitionReflash, 8 + kRepMemberSize * members.size());
    message.I32(4, count.value_or(static_cast<int32_t>(members.size())));
    for (size_t i = 0; i < members.size(); ++i) {
        const size_t at = 8 + kRepMemberSize * i;
        message.Text(at, kRepNameWidth, members[i].name);
        // The further bytes directly follow the 32-byte name and fill the 40-byte record to its
        // end.
        for (size_t b = 0; b < members[i].extra.size(); ++b)
            message.U8(at + kRepNameWidth + b, members[i].extra[b]);
    }
    return message.Take();
}

std::vector<uint8_t> RepetitionMember(const std::string& name) {
    ByteWriter message(kMsgRepetitionMember, 4 + name.size() + 1);
    message.Text(4, name.size() + 1, name);
    return message.Take();
}

std::vector<uint8_t> RepetitionPlayerReturn(const std::string& name, int32_t code) {
    ByteWriter message(kMsgRepetitionPlayerReturn, 40);
    message.Text(4, kRepNameWidth, name).I32(36, code);
    return message.Take();
}

std::vector<uint8_t> RepetitionReplaceLeader(const std::string& name) {
    return ByteWriter(kMsgRepetitionReplaceLeader, 36).Text(4, kRepNameWidth, name).Take();
}

std::vector<uint8_t> RepetitionResult(int32_t dungeon, int32_t result) {
    return TwoValues(kMsgRepetitionResult, dungeon, result).Take();
}

std::vector<uint8_t> RepetitionFightInfo(int32_t seconds, int32_t kind,
                                         const std::array<int32_t, 4>& counts) {
    ByteWriter message(kMsgRepetitionFightInfo, 28);
    message.I32(4, seconds).I32(8, kind);
    for (size_t i = 0; i < counts.size(); ++i) message.I32(12 + 4 * i, counts[i]);
    return message.Take();
}

std::vector<uint8_t> RepetitionReward(const ItemDesc& item, int32_t money, int32_t bijou, int32_t prestige) {
    ByteWriter message(kMsgRepetitionReward, 60);
    // The description has the 40 bytes from 8 to 47, so money follows at 48. Bytes 4 to 7 are not
    // set here.
    WriteRewardDesc(message, 8, item);
    message.I32(48, money).I32(52, bijou).I32(56, prestige);
    return message.Take();
}

std::vector<uint8_t> RepetitionReset(int32_t seconds) {
    return ByteWriter(kMsgRepetitionReset, 8).I32(4, seconds).Take();
}

std::vector<uint8_t> RepetitionSyn(const RepSync& sync) {
    // Five 16-bit values after the 4 header bytes: 4 + 5 * 2 = 14.
    ByteWriter message(kMsgRepetitionSyn, 14);
    PutI16(message, 4, sync.dungeon);
    PutI16(message, 6, sync.second);
    PutI16(message, 8, sync.firstValue);
    PutI16(message, 10, sync.state);
    PutI16(message, 12, sync.secondValue);
    return message.Take();
}

std::vector<uint8_t> UnterminatedRepetitionMember(size_t nameBytes) {
    // The message is sized without room for a terminator, so the letters run from the header to
    // its very end.
    return Filled(ByteWriter(kMsgRepetitionMember, 4 + nameBytes).Take(), 4, nameBytes);
}

std::vector<uint8_t> UnterminatedPlayerReturn(int32_t code) {
    // Only the name's 32 bytes are filled; the code at 36 keeps its value.
    return Filled(RepetitionPlayerReturn("", code), 4, kRepNameWidth);
}

std::vector<uint8_t> UnterminatedReflash() {
    // Fills the whole 40-byte member, name and further bytes alike, since a zero among the further
    // bytes would end a name read past its field. The count stays 1.
    return Filled(RepetitionReflash({RepMember{}}), 8, kRepMemberSize);
}

std::vector<uint8_t> UnterminatedInviteOk(int32_t dungeon, int32_t second, size_t textBytes) {
    std::vector<uint8_t> message = TwoValues(kMsgRepetitionInviteOk, dungeon, second).Take();
    // Grows the fixed 12 bytes by the text; the size field in the header does not follow by
    // itself.
    message.resize(12 + textBytes);
    // Stores the new size low byte first. A text of 300 bytes makes 312, or 0x138, written as 0x38
    // and 0x01. The total must fit these 16 bits.
    message[0] = static_cast<uint8_t>(message.size() & 0xFF);
    message[1] = static_cast<uint8_t>(message.size() >> 8);
    return Filled(std::move(message), 12, textBytes);
}

// This reader and those below test the size but not the type, so the caller must already have
// chosen the reader by the request's type.
std::optional<int32_t> ReadRepetitionQuit(const ByteReader& request, std::string* fault) {
    if (!ExactSize(request, 8, fault)) return std::nullopt;
    return request.I32(4);
}

std::optional<RepApply> ReadRepetitionApply(const ByteReader& request, std::string* fault) {
    if (!ExactSize(request, 16, fault)) return std::nullopt;
    return RepApply{request.I32(4), request.I32(8), request.I32(12)};
}

std::optional<std::string> ReadRepetitionInvite(const ByteReader& request, std::string* fault) {
    if (!ExactSize(request, 36, fault)) return std::nullopt;
    std::string name;
    // The size check above covers this field exactly: 4 + 32 = 36.
    if (!ReadField(TextAt(request, 4), kRepNameWidth, "name", &name, fault)) return std::nullopt;
    return name;
}

std::optional<RepConfirm> ReadRepetitionConfirm(const ByteReader& request, std::string* fault) {
    if (!ExactSize(request, 12, fault)) return std::nullopt;
    return RepConfirm{request.I32(4), request.I32(8)};
}

std::optional<RepInviteOk> ReadRepetitionInviteOk(const ByteReader& request, std::string* fault) {
    // The client's form has a fixed 32-byte name, 12 + 32 = 44, unlike the server's message of the
    // same type, whose text varies in length.
    if (!ExactSize(request, 44, fault)) return std::nullopt;
    RepInviteOk invite{request.I32(4), request.I32(8), {}};
    if (!ReadField(TextAt(request, 12), kRepNameWidth, "name", &invite.name, fault)) return std::nullopt;
    return invite;
}

}  // namespace peer
