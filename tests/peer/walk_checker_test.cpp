#include "peer/walk_checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/main_module.h"
#include "peer/byte_writer.h"
#include "peer/walk_messages.h"
#include "platform/win/clock.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "scene/path_grid.h"
#include "scene/terrain.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "world/player.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kPlayerId = 31;
constexpr uint16_t kMap = 1;

// The sample map the client ships: walls round the edge and across the north-west, where
// the wall holds z from 105 to 106 at x = -150; the centre is free.
std::string SampleMap() { return (testsupport::ContentDir() / "Map/Athens.hmp").string(); }
// Map 1: the same mirrored, with a walled maze from x 12 to 36 and z -12 to -36.
std::string MazeMap() { return (testsupport::ContentDir() / "Map/Sparta.hmp").string(); }

// The x and z a sent walk step reports.
std::pair<float, float> ReportedPoint(const peer::ByteReader& step) {
    const uint32_t xBits = step.U32(12), zBits = step.U32(16);
    float x, z;
    std::memcpy(&x, &xBits, 4);
    std::memcpy(&z, &zBits, 4);
    return {x, z};
}

// Read once: every checker takes its own copy.
const peer::WalkGrid& SampleGrid() {
    static const peer::WalkGrid grid = [] {
        peer::WalkGrid loaded;
        std::string error;
        EXPECT_TRUE(loaded.Load(SampleMap(), &error)) << error;
        return loaded;
    }();
    return grid;
}

TEST(WalkGridTest, ReadsTheMapsWalkGridAndRefusesBrokenFiles) {
    const peer::WalkGrid grid = SampleGrid();
    EXPECT_FALSE(grid.IsBlocked(0.0f, 0.0f));
    EXPECT_TRUE(grid.IsBlocked(-150.0f, 105.5f));
    EXPECT_FALSE(grid.IsBlocked(-150.0f, 106.5f));
    EXPECT_TRUE(grid.IsBlocked(-255.0f, 0.0f));  // the edge wall
    EXPECT_TRUE(grid.IsBlocked(256.0f, 0.0f));   // off the map
    EXPECT_TRUE(grid.IsBlocked(0.0f, -256.0f));

    testsupport::ScopedTempDir dir;
    std::vector<char> bytes(fs::file_size(SampleMap()));
    {
        std::ifstream in(SampleMap(), std::ios::binary);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Cut inside the walk grid, and a header claiming no cells.
    dir.Write("cut.hmp", std::string(bytes.begin(), bytes.begin() + 1308 + 4 + 4 + 100000));
    std::string noCells(bytes.begin(), bytes.end());
    noCells[0] = noCells[1] = 0;
    dir.Write("empty.hmp", noCells);
    for (const char* name : {"cut.hmp", "empty.hmp", "missing.hmp"}) {
        peer::WalkGrid broken;
        std::string error;
        EXPECT_FALSE(broken.Load((dir.path() / name).string(), &error)) << name;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(broken.IsBlocked(0.0f, 0.0f));
    }
}

// Each would put a point on the map at an infinite row: too small to split into sub-cells, too
// wide for a float, or no size at all.
TEST(WalkGridTest, CellSizesThatLeaveNoSubCellAreRefused) {
    std::ifstream in(SampleMap(), std::ios::binary);
    const std::vector<uint8_t> sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const float depth : {1e-44f, 1e-39f, 1e37f, INFINITY, NAN, 0.0f, -4.0f}) {
        std::vector<uint8_t> bytes = sample;
        std::memcpy(&bytes[8], &depth, sizeof depth);
        peer::WalkGrid grid;
        std::string error;
        EXPECT_FALSE(grid.Parse(bytes, &error)) << depth;
        EXPECT_EQ(error, "no usable cells") << depth;
        EXPECT_TRUE(grid.IsBlocked(0.0f, 0.0f)) << depth;
    }
}

// The client's main player walking on the sample map, each step it sends handed to the checker.
class ClientWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(dir_.path() / "Map");
        fs::create_symlink(fs::absolute(SampleMap()), dir_.path() / "Map/Athens.hmp");
        fs::create_symlink(fs::absolute(MazeMap()), dir_.path() / "Map/Sparta.hmp");
        ASSERT_TRUE(terrain_.LoadMap("Athens.hmp"));
        g_pTerrain = &terrain_;
        g_pNetClient = &net_;
        platform::SetClockSource(&clock_);
        player_.SetID(kPlayerId);
        player_.mapId = kMap;
        MainPlayer = &player_;
    }
    void TearDown() override {
        GetMainModule().autoSeekActive = false;
        MainPlayer = nullptr;
        g_pNetClient = nullptr;
        g_pTerrain = nullptr;
        platform::SetClockSource(nullptr);
    }
    // Walks toward (x, z) for `ticks` 40 ms steps with the 20 ms smoothing between them and
    // hands every step sent to the checker.
    void Walk(peer::WalkChecker& checker, float x, float z, int ticks) {
        player_.MoveTo(x, z, false);
        for (int i = 0; i < ticks; ++i) {
            player_.Update();
            for (int half = 0; half < 2; ++half) {
                clock_.Advance(20);
                player_.UpdateStepSmoothing(platform::timeGetTime());
            }
        }
        for (const auto& sent : net_.sent) {
            const std::vector<uint8_t> bytes(sent.begin(), sent.end());
            checker.Check(peer::ByteReader(bytes));
        }
        net_.sent.clear();
    }

    testsupport::ScopedTempDir dir_;
    CTerrain terrain_;
    FakeNetClient net_;
    platform::ManualClock clock_;
    CPlayer player_;
};

TEST_F(ClientWalkTest, TheClientsWalksPassAWalkHeldAtAWallToo) {
    peer::WalkChecker checker(SampleGrid());
    player_.SetPosition(0.0f, 0.0f);
    checker.Start(kPlayerId, kMap, 0.0f, 0.0f, player_.speed);
    Walk(checker, 3.0f, -2.0f, 30);
    Walk(checker, -1.0f, 0.5f, 40);
    checker.Finish();
    EXPECT_GT(checker.Steps(), 40);
    EXPECT_TRUE(checker.Failures().empty()) << checker.Failures().front();

    // Toward the wall the player stops short of it, still walking: no step enters the wall,
    // and a walk held at a wall is no fault.
    player_.SetPosition(-150.0f, 107.0f);
    checker.Place(-150.0f, 107.0f);
    Walk(checker, -150.0f, 100.0f, 30);
    checker.Finish();
    EXPECT_GT(checker.Steps(), 45);
    EXPECT_TRUE(checker.Failures().empty()) << checker.Failures().front();
}

// Sent elsewhere in the middle of a step, the player turns from where it is drawn, still at the
// step's start or halfway along it, so its next report lies up to two steps from the last one,
// though within a step of the stretch it walked: such turns pass. A report two steps straight on
// from the last one still fails.
TEST_F(ClientWalkTest, TurnsInTheMiddleOfAStepPass) {
    peer::WalkChecker checker(SampleGrid());
    player_.SetPosition(0.0f, 0.0f);
    checker.Start(kPlayerId, kMap, 0.0f, 0.0f, player_.speed);
    CMainModule& module = GetMainModule();
    for (int turn = 0; turn < 8; ++turn) {
        module.moveIssued = false;
        module.groundPoint = v3d::Vector3(turn % 2 ? -8.0f : 8.0f, 0.0f, turn % 4 < 2 ? 1.0f : -1.0f);
        MoveMainPlayerToGroundPoint(&module);
        for (int i = 0; i < 4; ++i) {
            player_.Update();
            clock_.Advance(20);
            // The last step of each leg is left at its start or halfway when the turn comes.
            if (i < 3 || turn % 2 == 0) player_.UpdateStepSmoothing(platform::timeGetTime());
            clock_.Advance(20);
            if (i < 3) player_.UpdateStepSmoothing(platform::timeGetTime());
        }
    }
    float widestGap = 0.0f, lastX = 0.0f, lastZ = 0.0f;
    for (const auto& sent : net_.sent) {
        const std::vector<uint8_t> bytes(sent.begin(), sent.end());
        const peer::ByteReader step(bytes);
        const auto [x, z] = ReportedPoint(step);
        widestGap = std::max(widestGap, std::hypot(x - lastX, z - lastZ));
        lastX = x;
        lastZ = z;
        checker.Check(step);
    }
    EXPECT_GT(widestGap, player_.speed * 1.4f) << "the turns reach past one step";
    EXPECT_TRUE(checker.Failures().empty()) << checker.Failures().front();

    peer::WalkChecker straight(SampleGrid());
    straight.Start(kPlayerId, kMap, 0.0f, 0.0f, 0.18f);
    straight.Check(peer::ByteReader(peer::WalkStepMessage(kPlayerId, kMap, 0.18f, 0.0f, 0, 2)));
    straight.Check(peer::ByteReader(peer::WalkStepMessage(kPlayerId, kMap, 0.54f, 0.0f, 0, 2)));
    ASSERT_EQ(straight.Failures().size(), 1u);
    EXPECT_NE(straight.Failures()[0].find("step 2:"), std::string::npos);
}

// An automatic path from west of the maze to east of it leads around the walls, node by node:
// every step the client reports passes, those through a node included, and the player stands
// on the goal's node at the end.
TEST_F(ClientWalkTest, AnAutomaticPathAroundTheMazePassesTheChecks) {
    ASSERT_TRUE(terrain_.LoadMap("Sparta.hmp"));
    GetMainModule().CopyWalkGrid();
    GetMainModule().moveIssued = false;
    peer::WalkGrid grid;
    std::string error;
    ASSERT_TRUE(grid.Load(MazeMap(), &error)) << error;
    peer::WalkChecker checker(std::move(grid));
    player_.SetPosition(4.0f, -24.0f);
    checker.Start(kPlayerId, kMap, 4.0f, -24.0f, player_.speed);

    StartAutoSeekWay(44.0f, -24.0f);
    const int count = GetMainModule().autoSeekCount;
    ASSERT_GT(count, 11) << "more nodes than the straight way's";
    ASSERT_EQ(player_.state, STATE_MOVE);
    const float goalX = static_cast<float>(PathCols[count - 1]) * 4.0f - 254.0f;
    const float goalZ = 254.0f - static_cast<float>(PathRows[count - 1]) * 4.0f;
    EXPECT_FLOAT_EQ(goalX, 46.0f);
    EXPECT_FLOAT_EQ(goalZ, -26.0f);

    for (int i = 0; i < 2000 && player_.state == STATE_MOVE; ++i) {
        player_.Update();
        for (int half = 0; half < 2; ++half) {
            clock_.Advance(20);
            player_.UpdateStepSmoothing(platform::timeGetTime());
        }
    }
    EXPECT_EQ(player_.state, STATE_STAND);
    EXPECT_FLOAT_EQ(player_.GetPosition().x, goalX);
    EXPECT_FLOAT_EQ(player_.GetPosition().z, goalZ);

    // The way leaves the maze's band of rows, and some reports bend at a node two steps apart.
    float farthestOut = 0, widestGap = 0, lastX = 4.0f, lastZ = -24.0f;
    for (const auto& sent : net_.sent) {
        const std::vector<uint8_t> bytes(sent.begin(), sent.end());
        const peer::ByteReader step(bytes);
        const auto [x, z] = ReportedPoint(step);
        farthestOut = std::max(farthestOut, std::max(z + 12.0f, -36.0f - z));
        widestGap = std::max(widestGap, std::hypot(x - lastX, z - lastZ));
        lastX = x;
        lastZ = z;
        checker.Check(step);
    }
    checker.Finish();
    EXPECT_GT(farthestOut, 0.0f);
    EXPECT_GT(widestGap, player_.speed * 1.01f);
    EXPECT_GT(checker.Steps(), 200);
    EXPECT_TRUE(checker.Failures().empty()) << checker.Failures().front();
}

TEST(WalkCheckerTest, EachBrokenRuleIsRecorded) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* fault;
    };
    std::vector<uint8_t> padded = peer::WalkStepMessage(kPlayerId, kMap, -150.0f, 106.2f, 0, 2);
    padded[10] = 1;
    std::vector<uint8_t> longer = peer::WalkStepMessage(kPlayerId, kMap, -150.0f, 106.2f, 0, 2);
    longer.resize(32);
    longer[0] = 32;
    const Case cases[] = {
        {"farther than a step", peer::WalkStepMessage(kPlayerId, kMap, -150.0f, 106.5f, 0, 2),
         "farther than one step"},
        {"into the wall", peer::WalkStepMessage(kPlayerId, kMap, -150.0f, 105.95f, 0, 2), "is blocked"},
        {"another id", peer::WalkStepMessage(kPlayerId + 1, kMap, -150.0f, 106.2f, 0, 2),
         "is not the player's"},
        {"another map", peer::WalkStepMessage(kPlayerId, kMap + 1, -150.0f, 106.2f, 0, 2),
         "is not the player's"},
        {"padding set", padded, "bytes 10 and 11"},
        {"32 bytes", longer, "not 28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer::WalkChecker checker(SampleGrid());
        checker.Start(kPlayerId, kMap, -150.0f, 106.1f, 0.18f);
        checker.Check(peer::ByteReader(c.bytes));
        ASSERT_EQ(checker.Failures().size(), 1u);
        EXPECT_NE(checker.Failures()[0].find(c.fault), std::string::npos) << checker.Failures()[0];
    }

    // A step before the scene entry, and a walk that never reported.
    peer::WalkChecker checker(SampleGrid());
    checker.Check(peer::ByteReader(peer::WalkStepMessage(kPlayerId, kMap, 0, 0, 0, 0)));
    checker.Start(kPlayerId, kMap, 0, 0, 0.18f);
    checker.Finish();
    ASSERT_EQ(checker.Failures().size(), 2u);
    EXPECT_NE(checker.Failures()[0].find("before the player entered"), std::string::npos);
    EXPECT_NE(checker.Failures()[1].find("no step"), std::string::npos);
}

// On an automatic path the step that reaches a waypoint reports nothing: the next report lies
// up to two steps on, bending at the waypoint. Only that is let through.
TEST(WalkCheckerTest, AReportTwoStepsOnPassesOnlyThroughAWaypoint) {
    struct Case {
        const char* name;
        float fromX, fromZ;  // the report before, walking unless `fromStanding`
        bool fromStanding;
        float x, z;
        int32_t state;
        bool passes;
    };
    // The waypoint of cell (64, 64) is (2, -2); that of cell (26, 37) is (-150, 106), in the wall.
    const Case cases[] = {
        {"bending at a waypoint", 1.85f, -2.0f, false, 2.0f, -1.83f, 2, true},
        {"straight on through a waypoint", 1.85f, -2.0f, false, 2.15f, -2.0f, 2, true},
        {"bending away from any waypoint", 10.85f, -2.0f, false, 11.0f, -1.83f, 2, false},
        {"three steps on", 1.85f, -2.0f, false, 2.0f, -1.7f, 2, false},
        {"from standing", 1.85f, -2.0f, true, 2.0f, -1.83f, 2, false},
        {"reporting standing", 1.85f, -2.0f, false, 2.0f, -1.83f, 0, false},
        {"through a blocked waypoint", -150.1f, 106.12f, false, -149.88f, 106.1f, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer::WalkChecker checker(SampleGrid());
        checker.Start(kPlayerId, kMap, c.fromX, c.fromZ, 0.18f);
        if (!c.fromStanding)
            checker.Check(peer::ByteReader(peer::WalkStepMessage(kPlayerId, kMap, c.fromX, c.fromZ, 0, 2)));
        checker.Check(peer::ByteReader(peer::WalkStepMessage(kPlayerId, kMap, c.x, c.z, 0, c.state)));
        const std::vector<std::string> failures = checker.Failures();
        if (c.passes) {
            EXPECT_TRUE(failures.empty()) << failures.front();
        } else {
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_NE(failures[0].find("farther than one step"), std::string::npos) << failures[0];
        }
    }
}

}  // namespace
