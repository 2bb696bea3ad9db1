#pragma once

namespace platform {

// Keeps a few megabytes free at the top of the C heap. A burst of messages makes and frees
// blocks by the thousand; left to its defaults the allocator hands the top of its heap back to
// the system once a few hundred kilobytes lie free there and asks for it again on the next
// message, faulting fresh pages in each time. Whether a message pays that depends on what the
// messages before it left where, so one kind of message could run eight times slower late in a
// session than early. Called once, at start-up, before the game allocates.
void KeepHeapHeadroom();

// The headroom kept, in bytes.
constexpr unsigned long kHeapHeadroomBytes = 4ul << 20;

}  // namespace platform
