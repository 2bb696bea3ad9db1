#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "scene/map_file.h"
#include "scene/path_grid.h"
#include "scene/terrain.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/items/pickup_drops_ui.h"
#include "windows/items/storage_ui.h"
#include "windows/npc_quest/npc_fun.h"
#include "windows/npc_quest/npc_talk_ui.h"
#include "windows/npc_quest/quest_view_ui.h"
#include "world/game_object.h"
#include "world/heading.h"
#include "world/monster.h"
#include "world/player.h"
#include "world/walk_path.h"

namespace {

constexpr float kTwoPi = kHeadingTwoPi;
constexpr float kPi = kHeadingPi;
constexpr uint16_t kWalkStepType = 10159;
// The test map: 16 x 16 cells of 4 units, so x and z run from -32 to 32 in sub-cells of 0.25.
constexpr uint16_t kCells = 16;
constexpr float kCellSize = 4.0f;
// A wall one sub-cell thick across the map at x = 2.0 to 2.25.
constexpr float kWallX = 2.0f;

// A map file with nothing but the walk grid: no materials, no scene nodes, no ground.
std::string WalkMapFile() {
    MapHeader header{};
    header.width = header.height = kCells;
    header.cellSizeX = header.cellSizeZ = kCellSize;
    std::memcpy(header.folderPath, "./Map/walk/", 11);
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(4, '\0');   // terrain angle
    bytes.append(4, '\0');   // no materials
    bytes.append(16, '\0');  // unused
    bytes.append(4, '\0');   // no scene nodes
    const size_t columns = kCells * 16;
    std::string grid(columns * columns, '\0');
    const size_t wallColumn = static_cast<size_t>((kWallX + 32.0f) / 0.25f);
    for (size_t row = 0; row < columns; ++row) grid[row * columns + wallColumn] = 1;
    return bytes + grid;
}

struct SentStep {
    uint16_t size, type;
    int32_t id;
    uint16_t map, padding;
    float x, z, heading;
    int32_t state;
};

SentStep Decode(const std::vector<unsigned char>& bytes) {
    SentStep step{};
    EXPECT_EQ(bytes.size(), 28u);
    if (bytes.size() != 28) return step;
    std::memcpy(&step.size, &bytes[0], 2);
    std::memcpy(&step.type, &bytes[2], 2);
    std::memcpy(&step.id, &bytes[4], 4);
    std::memcpy(&step.map, &bytes[8], 2);
    std::memcpy(&step.padding, &bytes[10], 2);
    std::memcpy(&step.x, &bytes[12], 4);
    std::memcpy(&step.z, &bytes[16], 4);
    std::memcpy(&step.heading, &bytes[20], 4);
    std::memcpy(&step.state, &bytes[24], 4);
    return step;
}

// The main player on the walk map, with the step requests captured and the clock in hand.
class MovementTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.Write("Map/walk.hmp", WalkMapFile());
        terrain_ = std::make_unique<CTerrain>();
        ASSERT_TRUE(terrain_->LoadMap("walk.hmp"));
        g_pTerrain = terrain_.get();
        platform::SetClockSource(&clock_);
        clock_.Set(1000);
        g_pNetClient = &net_;
        player_ = std::make_unique<CPlayer>();
        player_->SetID(4242);
        player_->mapId = 3;
        MainPlayer = player_.get();
        g_bDebugWalk = 0;
    }
    void TearDown() override {
        MainPlayer = nullptr;
        g_pNetClient = nullptr;
        g_pTerrain = nullptr;
        g_bDebugWalk = 0;
        GetMainModuleState().autoSeekActive = false;
        platform::SetClockSource(nullptr);
    }

    // One 40 ms step of the frame loop: the object's step, then two 20 ms smoothing steps.
    void Tick(CGameObject& object) {
        object.Update();
        for (int i = 0; i < 2; ++i) {
            clock_.Advance(20);
            object.UpdateStepSmoothing(platform::timeGetTime());
        }
    }
    std::vector<SentStep> Sent() const {
        std::vector<SentStep> steps;
        for (const auto& bytes : net_.sent) steps.push_back(Decode(bytes));
        return steps;
    }

    testsupport::ScopedTempDir dir_;
    std::unique_ptr<CTerrain> terrain_;
    platform::ManualClock clock_;
    FakeNetClient net_;
    std::unique_ptr<CPlayer> player_;
};

TEST_F(MovementTest, MoveToAnswersAndTurnsAsTheTableSays) {
    struct Case {
        const char* name;
        float heading, targetHeading;  // before the order
        int32_t state;
        float toX, toZ;  // from the origin
        bool keepHeading;
        int result;
        float remainingTurn;
        int32_t turnDirection;
        int32_t stateAfter;
    };
    const float east = kPi / 2;
    const Case cases[] = {
        {"east from standing", 0.0f, 0.0f, STATE_STAND, 1.0f, 0.0f, true, 0, east, 1, STATE_MOVE},
        {"same way while moving", east, east, STATE_MOVE, 1.5f, 0.0f, true, 1, 0.0f, 0, STATE_MOVE},
        {"same way while standing", east, east, STATE_STAND, 1.5f, 0.0f, true, 0, 0.0f, 0, STATE_MOVE},
        {"0.1 to 6.2 turns down", 0.1f, 0.0f, STATE_MOVE, std::sin(6.2f), std::cos(6.2f), true, 0, 0.1832f, 0,
         STATE_MOVE},
        {"0.1 to 3.2 turns up", 0.1f, 0.0f, STATE_MOVE, std::sin(3.2f), std::cos(3.2f), true, 0, 3.1f, 1,
         STATE_MOVE},
        {"a half turn turns down", 0.0f, 1.0f, STATE_MOVE, 0.0f, -1.0f, true, 0, kPi, 0, STATE_MOVE},
        {"set out starts moving", 0.0f, 1.0f, STATE_SETOUT, 0.0f, 1.0f, true, 0, 0.0f, 0, STATE_MOVE},
        {"an attack keeps its state", 0.0f, 1.0f, STATE_ATTACK, 0.0f, 1.0f, true, 0, 0.0f, 0, STATE_ATTACK},
        // Without keep, the turn starts from the old aim (east): north is a quarter turn down.
        {"turns from the old aim", 0.0f, east, STATE_MOVE, 0.0f, 1.0f, false, 0, east, 0, STATE_MOVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player_->SetPosition(0.0f, 0.0f);
        player_->heading = c.heading;
        player_->targetHeading = c.targetHeading;
        player_->state = c.state;
        EXPECT_EQ(player_->MoveTo(c.toX, c.toZ, c.keepHeading), c.result);
        EXPECT_NEAR(player_->remainingTurn, c.remainingTurn, 1e-4f);
        EXPECT_EQ(player_->turnDirection, c.turnDirection);
        EXPECT_EQ(player_->state, c.stateAfter);
        EXPECT_NEAR(player_->targetHeading, HeadingOf(c.toX, c.toZ), 1e-6f);
        const float length = std::hypot(c.toX, c.toZ);
        EXPECT_NEAR(player_->stepX, c.toX / length * 0.18f, 1e-6f);
        EXPECT_NEAR(player_->stepZ, c.toZ / length * 0.18f, 1e-6f);
        EXPECT_FLOAT_EQ(player_->remainingDistance, length);
    }
}

TEST_F(MovementTest, MoveToRefusesABlockedFirstStepAndChangesNothingForTheSpotItStandsOn) {
    player_->SetPosition(1.9f, 0.0f);
    EXPECT_EQ(player_->MoveTo(3.0f, 0.0f, true), CGameObject::kMoveBlocked);
    EXPECT_EQ(player_->state, STATE_MOVE);

    player_->state = STATE_STAND;
    player_->stepX = 0.5f;
    player_->targetHeading = 1.0f;
    EXPECT_EQ(player_->MoveTo(1.9f, 0.0f, true), CGameObject::kMoveStarted);
    EXPECT_EQ(player_->state, STATE_STAND);
    EXPECT_EQ(player_->stepX, 0.5f);
    EXPECT_EQ(player_->targetHeading, 1.0f);
    EXPECT_EQ(player_->remainingDistance, 0.0f);
}

TEST_F(MovementTest, HeadingsAndFacing) {
    EXPECT_FLOAT_EQ(HeadingOf(0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(HeadingOf(1.0f, 0.0f), kPi / 2);
    EXPECT_FLOAT_EQ(HeadingOf(-1.0f, 0.0f), kTwoPi - kPi / 2);

    // Others face a new direction at once; the main player turns toward it step by step.
    CGameObject other;
    other.TurnTowards(-1.0f, 0.0f);
    EXPECT_FLOAT_EQ(other.heading, kTwoPi - kPi / 2);
    player_->heading = 0.0f;
    player_->TurnTowards(1.0f, 0.0f);
    EXPECT_EQ(player_->heading, 0.0f);
    EXPECT_FLOAT_EQ(player_->remainingTurn, kPi / 2);
    EXPECT_EQ(player_->turnDirection, 1);

    other.SetPosition(0.0f, 0.0f);
    other.FacePoint(0.05f, 0.05f);  // nearer than 0.1: nothing
    EXPECT_FLOAT_EQ(other.heading, kTwoPi - kPi / 2);
    other.FacePoint(3.0f, 0.0f);
    EXPECT_FLOAT_EQ(other.targetHeading, 3 * kPi / 2);
    EXPECT_FLOAT_EQ(other.heading, kPi / 2);
    other.FacePoint(0.0f, -3.0f);
    EXPECT_FLOAT_EQ(other.heading, kPi);
}

TEST_F(MovementTest, TheMainPlayerStepsToItsDestinationReportingEachStepAndStandsThere) {
    player_->SetPosition(0.0f, 0.0f);
    player_->heading = player_->targetHeading = kPi / 2;  // facing the way already
    ASSERT_EQ(player_->MoveTo(1.0f, 0.0f, true), 0);
    for (int i = 0; i < 6; ++i) Tick(*player_);

    // 1.0 at 0.18 a step: five steps stay short of it, the sixth arrives and reports standing.
    const std::vector<SentStep> sent = Sent();
    ASSERT_EQ(sent.size(), 6u);
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent[i].size, 28);
        EXPECT_EQ(sent[i].type, kWalkStepType);
        EXPECT_EQ(sent[i].id, 4242);
        EXPECT_EQ(sent[i].map, 3);
        EXPECT_EQ(sent[i].padding, 0);
        EXPECT_FLOAT_EQ(sent[i].z, 0.0f);
        EXPECT_NEAR(sent[i].heading, kPi / 2, 1e-6f);
        const bool last = i + 1 == sent.size();
        EXPECT_NEAR(sent[i].x, last ? 1.0f : 0.18f * static_cast<float>(i + 1), 1e-5f);
        EXPECT_EQ(sent[i].state, last ? STATE_STAND : STATE_MOVE);
    }
    EXPECT_EQ(player_->state, STATE_STAND);
    EXPECT_FLOAT_EQ(player_->GetPosition().x, 1.0f);
    EXPECT_EQ(player_->stepPending, 0);

    // Standing, the object's step does nothing more.
    Tick(*player_);
    EXPECT_EQ(net_.sent.size(), 6u);
}

TEST_F(MovementTest, OnAnAutomaticPathEachArrivalSetsOutForTheNextNodeAndTheLastStands) {
    // Three nodes southward in column 63: (-2, 2), (-2, -2) and (-2, -6) on the map's grid.
    PathCols[0] = PathCols[1] = PathCols[2] = 63;
    PathRows[0] = 63;
    PathRows[1] = 64;
    PathRows[2] = 65;
    MainModuleState& module = GetMainModuleState();
    module.autoSeekActive = true;
    module.autoSeekIndex = 1;
    module.autoSeekCount = 3;
    player_->SetPosition(-2.0f, 2.0f);
    player_->heading = player_->targetHeading = kPi;
    ASSERT_TRUE(ContinueAutoSeekWay());
    for (int i = 0; i < 60 && player_->state == STATE_MOVE; ++i) Tick(*player_);

    EXPECT_FLOAT_EQ(player_->GetPosition().x, -2.0f);
    EXPECT_FLOAT_EQ(player_->GetPosition().z, -6.0f);
    EXPECT_FALSE(module.autoSeekActive);
    // Only the final arrival reports standing: at the middle node the walk went straight on.
    const std::vector<SentStep> sent = Sent();
    ASSERT_GT(sent.size(), 40u);
    for (size_t i = 0; i + 1 < sent.size(); ++i) EXPECT_EQ(sent[i].state, STATE_MOVE) << i;
    EXPECT_EQ(sent.back().state, STATE_STAND);
    EXPECT_FLOAT_EQ(sent.back().z, -6.0f);
}

TEST_F(MovementTest, TurningGoesTheChosenWayAndWrapsPastZero) {
    player_->SetPosition(0.0f, 0.0f);
    player_->heading = 0.1f;
    // A destination to the north-west: a turn of 0.9 downward, through 0.
    const float aim = kTwoPi - 0.8f;
    player_->MoveTo(std::sin(aim) * 5, std::cos(aim) * 5, true);
    ASSERT_EQ(player_->turnDirection, 0);
    Tick(*player_);
    EXPECT_NEAR(player_->heading, kTwoPi - 0.5f, 1e-5f);
    Tick(*player_);  // the rest of the turn is less than a step's rate: it ends on the aim
    EXPECT_NEAR(player_->heading, aim, 1e-5f);

    player_->SetPosition(0.0f, 0.0f);
    player_->heading = kTwoPi - 0.2f;
    player_->MoveTo(5.0f * std::sin(0.5f), 5.0f * std::cos(0.5f), true);
    ASSERT_EQ(player_->turnDirection, 1);
    Tick(*player_);
    EXPECT_NEAR(player_->heading, 0.4f, 1e-5f);
}

TEST_F(MovementTest, ABlockedStepHoldsThePlayerInPlaceUntilANewOrder) {
    player_->SetPosition(1.5f, 0.0f);
    ASSERT_EQ(player_->MoveTo(3.0f, 0.0f, true), 0);
    for (int i = 0; i < 6; ++i) Tick(*player_);

    // 1.68 and 1.86 are free, 2.04 lies in the wall.
    EXPECT_EQ(net_.sent.size(), 2u);
    EXPECT_NEAR(player_->GetPosition().x, 1.86f, 1e-5f);
    EXPECT_EQ(player_->state, STATE_MOVE);

    // A new order away from the wall walks again.
    ASSERT_EQ(player_->MoveTo(0.0f, 0.0f, true), 0);
    Tick(*player_);
    EXPECT_EQ(net_.sent.size(), 3u);
    EXPECT_NEAR(Sent().back().x, 1.68f, 1e-5f);

    // The debug walk passes through walls.
    player_->MoveTo(3.0f, 0.0f, true);
    g_bDebugWalk = 1;
    for (int i = 0; i < 4; ++i) Tick(*player_);
    EXPECT_GT(player_->GetPosition().x, kWallX + 0.25f);
}

TEST_F(MovementTest, ASmoothedStepShowsItsMidpointForTwentyMillisecondsThenItsEnd) {
    CGameObject object;
    object.SetPosition(1.0f, 1.0f);
    object.BeginStep(0.2f, 0.0f, -0.4f);
    EXPECT_EQ(object.stepStartTime, 1000u);

    object.UpdateStepSmoothing(1020);
    EXPECT_FLOAT_EQ(object.GetPosition().x, 1.1f);
    EXPECT_FLOAT_EQ(object.GetPosition().z, 0.8f);
    EXPECT_EQ(object.stepPending, 1);

    object.UpdateStepSmoothing(1021);
    EXPECT_FLOAT_EQ(object.GetPosition().x, 1.2f);
    EXPECT_FLOAT_EQ(object.GetPosition().z, 0.6f);
    EXPECT_EQ(object.stepPending, 0);
    EXPECT_EQ(object.stepOffset.x, 0.0f);

    // A step still pending is finished before the next one starts from its end.
    object.BeginStep(1.0f, 0.0f, 0.0f);
    object.BeginStep(1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(object.GetPosition().x, 2.2f);
    EXPECT_FLOAT_EQ(object.stepEnd.x, 3.2f);
}

TEST_F(MovementTest, WalkingAwayClosesTheLootAndTheDialoguesOfATargetLeftBehind) {
    CGameObject npc;
    npc.kind = OBJECT_NPC;
    CMonster monster;
    struct Case {
        const char* name;
        CGameObject* target;
        float targetX;  // from the player, who steps east from the origin
        CMonster* looted;
        bool lootOpen, talkOpen;
        // The warehouse is the NPC's alone: it stays only beside an NPC the player targets.
        bool storageOpen;
    };
    const Case cases[] = {
        {"the target's loot within reach", &monster, 5.0f, &monster, true, true, false},
        {"the target's loot out of reach", &monster, 5.01f, &monster, false, true, false},
        {"another corpse's loot", &npc, 1.0f, &monster, false, true, true},
        {"an NPC within reach", &npc, 5.0f, nullptr, false, true, true},
        {"an NPC out of reach", &npc, 5.01f, nullptr, false, false, false},
        {"no target", nullptr, 0.0f, nullptr, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player_->SetPosition(0.0f, 0.0f);
        if (c.target) c.target->SetPosition(c.targetX, 0.0f);
        player_->SetTarget(c.target);
        PickupDropsUI::GetInstance()->Fill(c.looted);
        PickupDropsUI::GetInstance()->Show(true);
        NPCTalkUI::GetInstance()->Show(true);
        NPCTradeUI::GetInstance()->Show(true);
        StorageUI::GetInstance()->Show(true);
        QuestViewUI::GetInstance()->Show(true);
        CNpcFun::GetInstance()->Show(true);
        player_->heading = player_->targetHeading = kPi / 2;
        player_->MoveTo(1.0f, 0.0f, true);
        Tick(*player_);
        EXPECT_EQ(PickupDropsUI::GetInstance()->IsShown(), c.lootOpen);
        EXPECT_EQ(NPCTalkUI::GetInstance()->IsShown(), c.talkOpen);
        EXPECT_EQ(NPCTradeUI::GetInstance()->IsShown(), c.talkOpen);
        EXPECT_EQ(StorageUI::GetInstance()->IsShown(), c.storageOpen);
        EXPECT_EQ(QuestViewUI::GetInstance()->IsShown(), c.talkOpen);
        EXPECT_EQ(CNpcFun::GetInstance()->IsShown(), c.talkOpen);
        player_->ClearTarget();
    }
    PickupDropsUI::DestroyInstance();
    NPCTalkUI::DestroyInstance();
    NPCTradeUI::DestroyInstance();
    StorageUI::DestroyInstance();
    QuestViewUI::DestroyInstance();
    CNpcFun::DestroyInstance();
}

// Nothing an NPC's window asks can be answered once the server is gone: every one closes.
TEST_F(MovementTest, ALostConnectionEndsTheDialoguesWithAnNpcBesideThePlayer) {
    CGameObject npc;
    npc.kind = OBJECT_NPC;
    npc.SetPosition(1.0f, 0.0f);
    player_->SetTarget(&npc);
    const std::vector<GameWindowBase*> dialogues = {NPCTalkUI::GetInstance(), NPCTradeUI::GetInstance(),
                                                    StorageUI::GetInstance(), QuestViewUI::GetInstance(),
                                                    CNpcFun::GetInstance()};
    for (GameWindowBase* window : dialogues) window->Show(true);
    WorldEvents().Raise(ConnectionLost{});
    for (GameWindowBase* window : dialogues) EXPECT_FALSE(window->IsShown());
    player_->ClearTarget();
    NPCTalkUI::DestroyInstance();
    NPCTradeUI::DestroyInstance();
    StorageUI::DestroyInstance();
    QuestViewUI::DestroyInstance();
    CNpcFun::DestroyInstance();
}

// Others walk as the server reports; the main player's step is not involved.
class WalkTest : public MovementTest {
protected:
    CGameObject& Monster() {
        monster_.kind = OBJECT_MONSTER;
        monster_.SetID(10001);
        return monster_;
    }
    void Run(CGameObject& object, int ticks) {
        for (int i = 0; i < ticks; ++i) object.Update();
    }
    static std::string Logged(const std::function<void()>& action) {
        testing::internal::CaptureStdout();
        action();
        return testing::internal::GetCapturedStdout();
    }

    CGameObject monster_;
};

TEST_F(WalkTest, AnOpenSegmentRunsAtMostItsKindsCapThenWaitsForItsCount) {
    struct Case {
        int32_t kind;
        int32_t cap;
    };
    for (const Case c : {Case{OBJECT_PLAYER, 60}, Case{OBJECT_MONSTER, 100}, Case{OBJECT_NPC, 100}}) {
        SCOPED_TRACE(c.kind);
        CGameObject object;
        object.kind = c.kind;
        ASSERT_TRUE(WalkBegin(&object, -10.0f, 0.0f, 0.125f, 0.0f, 0));
        EXPECT_FLOAT_EQ(object.GetPosition().x, -10.0f);
        EXPECT_FLOAT_EQ(object.heading, kPi / 2);
        EXPECT_EQ(object.state, STATE_MOVE);
        Run(object, c.cap + 20);
        EXPECT_FLOAT_EQ(object.GetPosition().x, -10.0f + 0.125f * static_cast<float>(c.cap));
        ASSERT_EQ(object.walkSegments.size(), 1u);

        // The count arrives, no more than it ran: the object takes the end point and stands.
        WalkEnd(&object, 5.0f, 1.0f, 1.0f, c.cap);
        EXPECT_TRUE(object.walkSegments.empty());
        EXPECT_EQ(object.state, STATE_STAND);
        EXPECT_FLOAT_EQ(object.GetPosition().x, 5.0f);
        EXPECT_FLOAT_EQ(object.GetPosition().z, 1.0f);
    }
}

TEST_F(WalkTest, APatrolOfTwoLegsEndsWhereItsStepsLead) {
    CGameObject& monster = Monster();
    WalkBegin(&monster, 0.0f, 0.0f, 0.25f, 0.0f, 0);
    Run(monster, 3);
    WalkBegin(&monster, 2.0f, 0.0f, 0.0f, -0.25f, 8);  // closes the first leg at 8 steps
    WalkEnd(&monster, 2.0f, -1.0f, kPi, 4);
    ASSERT_EQ(monster.walkSegments.size(), 2u);
    EXPECT_EQ(monster.walkSegments[0].stepCount, 8);
    EXPECT_EQ(monster.walkSegments[1].stepCount, 4);

    Run(monster, 5);  // the first leg's last step, then a jump to the second's start
    EXPECT_FLOAT_EQ(monster.GetPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(monster.GetPosition().z, 0.0f);
    EXPECT_EQ(monster.state, STATE_MOVE);
    Run(monster, 4);
    EXPECT_FLOAT_EQ(monster.GetPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(monster.GetPosition().z, -1.0f);
    EXPECT_TRUE(monster.walkSegments.empty());
    EXPECT_EQ(monster.state, STATE_STAND);
}

TEST_F(WalkTest, WalkBeginCases) {
    CGameObject& monster = Monster();
    // A count no greater than the one segment's steps: the object jumps to the new start.
    WalkBegin(&monster, 0.0f, 0.0f, 0.25f, 0.0f, 0);
    Run(monster, 5);
    WalkBegin(&monster, 4.0f, 4.0f, 0.0f, 0.25f, 5);
    EXPECT_FLOAT_EQ(monster.GetPosition().x, 4.0f);
    ASSERT_EQ(monster.walkSegments.size(), 1u);
    EXPECT_EQ(monster.walkSegments[0].startZ, 4.0f);
    EXPECT_FLOAT_EQ(monster.heading, 0.0f);

    // A new walk without a count while one is open is an error: cleared, the object jumps.
    const std::string logged = Logged([&] { WalkBegin(&monster, -4.0f, 0.0f, 0.25f, 0.0f, 0); });
    EXPECT_NE(logged.find("Find a error from WALK_BEGIN tick = 0"), std::string::npos);
    EXPECT_FLOAT_EQ(monster.GetPosition().x, -4.0f);
    ASSERT_EQ(monster.walkSegments.size(), 1u);
    EXPECT_EQ(monster.state, STATE_MOVE);

    // A negative count tells steps already run: the segment ends that many steps sooner.
    monster.ClearMovePath();
    WalkBegin(&monster, 0.0f, 0.0f, 0.25f, 0.0f, -2);
    EXPECT_EQ(monster.walkSegments[0].startOffset, -2);
    WalkEnd(&monster, 0.0f, 0.0f, 0.0f, 5);
    Run(monster, 3);
    EXPECT_TRUE(monster.walkSegments.empty());
    EXPECT_FLOAT_EQ(monster.GetPosition().x, 0.75f);

    // A caster is put to walking.
    monster.state = STATE_CAST;
    WalkBegin(&monster, 0.0f, 0.0f, 0.25f, 0.0f, 0);
    EXPECT_EQ(monster.state, STATE_MOVE);
}

TEST_F(WalkTest, WalkEndCases) {
    CGameObject& monster = Monster();
    // Nothing queued: placed and turned at once, standing.
    monster.state = STATE_MOVE;
    WalkEnd(&monster, 3.0f, -3.0f, 1.25f, 0);
    EXPECT_FLOAT_EQ(monster.GetPosition().x, 3.0f);
    EXPECT_EQ(monster.heading, 1.25f);
    EXPECT_EQ(monster.targetHeading, 1.25f);
    EXPECT_EQ(monster.state, STATE_STAND);

    // A count the segment has already run: placed at the end point; an attack keeps playing.
    WalkBegin(&monster, 0.0f, 0.0f, 0.25f, 0.0f, 0);
    Run(monster, 4);
    monster.state = STATE_ATTACK;
    WalkEnd(&monster, 1.0f, 0.5f, 0.0f, 4);
    EXPECT_TRUE(monster.walkSegments.empty());
    EXPECT_FLOAT_EQ(monster.GetPosition().z, 0.5f);
    EXPECT_EQ(monster.state, STATE_ATTACK);

    // An end that leaves a segment without a count is an error: cleared, placed.
    monster.state = STATE_STAND;
    WalkBegin(&monster, 0.0f, 0.0f, 0.25f, 0.0f, 0);
    WalkBegin(&monster, 1.0f, 0.0f, 0.25f, 0.0f, 3);
    const std::string logged = Logged([&] { WalkEnd(&monster, 5.0f, 5.0f, 0.0f, 0); });
    EXPECT_NE(logged.find("Find a error from WALK_END"), std::string::npos);
    EXPECT_TRUE(monster.walkSegments.empty());
    EXPECT_FLOAT_EQ(monster.GetPosition().x, 5.0f);
    EXPECT_EQ(monster.state, STATE_STAND);
}

TEST_F(WalkTest, ReportedStepsPlayOnePerTickAndTheDeadPlayNothing) {
    CGameObject& monster = Monster();
    monster.QueueMoveStep(1.0f, 2.0f, 0.5f, STATE_RUN);
    monster.QueueMoveStep(1.5f, 2.0f, 0.6f, STATE_SETOUT);
    Run(monster, 1);
    EXPECT_FLOAT_EQ(monster.GetPosition().x, 1.0f);
    EXPECT_EQ(monster.heading, 0.5f);
    EXPECT_EQ(monster.state, STATE_RUN);
    monster.state = STATE_ATTACK;
    Run(monster, 1);
    EXPECT_FLOAT_EQ(monster.GetPosition().x, 1.5f);
    EXPECT_EQ(monster.state, STATE_ATTACK);
    EXPECT_TRUE(monster.moveSteps.empty());

    monster.state = STATE_DEAD;
    monster.QueueMoveStep(9.0f, 9.0f, 0.0f, STATE_STAND);
    WalkBegin(&monster, 0.0f, 0.0f, 1.0f, 0.0f, 0);
    Run(monster, 3);
    EXPECT_EQ(monster.moveSteps.size(), 1u);
    EXPECT_FLOAT_EQ(monster.GetPosition().x, 0.0f);

    // A server that reports faster than anything plays keeps only the latest steps.
    for (int i = 0; i < 200; ++i) monster.QueueMoveStep(static_cast<float>(i) / 10, 0.0f, 0.0f, STATE_RUN);
    EXPECT_EQ(monster.moveSteps.size(), CGameObject::kMaxQueuedMoveSteps);
    EXPECT_FLOAT_EQ(monster.moveSteps.back().x, 19.9f);
}

TEST_F(WalkTest, CastersAndPerformersFaceTheirTarget) {
    CGameObject& monster = Monster();
    CGameObject target;
    target.SetPosition(-3.0f, 0.0f);
    for (int32_t state : {STATE_CAST, STATE_PERFORM}) {
        monster.heading = 0.0f;
        monster.state = state;
        monster.SetTarget(&target);
        Run(monster, 1);
        EXPECT_FLOAT_EQ(monster.heading, kTwoPi - kPi / 2) << state;
    }
    monster.state = STATE_SETOUT;
    monster.heading = 0.0f;
    Run(monster, 1);
    EXPECT_EQ(monster.heading, 0.0f);
}

TEST_F(WalkTest, ReleaseAndResetForgetTheWalk) {
    CGameObject& monster = Monster();
    WalkBegin(&monster, 0.0f, 0.0f, 0.25f, 0.0f, 0);
    monster.QueueMoveStep(1.0f, 1.0f, 0.0f, STATE_RUN);
    monster.Release();
    EXPECT_TRUE(monster.walkSegments.empty());
    EXPECT_EQ(monster.state, STATE_STAND);
    monster.Reset();
    EXPECT_TRUE(monster.moveSteps.empty());
    EXPECT_EQ(monster.turnRate, 0.6f);
}

}  // namespace
