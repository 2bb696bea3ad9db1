#include "platform/net/net_packet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

bool ZeroFrom(const NetPacket& packet, size_t from) {
    for (size_t i = from; i < packet.GetCapacity(); ++i)
        if (packet.GetData()[i] != 0) return false;
    return true;
}

// Packets released and made again in a burst reuse storage: each still reads its own bytes and
// zero everywhere past them, whatever a packet before it held or had written into it in place.
TEST(NetPacketTest, EachPacketReadsItsBytesThenZeroWhateverCameBefore) {
    std::vector<unsigned char> full(kNetPacketReadSpan, 0xAB);
    std::vector<std::unique_ptr<NetPacket>> burst;
    for (int i = 0; i < 8; ++i) {
        burst.push_back(std::make_unique<NetPacket>(full.data(), static_cast<uint16_t>(full.size())));
        std::memset(burst.back()->GetData(), 0xCD, burst.back()->GetCapacity());
    }
    burst.clear();
    const unsigned char header[sizeof(MessageHeader)] = {4, 0, 0x39, 0x30};
    for (int i = 0; i < 8; ++i) {
        const NetPacket small(header, sizeof header);
        EXPECT_EQ(small.GetSize(), sizeof header);
        EXPECT_EQ(small.GetCapacity(), kNetPacketReadSpan);
        EXPECT_EQ(std::memcmp(small.GetData(), header, sizeof header), 0);
        EXPECT_TRUE(ZeroFrom(small, sizeof header)) << i;
        const NetPacket broken(header, 2);
        EXPECT_EQ(broken.GetSize(), 0u);
        EXPECT_TRUE(ZeroFrom(broken, 0)) << "a size below the header keeps nothing";
    }
    // A packet longer than the usual span has storage of its own, all of it its bytes.
    std::vector<unsigned char> longer(kNetPacketReadSpan + 100, 0x11);
    const NetPacket large(longer.data(), static_cast<uint16_t>(longer.size()));
    EXPECT_EQ(large.GetCapacity(), longer.size());
    EXPECT_EQ(large.GetData()[longer.size() - 1], 0x11);
}

}  // namespace
