#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// One line of the process's memory map ("start-end perms offset dev inode path").
struct MemoryMapping {
    uint64_t start = 0;
    uint64_t end = 0;            // one past the last byte
    const char* path = nullptr;  // points into the line; empty for an anonymous mapping
    size_t pathLength = 0;
};

// Reads one memory-map line (without its line feed); false when it is not one.
bool ParseMemoryMapping(const char* line, size_t length, MemoryMapping* mapping);

// The file mapped at `address` (copied into `file`, cut to its size and terminated), the number
// of the file's mapping that holds it counted from 1 in address order, and its offset in that
// mapping. False when the address lies in no mapping of a file. Reads the map with open and
// read only, so that it may run in a signal handler.
bool FindAddressModule(uint64_t address, char* file, size_t fileSize, int* section, uint64_t* offset);

}  // namespace platform
