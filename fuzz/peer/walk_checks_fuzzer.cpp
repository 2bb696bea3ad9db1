// The peer's walk-grid reader and its checks of the steps a client reports: the input's first
// two bytes tell how much of the rest is a map file, what follows is a series of step requests,
// each led by its own size field. Whatever the file and the steps, every failure is recorded
// and a step never passes onto a blocked sub-cell.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/walk_checker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t mapBytes = std::min<size_t>(static_cast<size_t>(data[0] | data[1] << 8), size - 2);
    peer::WalkGrid grid;
    std::string error;
    const bool loaded = grid.Parse(std::vector<uint8_t>(data + 2, data + 2 + mapBytes), &error);
    if (!loaded && error.empty()) __builtin_trap();
    if (!loaded && !grid.IsBlocked(0.0f, 0.0f)) __builtin_trap();

    peer::WalkChecker checker(grid);
    checker.Start(1, 1, 0.0f, 0.0f, 0.18f);
    size_t at = 2 + mapBytes;
    while (at + 2 <= size) {
        const size_t length = std::max<size_t>(2, std::min<size_t>(data[at] | data[at + 1] << 8, size - at));
        std::vector<uint8_t> bytes(data + at, data + at + length);
        at += length;
        const size_t before = checker.Failures().size();
        checker.Check(peer::ByteReader(bytes));
        float x = 0, z = 0;
        if (bytes.size() == 28) {
            std::memcpy(&x, &bytes[12], 4);
            std::memcpy(&z, &bytes[16], 4);
            if (grid.IsBlocked(x, z) && checker.Failures().size() == before) __builtin_trap();
        }
    }
    checker.Finish();
    return 0;
}
