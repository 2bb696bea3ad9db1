/*
 * Draws walk maps straight into the global PathGrid, either a uniform fill or a maze carved by a
 * depth-first walk with its own stack, so that size does not deepen recursion.
 */
#include <cstdint>
#include <cstring>
#include <vector>

#include "scene/path_grid.h"
#include "scene/path_maps.h"

void FillPathMap(int value) {
    std::memset(PathGrid, 0, sizeof(PathGrid));
    for (int row = 0; row < kPathMapCells; ++row) std::memset(PathGrid[row], value, kPathMapCells);
}

void CarvePathMaze(std::mt19937& random, int left, int top, int size) {
    struct Room {
        int col;
        int row;
    };
    for (int row = top; row < top + size; ++row) std::memset(&PathGrid[row][left], 1, size);
    // Size 8 gives 4 rooms a side at offsets 0, 2, 4 and 6, and offset 7 stays wall.
    const int rooms = (size + 1) / 2;
    std::vector<bool> seen(rooms * rooms);
    std::vector<Room> stack{{0, 0}};
    seen[0] = true;
    PathGrid[top][left] = 0;
    const Room steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!stack.empty()) {
        const Room r = stack.back();
        Room next[4];
        uint32_t n = 0;
        for (const Room s : steps) {
            const Room t{r.col + s.col, r.row + s.row};
            if (t.col >= 0 && t.row >= 0 && t.col < rooms && t.row < rooms && !seen[t.row * rooms + t.col]) {
                next[n++] = t;
            }
        }
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        const Room t = next[random() % n];
        seen[t.row * rooms + t.col] = true;
        // The wall between two rooms lies at the sum of their indices: rooms 1 and 2 sit at
        // offsets 2 and 4, the wall at 3.
        PathGrid[top + r.row + t.row][left + r.col + t.col] = 0;
        PathGrid[top + 2 * t.row][left + 2 * t.col] = 0;
        stack.push_back(t);
    }
}
