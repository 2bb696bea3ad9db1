#include "platform/win/heap_headroom.h"

namespace {

// Every benchmark runs with the heap the client keeps from its start: what a message or a row
// costs late in a run depends on it.
const bool kHeapAsTheClientKeepsIt = [] {
    platform::KeepHeapHeadroom();
    return true;
}();

}  // namespace
