#include "scene/path_finder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "sbase/log.h"
#include "scene/path_grid.h"

namespace {

constexpr int kCells = kPathMapCells * kPathMapCells;
constexpr int kMaxSteps = 8000;
constexpr uint32_t kStraightCost = 10;
constexpr uint32_t kDiagonalCost = 14;
constexpr uint32_t kNoNode = UINT32_MAX;

bool InMap(int col, int row) { return col >= 0 && col < kPathMapCells && row >= 0 && row < kPathMapCells; }

bool IsWall(int col, int row) { return !InMap(col, row) || PathGrid[row][col] != 0; }

struct Node {
    uint16_t col;
    uint16_t row;
    // 32 bits: along a winding corridor the cost passes 65535 well within the step budget, and
    // a wrapped cost would put the farthest cells first.
    uint32_t g;
    uint32_t f;
    uint32_t h;
    uint32_t parent;
};

// One search at a time. A cell is reached when its mark holds the current search's generation,
// so nothing is cleared between searches. Which of several equal paths the player walks is
// decided by two rules kept here: a cell keeps the parent of its first discovery, and of the
// open cells with the lowest cost the one discovered last is taken first.
class PathSearch {
public:
    int Run(int startCol, int startRow, int goalCol, int goalRow);

private:
    uint32_t Heuristic(int col, int row) const {
        return 10u * static_cast<uint32_t>(std::abs(row - goalRow_) + std::abs(col - goalCol_));
    }
    bool IsReached(int col, int row) const { return marks_[row * kPathMapCells + col] == generation_; }
    // Free and not reached yet.
    bool IsUnseen(int col, int row) const {
        return InMap(col, row) && PathGrid[row][col] == 0 && !IsReached(col, row);
    }
    bool IsGoal(uint32_t index) const {
        return nodes_[index].col == goalCol_ && nodes_[index].row == goalRow_;
    }
    void StartGeneration();
    uint32_t AddNode(int col, int row, uint32_t g, uint32_t parent);
    void Expand(uint32_t index);
    bool HasUnseenStraightNeighbour(uint32_t index) const;
    uint32_t NearestReached() const;
    int WritePath(uint32_t last);
    // The open list: a binary min-heap of f in the high half and the inverted discovery number
    // in the low half, so that ties in f go to the newest cell.
    void Push(uint32_t index);
    uint32_t PopBest();

    int goalCol_ = 0;
    int goalRow_ = 0;
    uint32_t generation_ = 0;
    uint32_t marks_[kCells] = {};
    uint32_t nodeCount_ = 0;
    Node nodes_[kCells] = {};
    uint32_t heapSize_ = 0;
    uint64_t heap_[kCells] = {};
    uint32_t chain_[kCells] = {};
};

void PathSearch::StartGeneration() {
    if (++generation_ == 0) {
        std::memset(marks_, 0, sizeof(marks_));
        generation_ = 1;
    }
    nodeCount_ = 0;
    heapSize_ = 0;
}

uint32_t PathSearch::AddNode(int col, int row, uint32_t g, uint32_t parent) {
    const uint32_t index = nodeCount_++;
    const uint32_t h = Heuristic(col, row);
    nodes_[index] = Node{static_cast<uint16_t>(col), static_cast<uint16_t>(row), g, g + h, h, parent};
    marks_[row * kPathMapCells + col] = generation_;
    return index;
}

void PathSearch::Expand(uint32_t index) {
    const Node& node = nodes_[index];
    const int col = node.col;
    const int row = node.row;
    const uint32_t g = node.g;
    // Row offsets outside, column offsets inside: the discovery order breaks ties.
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
            if ((dr == 0 && dc == 0) || !IsUnseen(col + dc, row + dr)) continue;
            const uint32_t cost = (dr != 0 && dc != 0) ? kDiagonalCost : kStraightCost;
            Push(AddNode(col + dc, row + dr, g + cost, index));
        }
    }
}

bool PathSearch::HasUnseenStraightNeighbour(uint32_t index) const {
    const int col = nodes_[index].col;
    const int row = nodes_[index].row;
    return IsUnseen(col, row - 1) || IsUnseen(col - 1, row) || IsUnseen(col, row + 1) ||
           IsUnseen(col + 1, row);
}

// Of the reached cells other than the start, the one with the smallest estimate, the first in
// row-major order on ties.
uint32_t PathSearch::NearestReached() const {
    uint32_t best = kNoNode;
    for (uint32_t i = 1; i < nodeCount_; ++i) {
        const Node& n = nodes_[i];
        if (best == kNoNode) {
            best = i;
            continue;
        }
        const Node& b = nodes_[best];
        if (n.h < b.h || (n.h == b.h && (n.row < b.row || (n.row == b.row && n.col < b.col)))) best = i;
    }
    return best;
}

int PathSearch::WritePath(uint32_t last) {
    uint32_t length = 0;
    for (uint32_t i = last; i != kNoNode; i = nodes_[i].parent) chain_[length++] = i;
    const uint32_t written = length < kPathMaxPoints ? length : kPathMaxPoints;
    for (uint32_t k = 0; k < written; ++k) {
        const Node& n = nodes_[chain_[length - 1 - k]];
        PathCols[k] = n.col;
        PathRows[k] = n.row;
    }
    return static_cast<int>(written);
}

void PathSearch::Push(uint32_t index) {
    const uint64_t key = (static_cast<uint64_t>(nodes_[index].f) << 32) | (UINT32_MAX - index);
    uint32_t at = heapSize_++;
    while (at > 0) {
        const uint32_t up = (at - 1) / 2;
        if (heap_[up] <= key) break;
        heap_[at] = heap_[up];
        at = up;
    }
    heap_[at] = key;
}

uint32_t PathSearch::PopBest() {
    const uint64_t best = heap_[0];
    const uint64_t key = heap_[--heapSize_];
    uint32_t at = 0;
    for (;;) {
        uint32_t child = 2 * at + 1;
        if (child >= heapSize_) break;
        if (child + 1 < heapSize_ && heap_[child + 1] < heap_[child]) ++child;
        if (key <= heap_[child]) break;
        heap_[at] = heap_[child];
        at = child;
    }
    heap_[at] = key;
    return UINT32_MAX - static_cast<uint32_t>(best);
}

int PathSearch::Run(int startCol, int startRow, int goalCol, int goalRow) {
    IF_NOT(InMap(startCol, startRow) && InMap(goalCol, goalRow)) return 0;
    if (IsWall(startCol - 1, startRow) && IsWall(startCol, startRow - 1) && IsWall(startCol + 1, startRow) &&
        IsWall(startCol, startRow + 1)) {
        PathCols[0] = static_cast<uint16_t>(startCol);
        PathRows[0] = static_cast<uint16_t>(startRow);
        return 1;
    }
    goalCol_ = goalCol;
    goalRow_ = goalRow;
    StartGeneration();
    // The start is closed from the outset; a blocked start cell is reached all the same.
    uint32_t current = AddNode(startCol, startRow, 0, kNoNode);
    for (int steps = 1; !IsGoal(current); ++steps) {
        Expand(current);
        if (heapSize_ > 0) current = PopBest();
        // Every closed cell but the one just taken has been expanded, so only that one can
        // still border an unseen cell. Only its straight neighbours count: a last cell that
        // touches unseen cells at its corners alone ends the search.
        const bool goOn = heapSize_ > 0 || HasUnseenStraightNeighbour(current);
        if (steps >= kMaxSteps || !goOn) break;
    }
    if (!IsGoal(current)) {
        const uint32_t nearest = NearestReached();
        if (nearest != kNoNode) current = nearest;
    }
    return WritePath(current);
}

// Over half a megabyte of work arrays: static storage, never the stack.
PathSearch g_search;

}  // namespace

int FindPath(int startCol, int startRow, int goalCol, int goalRow) {
    return g_search.Run(startCol, startRow, goalCol, goalRow);
}
