#include "peer/walk_checker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/scene_registry.h"
#include "msg/fake_net_client.h"
#include "msg/message_pump.h"
#include "peer/byte_writer.h"
#include "peer/walk_messages.h"
#include "platform/win/clock.h"
#include "scene/terrain.h"
#include "support/temp_dir.h"
#include "world/player.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kPlayerId = 31;
constexpr uint16_t kMap = 1;

// The sample map the client ships: walls round the edge and across the north-west, where
// the wall holds z from 105 to 106 at x = -150; the centre is free.
std::string SampleMap() { return (testsupport::ContentDir() / "Map/Athens.hmp").string(); }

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

// The client's main player walking on the sample map, each step it sends handed to the checker.
class ClientWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(dir_.path() / "Map");
        fs::create_symlink(fs::absolute(SampleMap()), dir_.path() / "Map/Athens.hmp");
        ASSERT_TRUE(terrain_.LoadMap("Athens.hmp"));
        g_pTerrain = &terrain_;
        g_pNetClient = &net_;
        platform::SetClockSource(&clock_);
        player_.SetID(kPlayerId);
        player_.mapId = kMap;
        MainPlayer = &player_;
    }
    void TearDown() override {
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

TEST_F(ClientWalkTest, TheClientsWalksPassAndAWalkStuckAtAWallIsCaught) {
    peer::WalkChecker checker(SampleGrid());
    player_.SetPosition(0.0f, 0.0f);
    checker.Start(kPlayerId, kMap, 0.0f, 0.0f, player_.speed);
    Walk(checker, 3.0f, -2.0f, 30);
    Walk(checker, -1.0f, 0.5f, 40);
    checker.Finish();
    EXPECT_GT(checker.Steps(), 40);
    EXPECT_TRUE(checker.Failures().empty()) << checker.Failures().front();

    // Toward the wall the player stops short of it, still walking: no step enters the wall,
    // and the walk never reports standing.
    player_.SetPosition(-150.0f, 107.0f);
    checker.Place(-150.0f, 107.0f);
    Walk(checker, -150.0f, 100.0f, 30);
    checker.Finish();
    ASSERT_EQ(checker.Failures().size(), 1u);
    EXPECT_NE(checker.Failures()[0].find("still reports walking"), std::string::npos);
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

}  // namespace
