#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The chat lines and monster notices as the game server pushes them.
namespace peer {

// MSG_TALK from the server: the addressee's name (whispers only), the speaker's, the separator
// and the words as one UTF-16 text, the two names' lengths at 13 (speaker) and 14 (addressee),
// laid out as a client sends it: the text's byte count at 8, the size rounded up to four.
std::vector<uint8_t> SaidBy(uint32_t speaker, uint8_t channel, const std::u16string& speakerName,
                            const std::u16string& words, const std::u16string& addressee = u"",
                            uint8_t bubbleStyle = 0);
// The same line with both lengths claiming `claimed` units each, past the end of its text.
std::vector<uint8_t> SaidWithLengthsPastText(uint32_t speaker, uint8_t channel,
                                             const std::u16string& speakerName, const std::u16string& words,
                                             uint8_t claimed);

// _MSG_MONSTER_TALK kind 135: the monster of the quest-monster key says a phrase of the group.
std::vector<uint8_t> MonsterSpeech(uint16_t group, int32_t monsterKey);
// _MSG_MONSTER_TALK kind 136: the monster appears at the quest-region key in `minutes`, or has
// appeared there (0).
std::vector<uint8_t> MonsterRefresh(int32_t monsterKey, int32_t placeKey, int32_t minutes);

}  // namespace peer
