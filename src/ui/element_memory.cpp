#include "ui/element_memory.h"

#include <new>
#include <utility>
#include <vector>

#include "platform/win/address_sanitizer.h"

namespace UI {

namespace {

constexpr bool kKeepMemory = !platform::kAddressSanitizer;

// One list of free blocks a size; there are as many sizes as element classes, a dozen or so.
using FreeBlocks = std::vector<std::pair<std::size_t, std::vector<void*>>>;

// Never destroyed: elements are deleted until the very end of the program.
FreeBlocks& Blocks() {
    static auto* blocks = new FreeBlocks();
    return *blocks;
}

[[maybe_unused]] std::vector<void*>& BlocksOfSize(std::size_t size) {
    FreeBlocks& blocks = Blocks();
    for (auto& [blockSize, free] : blocks)
        if (blockSize == size) return free;
    return blocks.emplace_back(size, std::vector<void*>()).second;
}

}  // namespace

void* TakeElementMemory(std::size_t size) {
    if constexpr (kKeepMemory) {
        // The block freed last comes first: it is the likeliest still in the cache.
        std::vector<void*>& free = BlocksOfSize(size);
        if (!free.empty()) {
            void* memory = free.back();
            free.pop_back();
            return memory;
        }
    }
    return ::operator new(size);
}

void GiveBackElementMemory(void* memory, std::size_t size) {
    if (memory == nullptr) return;
    if constexpr (kKeepMemory) {
        std::vector<void*>& free = BlocksOfSize(size);
        if (free.size() < kKeptBlocks) {
            free.push_back(memory);
            return;
        }
    }
    ::operator delete(memory);
}

}  // namespace UI
