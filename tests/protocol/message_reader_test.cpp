#include "protocol/message_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/net/net_packet.h"

namespace {

NetPacket MakePacket(std::vector<unsigned char> bytes) {
    uint16_t size = static_cast<uint16_t>(bytes.size());
    std::memcpy(bytes.data(), &size, 2);
    return NetPacket(bytes.data(), size);
}

TEST(MessageReaderTest, NumbersInsideTheMessageAreReadLittleEndianAndOutsideAsZero) {
    NetPacket p = MakePacket({0, 0, 0x11, 0x27, 0x01, 0x02, 0x03, 0x04, 0xFF, 0xFE});
    MessageReader r(p);
    EXPECT_EQ(r.U16(2), 10001);
    EXPECT_EQ(r.U32(4), 0x04030201u);
    EXPECT_EQ(r.I16(8), -257);
    EXPECT_EQ(r.I8(8), -1);
    // A field that starts inside and ends outside is not half read.
    EXPECT_EQ(r.U32(8), 0u);
    EXPECT_EQ(r.U8(10), 0);
    EXPECT_EQ(r.U32(SIZE_MAX - 1), 0u);
    EXPECT_FALSE(r.Has(8, 4));
    EXPECT_TRUE(r.Has(6, 4));
}

TEST(MessageReaderTest, TextsStopAtTheirFieldTheMessageAndTheCapacityAndAreTerminated) {
    const char text[] = "ABCDEFGHIJ";  // a field of 8 bytes holding no terminator
    std::vector<unsigned char> b(4 + 10, 0);
    std::memcpy(b.data() + 4, text, 10);
    NetPacket p = MakePacket(b);
    MessageReader r(p);
    char out[32];
    struct Case {
        size_t offset, width, capacity;
        const char* expected;
    } cases[] = {
        {4, 8, sizeof out, "ABCDEFGH"},    // bounded by the field
        {4, 0, sizeof out, "ABCDEFGHIJ"},  // to the end of the message
        {4, 8, 4, "ABC"},                  // bounded by the capacity
        {12, 8, sizeof out, "IJ"},         // the message ends inside the field
        {40, 8, sizeof out, ""},           // the field lies past the end
    };
    for (const Case& c : cases) {
        std::memset(out, 'x', sizeof out);
        r.Text(c.offset, c.width, out, c.capacity);
        EXPECT_STREQ(out, c.expected) << c.offset << "/" << c.width << "/" << c.capacity;
    }
}

TEST(MessageReaderTest, TheCapacityCutsGbkTextOnAWholeCharacter) {
    // "A" then two double-byte characters, 中 (D6 D0) and 文 (CE C4), then "B".
    std::vector<unsigned char> b = {0, 0, 0, 0, 'A', 0xD6, 0xD0, 0xCE, 0xC4, 'B'};
    NetPacket p = MakePacket(b);
    MessageReader r(p);
    struct Case {
        size_t capacity;
        const char* expected;
    } cases[] = {
        {2, "A"},
        {3, "A"},  // room for half of 中 only
        {4, "A\xD6\xD0"},
        {5, "A\xD6\xD0"},  // room for half of 文 only
        {6, "A\xD6\xD0\xCE\xC4"},
        {7,
         "A\xD6\xD0\xCE\xC4"
         "B"},
    };
    for (const Case& c : cases) {
        char out[8];
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(r.Text(4, 0, out, c.capacity), std::strlen(c.expected)) << c.capacity;
        EXPECT_STREQ(out, c.expected) << c.capacity;
    }
}

TEST(MessageReaderTest, Utf16TextsStopAtTheirTerminatorOrField) {
    std::vector<unsigned char> b(4, 0);
    for (char16_t c : std::u16string(u"\u4F60\u597D!")) {
        b.push_back(static_cast<unsigned char>(c & 0xFF));
        b.push_back(static_cast<unsigned char>(c >> 8));
    }
    b.push_back(0);
    b.push_back(0);
    b.push_back('Z');
    NetPacket p = MakePacket(b);
    MessageReader r(p);
    EXPECT_EQ(r.Text16(4, 0), u"\u4F60\u597D!");
    EXPECT_EQ(r.Text16(4, 4), u"\u4F60\u597D");
    // An odd trailing byte is not half a character.
    EXPECT_EQ(r.Text16(12, 0), u"");
}

TEST(MessageReaderTest, ClaimedCountsAreBoundedByTheMessageAndTheCapacity) {
    NetPacket p = MakePacket(std::vector<unsigned char>(8 + 3 * 12, 0));
    MessageReader r(p);
    EXPECT_EQ(r.BoundCount(2, 8, 12, 20), 2u);
    EXPECT_EQ(r.BoundCount(1000, 8, 12, 20), 3u);
    EXPECT_EQ(r.BoundCount(1000, 8, 12, 2), 2u);
    EXPECT_EQ(r.BoundCount(-1, 8, 12, 20), 0u);
    EXPECT_EQ(r.BoundCount(5, 100, 12, 20), 0u);
}

TEST(MessageReaderTest, PlacementsAreNumbersWithinTheWorldsBound) {
    const float bound = MessageReader::kPlacementBound;
    const struct {
        float value;
        bool taken;
    } cases[] = {
        {0.0f, true},           {-3.25f, true}, {bound, true}, {-bound, true},    {bound + 0.5f, false},
        {-bound - 0.5f, false}, {1e30f, false}, {NAN, false},  {INFINITY, false}, {-INFINITY, false},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> b(8, 0);
        std::memcpy(b.data() + 4, &c.value, sizeof c.value);
        NetPacket p = MakePacket(b);
        float out = 7.0f;
        EXPECT_EQ(MessageReader(p).Placement(4, out), c.taken) << c.value;
        EXPECT_EQ(out, c.taken ? c.value : 0.0f) << c.value;
    }
    // A field the message does not hold reads as 0, as every number does.
    NetPacket shorter = MakePacket(std::vector<unsigned char>(6, 0xFF));
    float out = 7.0f;
    EXPECT_TRUE(MessageReader(shorter).Placement(4, out));
    EXPECT_EQ(out, 0.0f);
}

}  // namespace
