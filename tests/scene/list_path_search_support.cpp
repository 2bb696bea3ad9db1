/*
 * Runs a best-first search over PathGrid whose reached cells live in one circular list, while two
 * flat arrays hold each cell's heuristic and state. Each expansion appends the unseen neighbours
 * of the current cell, then closes the open cell with the lowest f and moves there. A cell's cost
 * and parent are fixed when it is first reached and are not improved later. The start's grid byte
 * is cleared during the search and put back before the path is returned.
 */
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "scene/list_path_search.h"
#include "scene/path_grid.h"

namespace {

constexpr uint16_t kUnseen = 0;
constexpr uint16_t kInList = 1;
constexpr uint16_t kWall = 2;
constexpr uint16_t kStart = 3;

struct PathNode {
    uint16_t col;
    uint16_t row;
    uint32_t g;
    uint32_t f;
    uint16_t h;
    uint16_t closed;
    PathNode* prev;
    PathNode* next;
    PathNode* parent;
};

bool InMap(int col, int row) { return col >= 0 && col < kPathMapCells && row >= 0 && row < kPathMapCells; }

bool GridBlocked(int col, int row) { return !InMap(col, row) || PathGrid[row][col] != 0; }

struct Search {
    std::vector<uint16_t> heuristic = std::vector<uint16_t>(kPathGridSize * kPathGridSize);
    std::vector<uint16_t> state = std::vector<uint16_t>(kPathGridSize * kPathGridSize);
    PathNode list{};

    // The list head is a sentinel linked to itself, so appending and walking need no null checks,
    // and a walk ends when it meets the head again.
    Search() { list.prev = list.next = &list; }
    ~Search() {
        for (PathNode* n = list.next; n != &list;) {
            PathNode* next = n->next;
            delete n;
            n = next;
        }
    }

    uint16_t StateAt(int col, int row) const {
        // Cells off the array read as walls, so callers may ask about any neighbour without a
        // range check.
        if (col < 0 || row < 0 || col >= kPathGridSize || row >= kPathGridSize) return kWall;
        return state[row * kPathGridSize + col];
    }

    PathNode* Append(int col, int row, uint32_t g, PathNode* parent) {
        const uint16_t h = heuristic[row * kPathGridSize + col];
        PathNode* node = new PathNode{
            static_cast<uint16_t>(col), static_cast<uint16_t>(row), g, g + h, h, 0, list.prev, &list, parent};
        list.prev->next = node;
        list.prev = node;
        return node;
    }
};

}  // namespace

int ListFindPath(int startCol, int startRow, int goalCol, int goalRow) {
    if (!InMap(startCol, startRow) || !InMap(goalCol, goalRow)) return 0;
    if (GridBlocked(startCol - 1, startRow) && GridBlocked(startCol, startRow - 1) &&
        GridBlocked(startCol + 1, startRow) && GridBlocked(startCol, startRow + 1)) {
        PathCols[0] = static_cast<uint16_t>(startCol);
        PathRows[0] = static_cast<uint16_t>(startRow);
        return 1;
    }
    const uint8_t startByte = PathGrid[startRow][startCol];
    // A blocked start must look free here, or the loop below would give it the wall heuristic
    // 65535.
    PathGrid[startRow][startCol] = 0;

    Search s;
    for (int row = 0; row < kPathGridSize; ++row) {
        for (int col = 0; col < kPathGridSize; ++col) {
            const int at = row * kPathGridSize + col;
            if (!InMap(col, row) || PathGrid[row][col] != 0) {
                s.heuristic[at] = 65535;
                s.state[at] = kWall;
            } else {
                // Straight steps are counted at 10 each, so a cell one diagonal away is estimated
                // at 20 though the step costs 14. The estimate can exceed the true cost, and the
                // path found need not be the cheapest.
                s.heuristic[at] =
                    static_cast<uint16_t>(10 * (std::abs(row - goalRow) + std::abs(col - goalCol)));
            }
        }
    }

    PathNode* current = s.Append(startCol, startRow, 0, nullptr);
    current->closed = 1;
    s.state[startRow * kPathGridSize + startCol] = kStart;

    const auto atGoal = [&] { return current->col == goalCol && current->row == goalRow; };
    int steps = 0;
    for (;;) {
        if (atGoal()) break;
        ++steps;
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                if (dr == 0 && dc == 0) continue;
                const int col = current->col + dc;
                const int row = current->row + dr;
                if (s.StateAt(col, row) != kUnseen) continue;
                s.Append(col, row, current->g + ((dr != 0 && dc != 0) ? 14 : 10), current);
                s.state[row * kPathGridSize + col] = kInList;
            }
        }
        PathNode* best = nullptr;
        uint32_t bestF = 999999;
        // Walking from the newest cell with a strict comparison gives equal f values to the cell
        // appended last.
        for (PathNode* n = s.list.prev; n != &s.list; n = n->prev) {
            if (!n->closed && n->f < bestF) {
                best = n;
                bestF = n->f;
            }
        }
        if (best) {
            best->closed = 1;
            current = best;
        }
        bool goOn = false;
        for (PathNode* n = s.list.prev; n != &s.list && !goOn; n = n->prev) {
            if (!n->closed) goOn = true;
        }
        // With no open cell left, only a straight unseen neighbour keeps the search going;
        // diagonal ones are not looked at.
        for (PathNode* n = s.list.prev; n != &s.list && !goOn; n = n->prev) {
            if (n->closed &&
                (s.StateAt(n->col, n->row - 1) == kUnseen || s.StateAt(n->col - 1, n->row) == kUnseen ||
                 s.StateAt(n->col, n->row + 1) == kUnseen || s.StateAt(n->col + 1, n->row) == kUnseen)) {
                goOn = true;
            }
        }
        if (steps >= 8000 || !goOn) break;
    }
    if (!atGoal()) {
        int nearCol = goalCol;
        int nearRow = goalRow;
        uint32_t nearest = UINT32_MAX;
        for (int row = 0; row < kPathMapCells; ++row) {
            for (int col = 0; col < kPathMapCells; ++col) {
                const int at = row * kPathGridSize + col;
                // The start has its own state and is not a candidate. A goal that was reached but
                // not yet chosen has heuristic 0 and wins; among equals the first in row-major
                // order stays.
                if (s.state[at] == kInList && s.heuristic[at] < nearest) {
                    nearest = s.heuristic[at];
                    nearCol = col;
                    nearRow = row;
                }
            }
        }
        for (PathNode* n = s.list.next; n != &s.list; n = n->next) {
            if (n->col == nearCol && n->row == nearRow) current = n;
        }
    }

    std::vector<PathNode*> backwards;
    for (PathNode* n = current; n; n = n->parent) backwards.push_back(n);
    // The chain runs from the end back to the start, so reading it from its last element writes
    // the start first, and a path that is too long loses its far end.
    const size_t written = backwards.size() < kPathMaxPoints ? backwards.size() : kPathMaxPoints;
    for (size_t i = 0; i < written; ++i) {
        PathCols[i] = backwards[backwards.size() - 1 - i]->col;
        PathRows[i] = backwards[backwards.size() - 1 - i]->row;
    }
    PathGrid[startRow][startCol] = startByte;
    return static_cast<int>(written);
}
