/*
 * Builds chat lines and monster notices on top of the Talk and MonsterTalk builders. SaidBy
 * reworks the byte count, padding and size of Talk's message in place, and SaidWithLengthsPastText
 * then spoils the name lengths in SaidBy's result. The monster builders choose the kind and pass 0
 * for the values they do not take.
 */
#include "peer/chat_messages.h"

#include "peer/chat_requests.h"
#include "peer/combat_messages.h"

namespace peer {

namespace {

constexpr uint16_t kMonsterSpeech = 135;
constexpr uint16_t kMonsterRefresh = 136;

}  // namespace

std::vector<uint8_t> SaidBy(uint32_t speaker, uint8_t channel, const std::u16string& speakerName,
                            const std::u16string& words, const std::u16string& addressee,
                            uint8_t bubbleStyle) {
    TalkLine line;
    line.speaker = speaker;
    line.channel = channel;
    // Lengths count UTF-16 units and travel in one byte each, so a name may have at most 255.
    line.firstNameLength = static_cast<uint8_t>(speakerName.size());
    line.secondNameLength = static_cast<uint8_t>(addressee.size());
    line.bubbleStyle = bubbleStyle;
    // The addressee stands first in the text although its length is the second one.
    line.text = addressee + speakerName + kSaidSeparator + words;
    // The layout the client sends: the text's byte count at 8 and the size rounded up to four.
    std::vector<uint8_t> message = Talk(line);
    // Taken before the padding, so the count covers the text alone: a message of 26 bytes has 10
    // of text, and grows to 16 + 12 = 28.
    const uint32_t textBytes = static_cast<uint32_t>(message.size() - 16);
    for (int i = 0; i < 4; ++i) message[8 + i] = static_cast<uint8_t>(textBytes >> (8 * i));
    message.resize(16 + ((textBytes + 3) & ~3u), 0);
    message[0] = static_cast<uint8_t>(message.size() & 0xFF);
    message[1] = static_cast<uint8_t>(message.size() >> 8);
    return message;
}

std::vector<uint8_t> SaidWithLengthsPastText(uint32_t speaker, uint8_t channel,
                                             const std::u16string& speakerName, const std::u16string& words,
                                             uint8_t claimed) {
    std::vector<uint8_t> message = SaidBy(speaker, channel, speakerName, words);
    // Only the two length bytes change; the byte count and size still match the text, so a reader
    // gets as far as the names.
    message[13] = claimed;
    message[14] = claimed;
    return message;
}

std::vector<uint8_t> MonsterSpeech(uint16_t group, int32_t monsterKey) {
    return MonsterTalk(kMonsterSpeech, group, monsterKey, 0, 0);
}

std::vector<uint8_t> MonsterRefresh(int32_t monsterKey, int32_t placeKey, int32_t minutes) {
    return MonsterTalk(kMonsterRefresh, 0, monsterKey, placeKey, minutes);
}

}  // namespace peer
