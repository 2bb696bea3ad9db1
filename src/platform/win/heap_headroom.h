#pragma once

namespace platform {

// Keeps a few megabytes free at the top of the C heap. A burst of messages makes and frees
// blocks by the thousand; left to its defaults the allocator hands the top of its heap back to
// the system once a few hundred kilobytes lie free there and asks for it again on the next
// message, faulting fresh pages in each time. Whether a message pays that depends on what the
// messages before it left where, so one kind of message could run eight times slower late in a
// session than early. Called once, at start-up, before the game allocates.
//
// Setting the headroom also stops the allocator from raising its mapping threshold as large
// blocks come and go, which it otherwise does by itself: every block of 128 KiB or more would
// then be mapped, faulted in and unmapped again each time it is made and freed. The threshold
// is therefore set too, to the highest the allocator would raise it to.
void KeepHeapHeadroom();

// The headroom kept, in bytes.
constexpr unsigned long kHeapHeadroomBytes = 4ul << 20;
// Blocks this large and larger are mapped of their own; smaller ones come from the heap.
constexpr unsigned long kHeapMappingThresholdBytes = 32ul << 20;

}  // namespace platform
