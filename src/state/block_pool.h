#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "platform/win/address_sanitizer.h"

// Memory for objects of one size that come in bursts and live on: blocks carved from chunks that
// double in size, and handed out again once given back; chunks are kept for the pool's life.
// Made one by one on the heap, such objects would be as many small blocks, each left in whatever
// hole the heap had, among the freed blocks of the messages that brought them, where no later
// message of that size fits any more. Under the address sanitizer every block is a heap block of
// its own, so a use after release is still caught.
template <size_t Size, size_t Align>
class BlockPool {
public:
    void* Take() {
        if constexpr (platform::kAddressSanitizer) return ::operator new (kStride, std::align_val_t{kAlign});
        if (free_ != nullptr) {
            Free* block = free_;
            free_ = block->next;
            return block;
        }
        if (left_ == 0) Grow();
        --left_;
        void* block = next_;
        next_ += kStride;
        return block;
    }
    void Give(void* block) {
        if (block == nullptr) return;
        if constexpr (platform::kAddressSanitizer) {
            ::operator delete (block, std::align_val_t{kAlign});
            return;
        }
        auto* freed = static_cast<Free*>(block);
        freed->next = free_;
        free_ = freed;
    }

private:
    struct Free {
        Free* next;
    };
    static constexpr size_t kAlign = std::max(Align, alignof(Free));
    static constexpr size_t kStride = (std::max(Size, sizeof(Free)) + kAlign - 1) / kAlign * kAlign;
    static constexpr size_t kFirstBlocks = 32;
    static constexpr size_t kMostBlocks = 8192;

    void Grow() {
        const size_t blocks = chunks_.empty() ? kFirstBlocks : std::min(2 * chunkBlocks_, kMostBlocks);
        chunks_.emplace_back(
            static_cast<std::byte*>(::operator new (blocks* kStride, std::align_val_t{kAlign})));
        chunkBlocks_ = blocks;
        next_ = chunks_.back().get();
        left_ = blocks;
    }

    struct ChunkDelete {
        void operator()(std::byte* chunk) const { ::operator delete (chunk, std::align_val_t{kAlign}); }
    };
    std::vector<std::unique_ptr<std::byte, ChunkDelete>> chunks_;
    size_t chunkBlocks_ = 0;
    std::byte* next_ = nullptr;
    size_t left_ = 0;
    Free* free_ = nullptr;
};
