#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "peer/byte_reader.h"

// The chat window's requests, read strictly: a line said and the receive switches' mask. Each
// reader answers null, with `fault` saying why, for a request that breaks its layout.
namespace peer {

inline constexpr uint16_t kMsgTalkChannel = 10030;

// The channels of a line (the kind byte of MSG_TALK) that the peer speaks on.
inline constexpr uint8_t kWhisperChannel = 1;
inline constexpr uint8_t kLocalChannel = 16;
inline constexpr uint8_t kWorldChannel = 130;
inline constexpr uint8_t kOwnWhisperEcho = 131;
inline constexpr uint8_t kGmCallChannel = 132;

// The separator between the names and the words of a line.
inline constexpr char16_t kSaidSeparator = u'\uFF1A';

// A line as the client says it, its text split by the two name lengths.
struct SaidLine {
    uint32_t speaker = 0;
    uint8_t channel = 0;
    std::u16string addressee;  // whispers only
    std::u16string speakerName;
    std::u16string words;  // after the separator
};
// MSG_TALK as a client sends it: 16 bytes and the text's byte count (at 8, even, the terminator
// counted) rounded up to four; a channel a player may choose (1 whisper, 2 team, 4 guild, 8 camp,
// 16 local, 130 world); the speaker's name length at 13, at least 1; the addressee's at 14, not 0
// exactly for a whisper; the bubble style at 15 zero; the UTF-16 text from 16, at most 256 units
// with its terminator and no zero before it, holding the two names, the separator and
// at least one more unit.
std::optional<SaidLine> ReadSaidLine(const ByteReader& request, std::string* fault);

// MSG_TALK_CHANNEL, 6 bytes: the receive mask at 4, whose three high bits the switches never
// clear, and byte 5 zero. The mask.
std::optional<uint8_t> ReadTalkChannel(const ByteReader& request, std::string* fault);

}  // namespace peer
