// The chat window's requests as the peer reads them: a line said, with its layout's size, byte
// count, channel, name lengths, separator and bubble byte, and the receive mask.
#include "peer/chat_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/scenario_fixture.h"

namespace {

using namespace peertest;

// MSG_TALK laid out by hand: the text's byte count at 8 and the size rounded up to four.
Bytes Line(uint32_t speaker, uint8_t channel, uint8_t speakerLength, uint8_t addresseeLength,
           const std::u16string& text) {
    // The count includes the terminating zero: the 13 characters of the whisper below give 2 * 14
    // = 28 bytes, already a multiple of four, so that message is 16 + 28 = 44 long.
    const uint32_t textBytes = static_cast<uint32_t>(2 * (text.size() + 1));
    Bytes m = Record(10029, static_cast<uint16_t>(16 + ((textBytes + 3) & ~3u)));
    Put32(m, 4, speaker);
    Put32(m, 8, textBytes);
    m[12] = channel;
    m[13] = speakerLength;
    m[14] = addresseeLength;
    // Each UTF-16 unit goes low byte first. The terminator and the rounding bytes stay as Record
    // leaves them.
    for (size_t i = 0; i < text.size(); ++i) {
        m[16 + 2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
        m[17 + 2 * i] = static_cast<uint8_t>(text[i] >> 8);
    }
    return m;
}

TEST(ChatRequestsTest, ALocalLineAndAWhisperSplitAtTheirLengths) {
    std::string fault;
    // "Hero：abc": 8 characters with the separator, 18 bytes of text, 36 in all.
    const Bytes local = Line(7, 16, 4, 0, u"Hero\uFF1Aabc");
    ASSERT_EQ(local.size(), 36u);
    const auto said = peer::ReadSaidLine(peer::ByteReader(local), &fault);
    ASSERT_TRUE(said) << fault;
    EXPECT_EQ(said->speaker, 7u);
    EXPECT_EQ(said->channel, 16);
    EXPECT_EQ(said->addressee, u"");
    EXPECT_EQ(said->speakerName, u"Hero");
    EXPECT_EQ(said->words, u"abc");

    // The addressee's name opens the text and the speaker's follows directly, the reverse of their
    // length bytes: 6 + 4 characters put the separator at index 10.
    const Bytes whisper = Line(7, 1, 4, 6, u"TraderHero\uFF1Ahi");
    const auto heard = peer::ReadSaidLine(peer::ByteReader(whisper), &fault);
    ASSERT_TRUE(heard) << fault;
    EXPECT_EQ(heard->addressee, u"Trader");
    EXPECT_EQ(heard->speakerName, u"Hero");
    EXPECT_EQ(heard->words, u"hi");
}

TEST(ChatRequestsTest, LinesThatBreakTheLayoutAreRefused) {
    const Bytes good = Line(7, 16, 4, 0, u"Hero\uFF1Aabc");
    auto with = [&](size_t offset, uint8_t value) {
        Bytes m = good;
        m[offset] = value;
        return m;
    };
    // 16 + 18 = 34 still holds the whole text, and the size field is lowered with the length, so
    // only the rounding is wrong.
    Bytes unrounded = good;
    unrounded.resize(34);
    unrounded[0] = 34;
    // A speaker length of 5 expects the separator at index 5, where 'a' stands. The zero at 18
    // replaces the low byte of 'e', whose high byte is 0 already, and so makes a zero character. A
    // count of 30 exceeds the 20 bytes after the head.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"the size not rounded up to four", unrounded},
        {"a byte count past the message", with(8, 30)},
        {"an odd byte count", with(8, 17)},
        {"the system channel", with(12, 129)},
        {"the own whisper echo's kind", with(12, 131)},
        {"an unknown channel", with(12, 3)},
        {"no speaker name", with(13, 0)},
        {"a speaker name past the separator", with(13, 5)},
        {"a speaker name past the text", with(13, 200)},
        {"an addressee outside a whisper", with(14, 1)},
        {"a bubble style", with(15, 1)},
        {"a zero inside the text", with(18, 0)},
        {"a whisper without an addressee", Line(7, 1, 4, 0, u"Hero\uFF1Aabc")},
        {"nothing after the separator", Line(7, 16, 4, 0, u"Hero\uFF1A")},
        {"another type",
         [&] {
             // 10029 is 0x272D, so 0x2E in the low byte makes it 10030, the receive mask's type.
             Bytes m = good;
             m[2] = 0x2E;
             return m;
         }()},
    };
    for (const auto& [name, bytes] : cases) {
        // A new string per case, so a reason left by an earlier one cannot satisfy the second
        // check.
        std::string fault;
        EXPECT_FALSE(peer::ReadSaidLine(peer::ByteReader(bytes), &fault)) << name;
        EXPECT_FALSE(fault.empty()) << name;
    }
}

TEST(ChatRequestsTest, TheReceiveMaskKeepsItsHighBits) {
    auto mask = [](uint8_t value, uint8_t padding = 0, uint16_t size = 6) {
        Bytes m = Record(10030, size);
        // The length follows the declared size, so the case of 8 is refused for its size and not
        // for a mismatch; at least 6 bytes keep the two writes below in bounds.
        m.resize(std::max<size_t>(size, 6));
        m[4] = value;
        m[5] = padding;
        return m;
    };
    std::string fault;
    EXPECT_EQ(peer::ReadTalkChannel(peer::ByteReader(mask(0xEF)), &fault), 0xEF) << fault;
    EXPECT_EQ(peer::ReadTalkChannel(peer::ByteReader(mask(0xE0)), &fault), 0xE0) << fault;
    for (const Bytes& bad : {mask(0x6F), mask(0xFF, 1), mask(0xFF, 0, 8)})
        EXPECT_FALSE(peer::ReadTalkChannel(peer::ByteReader(bad), &fault));
}

}  // namespace
