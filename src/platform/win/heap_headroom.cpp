/*
 * Sets two malloc parameters for the whole process from the constants in the header.
 */
#include "platform/win/heap_headroom.h"

#include <malloc.h>

namespace platform {

void KeepHeapHeadroom() {
    mallopt(M_TOP_PAD, static_cast<int>(kHeapHeadroomBytes));
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapMappingThresholdBytes));
}

}  // namespace platform
