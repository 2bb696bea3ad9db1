#include "scene/path_finder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "scene/list_path_search.h"
#include "scene/path_grid.h"
#include "scene/path_maps.h"

namespace {

struct Cell {
    int col;
    int row;
    bool operator==(const Cell&) const = default;
};

void PrintTo(const Cell& c, std::ostream* os) { *os << "(" << c.col << "," << c.row << ")"; }

using Search = int (*)(int, int, int, int);
const struct {
    const char* name;
    Search search;
} kSearches[] = {{"FindPath", FindPath}, {"ListFindPath", ListFindPath}};

std::vector<Cell> Result(int count) {
    std::vector<Cell> path;
    for (int i = 0; i < count; ++i) path.push_back({PathCols[i], PathRows[i]});
    return path;
}

// A path starts at the start and moves one king's step at a time over free cells (the start
// itself may be blocked).
void ExpectWalkable(const std::vector<Cell>& path, Cell start) {
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path[0], start);
    for (size_t i = 1; i < path.size(); ++i) {
        const Cell a = path[i - 1];
        const Cell b = path[i];
        EXPECT_TRUE(std::abs(a.col - b.col) <= 1 && std::abs(a.row - b.row) <= 1 && !(a == b))
            << "step " << i << " " << testing::PrintToString(path);
        EXPECT_EQ(PathGrid[b.row][b.col], 0) << "point " << i << " " << testing::PrintToString(path);
    }
}

// Cases drawn into the top-left corner of a walled map: '#' wall, '.' free, 'S' start,
// 'B' a blocked start, 'G' goal (on a free cell; without one, the goal is the start).
struct Drawing {
    Cell start{0, 0};
    Cell goal{0, 0};
};

Drawing Draw(const std::vector<std::string>& rows) {
    FillPathMap(1);
    Drawing d;
    bool goalDrawn = false;
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        for (int col = 0; col < static_cast<int>(rows[row].size()); ++col) {
            const char c = rows[row][col];
            PathGrid[row][col] = (c == '#' || c == 'B') ? 1 : 0;
            if (c == 'S' || c == 'B') d.start = {col, row};
            if (c == 'G') {
                d.goal = {col, row};
                goalDrawn = true;
            }
        }
    }
    if (!goalDrawn) d.goal = d.start;
    return d;
}

TEST(FindPath, EdgeCases) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<Cell> path;
    } cases[] = {
        {"the start is the goal", {"#####", "#...#", "#.S.#", "#...#", "#####"}, {{2, 2}}},
        {"four straight walls end it before the search, free diagonals or not",
         {"#####", "#.#.#", "##S##", "#.#G#", "#####"},
         {{2, 2}}},
        {"a blocked start is searched from", {"#####", "#B..#", "#..G#", "#####"}, {{1, 1}, {2, 2}, {3, 2}}},
        // Both ways round the wall cost the same; the south cell is found after the north one.
        {"equal costs take the newest cell",
         {"#####", "#...#", "#S#G#", "#...#", "#####"},
         {{1, 2}, {2, 3}, {3, 2}}},
        {"a diagonal step between two walls", {"####", "##G#", "#S##", "#.##", "####"}, {{1, 2}, {2, 1}}},
        // The last open cell borders unseen cells only at its corners: the search stops there.
        {"a last cell with only diagonal unseen neighbours ends the search",
         {"######", "#S.###", "###.##", "####G#", "######"},
         {{1, 1}, {2, 1}}},
        // Of the four free cells two steps from the walled goal, the first in row-major order,
        // far round from the start, not the one beside it.
        {"a walled-in goal leads to the nearest reached cell",
         {"#########", "#.......#", "#.......#", "#..###..#", "#..#G#..#", "#..###..#", "#.......#",
          "#...S...#", "#########"},
         {{4, 7}, {3, 6}, {2, 5}, {2, 4}, {2, 3}, {3, 2}, {4, 2}}},
    };
    for (const auto& [name, search] : kSearches) {
        for (const Case& c : cases) {
            const Drawing d = Draw(c.rows);
            const int count = search(d.start.col, d.start.row, d.goal.col, d.goal.row);
            const std::vector<Cell> path = Result(count);
            EXPECT_EQ(path, c.path) << name << ": " << c.name;
            if (c.rows[d.start.row][d.start.col] == 'B') {
                EXPECT_EQ(PathGrid[d.start.row][d.start.col], 1) << name;
            }
        }
    }
}

TEST(FindPath, RefusesCellsOutsideTheMap) {
    FillPathMap(0);
    const Cell outside[] = {{-1, 5}, {5, -1}, {128, 5}, {5, 128}, {199, 199}};
    for (const auto& [name, search] : kSearches) {
        for (const Cell c : outside) {
            PathCols[0] = PathRows[0] = 77;
            EXPECT_EQ(search(c.col, c.row, 10, 10), 0) << name << " " << c.col << "," << c.row;
            EXPECT_EQ(search(10, 10, c.col, c.row), 0) << name << " " << c.col << "," << c.row;
            EXPECT_EQ(PathCols[0], 77);
        }
    }
}

// One corridor that winds across the whole map: the goal lies far beyond 512 points.
TEST(FindPath, WritesTheFirst512PointsOfALongerPath) {
    FillPathMap(0);
    for (int row = 1; row < kPathMapCells; row += 2) {
        std::memset(PathGrid[row], 1, kPathMapCells);
        PathGrid[row][(row / 2) % 2 == 0 ? kPathMapCells - 1 : 0] = 0;
    }
    for (const auto& [name, search] : kSearches) {
        SCOPED_TRACE(name);
        const int count = search(0, 0, 0, 12);
        EXPECT_EQ(count, kPathMaxPoints);
        ExpectWalkable(Result(count), {0, 0});
        EXPECT_NE(Result(count).back(), (Cell{0, 12}));
    }
}

// A room of 100 columns whose one way out is its south-west corner, with the goal east of it:
// every room cell costs less than that way. With 100 rows there are more than 8000 of them, and
// the goal, which can be reached, is not. With 99 rows and the goal walled in, the search
// leaves the room and runs east along row 120 one cell per expansion as the budget ends: one
// expansion fewer or more would end the path a cell west or east.
TEST(FindPath, StopsAfter8000ExpansionsAtTheNearestReachedCell) {
    const auto room = [](int rows) {
        FillPathMap(0);
        for (int i = 0; i <= rows; ++i) PathGrid[i][100] = 1;
        for (int i = 0; i <= 100; ++i) PathGrid[rows][i] = 1;
        PathGrid[rows][0] = 0;
    };
    for (const auto& [name, search] : kSearches) {
        SCOPED_TRACE(name);
        room(100);
        int count = search(90, 50, 110, 50);
        ASSERT_GT(count, 0);
        EXPECT_EQ(Result(count).back(), (Cell{99, 50}));

        room(99);
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) PathGrid[120 + dr][120 + dc] = (dr || dc) ? 1 : 0;
        count = search(90, 49, 120, 120);
        EXPECT_EQ(count, 195);
        EXPECT_EQ(Result(count).back(), (Cell{80, 120}));
    }
}

// Random maps and queries, fixed seed: walls at every density, mazes, walled-in goals and
// starts, blocked starts; each answer point for point that of the list search.
TEST(FindPath, MatchesTheListSearchOnRandomMaps) {
    std::mt19937 random(20261214);
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
    int reachedGoal = 0;
    int capped = 0;
    for (int i = 0; i < 1000; ++i) {
        const int size = below(8) == 0 ? kPathMapCells : 8 + below(57);
        const int left = below(kPathMapCells - size + 1);
        const int top = below(kPathMapCells - size + 1);
        const auto inside = [&] { return Cell{left + below(size), top + below(size)}; };
        FillPathMap(1);
        const int kind = below(10);
        if (kind < 3) {
            CarvePathMaze(random, left, top, size);
        } else {
            const int density = kind < 5 ? 5 : below(50);
            for (int row = top; row < top + size; ++row)
                for (int col = left; col < left + size; ++col)
                    PathGrid[row][col] = below(100) < density ? 1 : 0;
        }
        Cell start = inside();
        Cell goal = below(20) == 0 ? start : inside();
        if (kind == 3 || kind == 4) {
            // A ring round the goal, or round the start (leaving its corners open).
            const Cell centre = kind == 3 ? goal : start;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int col = centre.col + dc;
                    const int row = centre.row + dr;
                    if ((dr || dc) && (kind == 3 || !(dr && dc)) && col >= 0 && row >= 0 &&
                        col < kPathMapCells && row < kPathMapCells)
                        PathGrid[row][col] = 1;
                }
        }
        if (kind == 5) PathGrid[start.row][start.col] = 1;
        if (below(50) == 0)
            (below(2) ? start : goal) = {below(2) ? -1 - below(3) : 128 + below(72), below(128)};

        std::vector<uint8_t> before(&PathGrid[0][0], &PathGrid[0][0] + sizeof(PathGrid));
        const int listCount = ListFindPath(start.col, start.row, goal.col, goal.row);
        const std::vector<Cell> expected = Result(listCount);
        std::memset(PathCols, 0, sizeof(PathCols));
        std::memset(PathRows, 0, sizeof(PathRows));
        const int count = FindPath(start.col, start.row, goal.col, goal.row);
        const std::vector<Cell> path = Result(count);
        ASSERT_EQ(path, expected) << "case " << i;
        ASSERT_EQ(std::memcmp(before.data(), PathGrid, sizeof(PathGrid)), 0) << "case " << i;
        if (count > 0) {
            ExpectWalkable(path, start);
            if (path.back() == goal) ++reachedGoal;
        }
        if (count == kPathMaxPoints) ++capped;
    }
    // The mix holds both found and missed goals, and paths cut at 512 points.
    EXPECT_GT(reachedGoal, 200);
    EXPECT_LT(reachedGoal, 900);
    EXPECT_GT(capped, 0);
}

}  // namespace
