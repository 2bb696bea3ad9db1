#include "platform/net/net_packet.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win/address_sanitizer.h"

namespace {

// Set once the thread's kept blocks are gone: a packet that outlives them (held by a static at
// exit) has its storage from the heap and gives it back there.
thread_local bool blocksGone = false;

// The storage of packets of the usual span, kept for the next ones. Every message of a burst
// took a block of that size from the heap and gave it back; among the small blocks its handler
// made and freed, each such request sent the allocator down its slow path, which cost most
// messages more than their handling did. Under the address sanitizer every packet gets a heap
// block of its own, so a read of a released packet is still reported.
class SpanBlocks {
public:
    SpanBlocks() = default;
    SpanBlocks(const SpanBlocks&) = delete;
    SpanBlocks& operator=(const SpanBlocks&) = delete;
    ~SpanBlocks() {
        for (unsigned char* block : kept_) delete[] block;
        blocksGone = true;
    }

    unsigned char* Take() {
        if (kept_.empty()) return new unsigned char[kNetPacketReadSpan];
        unsigned char* block = kept_.back();
        kept_.pop_back();
        return block;
    }
    void Give(unsigned char* block) {
        if (platform::kAddressSanitizer || kept_.size() >= kMostKept) {
            delete[] block;
            return;
        }
        kept_.push_back(block);
    }

private:
    // Enough for the bursts a frame receives; a larger one gives the rest back to the heap.
    static constexpr size_t kMostKept = 128;
    std::vector<unsigned char*> kept_;
};

// Packets are made and released on the client's thread; a thread of its own keeps its own.
SpanBlocks& Blocks() {
    thread_local SpanBlocks blocks;
    return blocks;
}

}  // namespace

NetPacket::NetPacket(const void* bytes, uint16_t size)
    : capacity_(std::max<size_t>(size, kNetPacketReadSpan)), size_(size) {
    data_ = capacity_ == kNetPacketReadSpan && !blocksGone ? Blocks().Take() : new unsigned char[capacity_];
    if (bytes && size >= sizeof(MessageHeader)) {
        std::memcpy(data_, bytes, size);
    } else {
        size_ = 0;
    }
    std::memset(data_ + size_, 0, capacity_ - size_);
}

NetPacket::~NetPacket() noexcept(false) {
    if (capacity_ == kNetPacketReadSpan && !blocksGone)
        Blocks().Give(data_);
    else
        delete[] data_;
}
