// The path search on a 128 x 128 walk map against the plain list search that its tests hold it
// to: a typical map (20 % random walls, random pairs of free cells), a maze (random pairs), and
// a walled-in goal on an open map, which takes the full 8000 expansions from every start. One
// iteration is one search; the queries of a case are run in turn. The counters give the mean
// points per path and whether both searches gave the same answers to every query (1).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "scene/list_path_search.h"
#include "scene/path_finder.h"
#include "scene/path_grid.h"
#include "scene/path_maps.h"

namespace {

enum class Map { kTypical, kMaze, kWalledInGoal };

struct Query {
    int startCol;
    int startRow;
    int goalCol;
    int goalRow;
};

struct Case {
    std::vector<uint8_t> grid;
    std::vector<Query> queries;
    double meanPoints = 0;
    bool same = true;
};

bool Free(int col, int row) { return PathGrid[row][col] == 0; }

Case Build(Map map) {
    std::mt19937 random(128);
    const auto cell = [&] { return static_cast<int>(random() % kPathMapCells); };
    if (map == Map::kMaze) {
        FillPathMap(1);
        CarvePathMaze(random, 0, 0, kPathMapCells - 1);
    } else {
        FillPathMap(0);
        if (map == Map::kTypical)
            for (int row = 0; row < kPathMapCells; ++row)
                for (int col = 0; col < kPathMapCells; ++col)
                    PathGrid[row][col] = random() % 100 < 20 ? 1 : 0;
    }
    Case c;
    int goalCol = 64;
    int goalRow = 64;
    if (map == Map::kWalledInGoal) {
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) PathGrid[goalRow + dr][goalCol + dc] = (dr || dc) ? 1 : 0;
    }
    while (c.queries.size() < 64) {
        Query q{cell(), cell(), goalCol, goalRow};
        if (map != Map::kWalledInGoal) {
            q.goalCol = cell();
            q.goalRow = cell();
        }
        if (Free(q.startCol, q.startRow) && Free(q.goalCol, q.goalRow)) c.queries.push_back(q);
    }
    c.grid.assign(&PathGrid[0][0], &PathGrid[0][0] + sizeof(PathGrid));
    long points = 0;
    for (const Query& q : c.queries) {
        const int listCount = ListFindPath(q.startCol, q.startRow, q.goalCol, q.goalRow);
        std::vector<uint16_t> listPath(PathCols, PathCols + listCount);
        listPath.insert(listPath.end(), PathRows, PathRows + listCount);
        const int count = FindPath(q.startCol, q.startRow, q.goalCol, q.goalRow);
        std::vector<uint16_t> path(PathCols, PathCols + count);
        path.insert(path.end(), PathRows, PathRows + count);
        c.same = c.same && path == listPath;
        points += count;
    }
    c.meanPoints = static_cast<double>(points) / static_cast<double>(c.queries.size());
    return c;
}

const Case& CaseOf(Map map) {
    static const Case cases[] = {Build(Map::kTypical), Build(Map::kMaze), Build(Map::kWalledInGoal)};
    return cases[static_cast<int>(map)];
}

void BM_Search(benchmark::State& state, Map map, int (*search)(int, int, int, int)) {
    const Case& c = CaseOf(map);
    std::memcpy(PathGrid, c.grid.data(), sizeof(PathGrid));
    size_t next = 0;
    for (auto _ : state) {
        const Query& q = c.queries[next];
        next = (next + 1) % c.queries.size();
        benchmark::DoNotOptimize(search(q.startCol, q.startRow, q.goalCol, q.goalRow));
    }
    state.counters["points"] = c.meanPoints;
    state.counters["same"] = c.same ? 1 : 0;
}

BENCHMARK_CAPTURE(BM_Search, typical_heap, Map::kTypical, FindPath)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, typical_list, Map::kTypical, ListFindPath)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, maze_heap, Map::kMaze, FindPath)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, maze_list, Map::kMaze, ListFindPath)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, walled_in_goal_heap, Map::kWalledInGoal, FindPath)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, walled_in_goal_list, Map::kWalledInGoal, ListFindPath)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
