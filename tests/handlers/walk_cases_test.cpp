/*
 * Feeds built walk messages to the movement handler and checks what they leave on a monster and on
 * the main player. A begin message places the object and adds a walk segment, an end message gives
 * that segment its step count, and a step message adds to a separate list of move steps; Update
 * then plays them. Bad or misdirected messages must still be reported as taken while moving
 * nothing. The last test follows a walk's end on to the monster's markers on both maps.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "handlers/move_handler.h"
#include "peer/walk_messages.h"
#include "platform/net/net_packet.h"
#include "protocol/message_dispatcher.h"
#include "state/main_module_state.h"
#include "state/module_request.h"
#include "windows/status/min_map.h"
#include "windows/status/world_map_set_ui.h"
#include "world/game_object.h"
#include "world/player.h"

namespace {

constexpr int32_t kMainId = 7;
constexpr int32_t kMonsterId = 10001;

// A main player and one monster in the game's scene, as the movement stage meets them.
class WalkCasesTest : public ::testing::Test {
protected:
    // The monster gets its kind and id before it is registered, since the messages find it by that
    // id. The fixture keeps a plain pointer for the checks and leaves the release to the registry.
    void SetUp() override {
        MainPlayer = GetMainModuleState().registry.AddPlayer(kMainId, "Hero", 0.0f, 0.0f, 1);
        monster = new CGameObject();
        monster->kind = OBJECT_MONSTER;
        monster->SetID(kMonsterId);
        GetMainModuleState().registry.AddMonster(monster);
        g_nCurModuleID = MODULE_MAIN;
    }
    // The registry, module id, map windows and dispatcher are global, so they are put back here
    // for the tests that follow. Clearing the dispatcher removes the handler that one test
    // installs.
    void TearDown() override {
        GetMainModuleState().registry.ReleaseAll();
        MainPlayer = nullptr;
        g_nCurModuleID = MODULE_NULL;
        CMinMap::DestroyInstance();
        CWorldMapSetUI::DestroyInstance();
        GetMessageDispatcher().Clear();
    }

    // Returns the handler's own answer: 1 when the message was taken, even if it moved nothing,
    // and 0 when it is left to later stages.
    static int Feed(const std::vector<uint8_t>& bytes) {
        NetPacket packet(bytes.data(), static_cast<uint16_t>(bytes.size()));
        return HandleMoveMessage(&packet);
    }

    CGameObject* monster = nullptr;
};

// The three messages build on each other. The begin sets the position at once and opens a segment;
// the end finds that segment and fills in its 12 steps, which fit its target: 3.0 + 12 * 0.25 =
// 6.0.
TEST_F(WalkCasesTest, EachMessageReachesTheObjectItNames) {
    EXPECT_EQ(Feed(peer::WalkBeginMessage(kMonsterId, 0, 3.0f, -2.0f, 0.25f, 0.0f)), 1);
    EXPECT_FLOAT_EQ(monster->GetPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(monster->GetPosition().z, -2.0f);
    ASSERT_EQ(monster->walkSegments.size(), 1u);
    EXPECT_EQ(monster->walkSegments[0].offsetX, 0.25f);
    EXPECT_EQ(monster->walkSegments[0].offsetZ, 0.0f);
    EXPECT_EQ(monster->state, STATE_MOVE);

    EXPECT_EQ(Feed(peer::WalkEndMessage(kMonsterId, 12, 6.0f, -2.0f, 1.5f)), 1);
    EXPECT_EQ(monster->walkSegments[0].stepCount, 12);

    EXPECT_EQ(Feed(peer::WalkStepMessage(kMonsterId, 1, 4.0f, 5.0f, 0.75f, STATE_RUN)), 1);
    ASSERT_EQ(monster->moveSteps.size(), 1u);
    EXPECT_EQ(monster->moveSteps[0].x, 4.0f);
    EXPECT_EQ(monster->moveSteps[0].z, 5.0f);
    EXPECT_EQ(monster->moveSteps[0].heading, 0.75f);
    EXPECT_EQ(monster->moveSteps[0].state, STATE_RUN);
}

// Three legs arrive as four messages and take 20 + 15 + 30 = 65 steps, so 80 updates leave 15 to
// spare for the walk to finish and the monster to stand.
TEST_F(WalkCasesTest, APatrolPlaysToWhereThePeerSaysItEnds) {
    const peer::Patrol patrol = peer::MonsterPatrol(
        kMonsterId, 2.0f, 2.0f, {{0.18f, 0.0f, 20}, {0.0f, -0.18f, 15}, {-0.12f, 0.09f, 30}});
    ASSERT_EQ(patrol.messages.size(), 4u);
    for (const auto& message : patrol.messages) ASSERT_EQ(Feed(message), 1);
    for (int i = 0; i < 80; ++i) monster->Update();
    // Compared exactly, not within a tolerance: rounding from adding up 65 offsets must not remain
    // in the final position.
    EXPECT_EQ(monster->GetPosition().x, patrol.endX);
    EXPECT_EQ(monster->GetPosition().z, patrol.endZ);
    EXPECT_TRUE(monster->walkSegments.empty());
    EXPECT_EQ(monster->state, STATE_STAND);
}

// Each row is answered with 1 but leaves both objects at rest. The rows cover the player's own
// movement, an unknown id, the wrong module, a short body and numbers that are not finite or lie
// far out of range.
TEST_F(WalkCasesTest, MessagesThatMoveNothingAreStillTaken) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t module;
    };
    // The length byte is lowered along with the data, so the message agrees with its own length
    // and is short only against the walk layout.
    std::vector<uint8_t> cut = peer::WalkBeginMessage(kMonsterId, 0, 3.0f, 3.0f, 1.0f, 0.0f);
    cut.resize(36);
    cut[0] = 36;
    const Case cases[] = {
        {"the main player's own step", peer::WalkStepMessage(kMainId, 1, 5.0f, 5.0f, 0.0f, STATE_RUN),
         MODULE_MAIN},
        {"the main player's own walk", peer::WalkBeginMessage(kMainId, 0, 5.0f, 5.0f, 1.0f, 0.0f),
         MODULE_MAIN},
        {"an id nobody has", peer::WalkBeginMessage(12345, 0, 5.0f, 5.0f, 1.0f, 0.0f), MODULE_MAIN},
        {"outside the game", peer::WalkBeginMessage(kMonsterId, 0, 5.0f, 5.0f, 1.0f, 0.0f), MODULE_LOADING},
        {"shorter than its layout", cut, MODULE_MAIN},
        {"a position that is no number", peer::WalkStepMessage(kMonsterId, 1, NAN, 5.0f, 0.0f, 1),
         MODULE_MAIN},
        {"an offset that is no number", peer::WalkBeginMessage(kMonsterId, 0, 5.0f, 5.0f, INFINITY, 0.0f),
         MODULE_MAIN},
        {"a step far off the world", peer::WalkStepMessage(kMonsterId, 1, 5.0f, -700.0f, 0.0f, 1),
         MODULE_MAIN},
        {"an end facing a billion radians", peer::WalkEndMessage(kMonsterId, 0, 5.0f, 5.0f, 1e9f),
         MODULE_MAIN},
    };
    // Nothing is reset between rows because no row may change anything. The messages carry x
    // values other than 0, so an applied position would show.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_nCurModuleID = c.module;
        EXPECT_EQ(Feed(c.bytes), 1);
        EXPECT_EQ(MainPlayer->GetPosition().x, 0.0f);
        EXPECT_TRUE(MainPlayer->moveSteps.empty() && MainPlayer->walkSegments.empty());
        EXPECT_EQ(monster->GetPosition().x, 0.0f);
        EXPECT_TRUE(monster->moveSteps.empty() && monster->walkSegments.empty());
    }

    // Other types are left to the later stages, untouched; a walk outside the game stops here.
    const std::vector<uint8_t> ping = {4, 0, 0x1C, 0x27};
    // A message of another type gives 0, which is what lets later stages see it.
    EXPECT_EQ(Feed(ping), 0);
    // The same rule through the dispatcher: outside the game the installed handler still claims
    // the walk message, so Dispatch returns true although no segment appears.
    InstallMoveHandler();
    g_nCurModuleID = MODULE_LOADING;
    const std::vector<uint8_t> begin = peer::WalkBeginMessage(kMonsterId, 0, 5.0f, 5.0f, 1.0f, 0.0f);
    NetPacket packet(begin.data(), static_cast<uint16_t>(begin.size()));
    EXPECT_TRUE(GetMessageDispatcher().Dispatch(&packet));
    EXPECT_TRUE(monster->walkSegments.empty());
}

// Counts no walk can have are held to the most one can: they keep their meaning (a start long
// ago ends the walk, a count beyond any walk holds it open) and the walk's sums stay in an int.
TEST_F(WalkCasesTest, StepCountsBeyondAnyWalkKeepTheirMeaning) {
    // Each row feeds its messages, plays the given number of updates and then checks x and the
    // segments left.
    struct Case {
        const char* name;
        std::vector<std::vector<uint8_t>> messages;
        int steps;  // 40 ms steps played after them
        float x;
        size_t segmentsLeft;
    };
    // Fixes z and its offset at 0, so a row is described by its previous count, start x and x
    // offset alone.
    const auto begin = [](int32_t previous, float x, float offsetX) {
        return peer::WalkBeginMessage(kMonsterId, previous, x, 0.0f, offsetX, 0.0f);
    };
    // In the third row the walk is held open: 150 updates move it just 100 times, to 1.0 + 100 *
    // 0.5 = 51.0, and its segment stays. The first and last rows play no update at all, so there
    // the end message itself must put the object at 6.0 and remove the segment. In the second row
    // one update drops the old walk and leaves the new one, standing at 8.0.
    const Case cases[] = {
        {"an end counted from a start long ago places the object",
         {begin(INT32_MIN, 1.0f, 0.5f), peer::WalkEndMessage(kMonsterId, 5, 6.0f, 0.0f, 0.0f)},
         0,
         6.0f,
         0},
        {"a walk that started long ago ends on its next step",
         {begin(INT32_MIN, 1.0f, 0.5f), begin(5, 8.0f, 0.0f)},
         1,
         8.0f,
         1},
        {"an end beyond any walk holds it open at its cap",
         {begin(0, 1.0f, 0.5f), peer::WalkEndMessage(kMonsterId, INT32_MAX, 6.0f, 0.0f, 0.0f)},
         150,
         1.0f + 100 * 0.5f,
         1},
        {"the most negative start and the largest end still end it",
         {begin(INT32_MIN, 1.0f, 0.5f), peer::WalkEndMessage(kMonsterId, INT32_MAX, 6.0f, 0.0f, 0.0f)},
         0,
         6.0f,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one monster, so the path and position of the row before must go first.
        monster->ClearMovePath();
        monster->SetPosition(0.0f, 0.0f);
        testing::internal::CaptureStdout();
        for (const auto& message : c.messages) ASSERT_EQ(Feed(message), 1);
        for (int i = 0; i < c.steps; ++i) monster->Update();
        const std::string trace = testing::internal::GetCapturedStdout();
        // Shows that the row really went through the limiting of a count, and did not reach the
        // expected x some other way.
        EXPECT_NE(trace.find("steps; taken as"), std::string::npos) << trace;
        // Exact comparison works because steps of 0.5 from these starts add up without rounding in
        // a float.
        EXPECT_EQ(monster->GetPosition().x, c.x);
        EXPECT_EQ(monster->walkSegments.size(), c.segmentsLeft);
    }
}

// With the player in faction 1, a monster of faction 1 shows its same-camp marker, faction 2 the
// plain monster marker and faction 0 the other-camp marker. The end message must show and move
// that one on both maps and leave the other two hidden.
TEST_F(WalkCasesTest, AWalkEndMovesTheMonstersMarkersOfItsCamp) {
    MainPlayer->faction = 1;
    CMinMap* mini = CMinMap::GetInstance();
    CWorldMapSetUI* world = CWorldMapSetUI::GetInstance();
    // All three options are switched on, so a marker that stays hidden does so because of the camp
    // and not because its kind is turned off.
    for (MapMarkers* markers : {static_cast<MapMarkers*>(mini), static_cast<MapMarkers*>(world)})
        for (MapMarkers::Kind kind :
             {MapMarkers::kMonster, MapMarkers::kSameCampMonster, MapMarkers::kOtherCampMonster})
            markers->SetOption(kind, true);
    struct Case {
        uint8_t faction;
        MapMarkers::Kind kind;
    };
    for (const Case c : {Case{1, MapMarkers::kSameCampMonster}, Case{2, MapMarkers::kMonster},
                         Case{0, MapMarkers::kOtherCampMonster}}) {
        SCOPED_TRACE(static_cast<int>(c.faction));
        monster->faction = c.faction;
        // The monster gets a marker of each kind, so the handler has to choose among markers that
        // all exist.
        mini->AddMonsterMarker(monster);
        mini->AddSameCampMonsterMarker(monster);
        mini->AddOtherCampMonsterMarker(monster);
        world->AddMonsterMarker(monster);
        world->AddSameCampMonsterMarker(monster);
        world->AddOtherCampMonsterMarker(monster);
        // Gives 2, 3 and 1 for the three rows, so an x left over from another row cannot pass.
        const float x = 1.0f + c.faction;
        Feed(peer::WalkEndMessage(kMonsterId, 0, x, 4.0f, 0.0f));
        for (MapMarkers* markers : {static_cast<MapMarkers*>(mini), static_cast<MapMarkers*>(world)}) {
            for (MapMarkers::Kind kind :
                 {MapMarkers::kMonster, MapMarkers::kSameCampMonster, MapMarkers::kOtherCampMonster}) {
                const MapMarkers::Marker* marker = markers->FindMarker(kind, kMonsterId);
                ASSERT_NE(marker, nullptr);
                EXPECT_EQ(marker->shown, kind == c.kind) << kind;
                // The position is checked for the chosen kind alone; for the others it is enough
                // that they are hidden.
                if (kind == c.kind) {
                    EXPECT_EQ(marker->x, x);
                }
            }
        }
        // Removing the markers makes the next row begin with new ones, not with one already shown.
        mini->RemoveMonsterMarker(monster);
        mini->RemoveSameCampMonsterMarker(monster);
        mini->RemoveOtherCampMonsterMarker(monster);
        world->RemoveMonsterMarker(monster);
        world->RemoveSameCampMonsterMarker(monster);
        world->RemoveOtherCampMonsterMarker(monster);
    }

    // A monster id that is not in the scene moves nothing and fails nothing.
    mini->AddMonsterMarker(monster);
    // The id next to the monster's belongs to nobody. The message is still taken, and the
    // monster's newly added marker stays hidden because no walk end has reached it.
    EXPECT_EQ(Feed(peer::WalkEndMessage(kMonsterId + 1, 0, 9.0f, 9.0f, 0.0f)), 1);
    EXPECT_FALSE(mini->FindMarker(MapMarkers::kMonster, kMonsterId)->shown);
}

}  // namespace
