#include "platform/net/net_packet.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "platform/win/address_sanitizer.h"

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

// A packet that a thread's static still holds when the thread ends outlives the blocks the
// thread kept for packets, which go first: releasing it then gives its storage back to the heap,
// not to the kept blocks that are gone.
struct HeldAtThreadEnd {
    std::unique_ptr<NetPacket> packet;
    size_t* heapGivenBack = nullptr;
    ~HeldAtThreadEnd() {
        const size_t before = mallinfo2().uordblks;
        packet.reset();
        const size_t after = mallinfo2().uordblks;
        *heapGivenBack = before > after ? before - after : 0;
    }
};

TEST(NetPacketTest, APacketOutlivingItsThreadsKeptBlocksGivesItsStorageBackToTheHeap) {
    if constexpr (platform::kAddressSanitizer)
        GTEST_SKIP() << "every packet has a heap block of its own there";
    const unsigned char header[sizeof(MessageHeader)] = {4, 0, 0x39, 0x30};
    size_t heapGivenBack = 0;
    std::thread([&] {
        // Made before the thread's first packet, so ended after the blocks kept for packets.
        thread_local HeldAtThreadEnd held;
        held.heapGivenBack = &heapGivenBack;
        held.packet = std::make_unique<NetPacket>(header, sizeof header);
        // One more, released now: the thread keeps its block.
        const NetPacket released(header, sizeof header);
    }).join();
    EXPECT_GE(heapGivenBack, kNetPacketReadSpan);
}

}  // namespace
