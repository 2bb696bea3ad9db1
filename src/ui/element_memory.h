#pragma once
#include <cstddef>

namespace UI {

// The memory of deleted GUI elements, kept for the next element of the same size. A pool keeps
// at most 129 elements of a kind, so a list of a thousand rows cleared and filled again deletes
// most of its rows and makes them anew: with their memory kept, making one is its construction
// alone, not a trip through the heap that grows dearer with every block freed before it. At
// most kKeptBlocks blocks of a size are kept; the rest go back to the heap. Under the address
// sanitizer every block goes back, so a use after delete is still caught.
inline constexpr std::size_t kKeptBlocks = 8192;
void* TakeElementMemory(std::size_t size);
void GiveBackElementMemory(void* memory, std::size_t size);

}  // namespace UI
