// The world's others as a player meets them: the monster and the NPC the server announces on the
// scene entry appear, a ground click walks the avatar with every reported step passing the
// server's checks, a click on the NPC near by talks to it, the monster walks its patrol to where
// the server said, and a leave takes it away.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/main_module.h"
#include "core/scene_registry.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "peer/login_sequence.h"
#include "peer/walk_messages.h"
#include "peer/walk_sequence.h"
#include "support/temp_dir.h"
#include "world/game_object.h"
#include "world/player.h"

namespace {

using e2e::Bytes;
using e2e::OfTypes;
using e2e::Put32;
using e2e::Request;

constexpr uint16_t kTalkNpc = 10057;
constexpr uint16_t kWalkStep = 10159;
// Long enough for an object to fade in completely (36 steps of 40 ms).
constexpr int kFadeInFrames = 120;
// The reported state of a step taken while the player still walks.
constexpr int32_t kWalking = 2;

class WorldObjectsTest : public e2e::ClientFixture {
protected:
    // Map 1 with a monster and an NPC of its configuration, the player's steps checked on the
    // map's own walk grid. The monster leaves when the player talks to the NPC, so that the test
    // decides when it leaves.
    peer::PeerSettings Settings() const {
        peer::PeerSettings settings = PeerDefaults();
        settings.mapIndex = 1;
        settings.monsterName = "wolf";
        settings.npcName = "npc_smith";
        settings.walkMapFile = (testsupport::ContentDir() / "Map/Sparta.hmp").string();
        settings.monsterLeave = peer::MonsterLeave::kOnTalk;
        return settings;
    }
    static CGameObject* Object(uint32_t id) {
        return GetMainModule().registry.FindObjectByServerId(static_cast<int32_t>(id));
    }
    // The state the last step the server received reports; -1 before any.
    int32_t LastReportedState() const {
        const std::vector<std::string> steps = OfTypes(Records(), {kWalkStep});
        if (steps.empty()) return -1;
        unsigned port = 0, type = 0, size = 0;
        char hex[2 * 28 + 1] = {};
        if (std::sscanf(steps.back().c_str(), "%u %u %u %56s", &port, &type, &size, hex) != 4) return -1;
        uint32_t state = 0;
        for (int i = 3; i >= 0; --i) {
            unsigned byte = 0;
            std::sscanf(hex + 2 * (24 + i), "%2x", &byte);
            state = (state << 8) | byte;
        }
        return static_cast<int32_t>(state);
    }
};

float GroundDistance(const v3d::Vector3& a, float x, float z) { return std::hypot(a.x - x, a.z - z); }

TEST_F(WorldObjectsTest, MonsterAndNpcAppearThePlayerWalksAndTalksAndTheMonsterLeaves) {
    const peer::PeerSettings settings = Settings();
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    ASSERT_NE(MainPlayer, nullptr);
    ASSERT_NE(StepChecks(), nullptr) << "the peer could not read the walk map";

    // The monster walks its patrol and stands where the server's last walk end put it; the
    // step that named the player's own id moved nothing.
    const peer::Patrol patrol = peer::MonsterPatrol(peer::LoginSequence::kMonsterId, settings.x + 4,
                                                    settings.z + 4, peer::WalkSequence::PatrolLegs());
    ASSERT_TRUE(WaitUntil("the monster and the NPC, the monster standing at its patrol's end", [&] {
        CGameObject* monster = Object(peer::LoginSequence::kMonsterId);
        return monster && Object(peer::LoginSequence::kNpcId) && monster->state == STATE_STAND &&
               GroundDistance(monster->GetPosition(), patrol.endX, patrol.endZ) < 1e-3f;
    }));
    CGameObject* monster = Object(peer::LoginSequence::kMonsterId);
    CGameObject* npc = Object(peer::LoginSequence::kNpcId);
    EXPECT_EQ(monster->kind, OBJECT_MONSTER);
    EXPECT_EQ(npc->kind, OBJECT_NPC);
    EXPECT_LT(GroundDistance(MainPlayer->GetPosition(), settings.x, settings.z), 1e-3f);
    Frames(kFadeInFrames);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/world_objects.png", Capture(), 8));

    // A ground click beside the NPC: the avatar walks there, every step it reports within a
    // step's length of the one before and on open ground, the last one standing.
    const float toX = settings.x - 3, toZ = settings.z - 1;
    ClickWorld(v3d::Vector3(toX, 0, toZ));
    ASSERT_TRUE(WaitUntil("the player standing at the clicked point, its standing step received", [&] {
        return MainPlayer->state == STATE_STAND &&
               GroundDistance(MainPlayer->GetPosition(), toX, toZ) < 0.3f && LastReportedState() >= 0 &&
               LastReportedState() != kWalking;
    }));
    peer::WalkChecker* checks = StepChecks();
    EXPECT_GT(checks->Steps(), 1);
    checks->Finish();
    EXPECT_EQ(checks->Failures(), std::vector<std::string>{});

    // The NPC, now within talking distance, clicked: the talk request byte for byte.
    const v3d::Vector3 npcAt = npc->GetPosition();
    ASSERT_LT(GroundDistance(MainPlayer->GetPosition(), npcAt.x, npcAt.z), 5.0f);
    ClickWorld(v3d::Vector3(npcAt.x, npcAt.y + 1.0f, npcAt.z));
    ASSERT_TRUE(WaitUntil("the talk request", [&] { return !OfTypes(Records(), {kTalkNpc}).empty(); }));
    Bytes talk = Request(kTalkNpc, 48);
    Put32(talk, 4, peer::LoginSequence::kNpcId);
    EXPECT_EQ(OfTypes(Records(), {kTalkNpc}),
              std::vector<std::string>{peer::RequestRecorder::Line(peer::Port::kGame, GamePort(), talk)});

    // The talk takes the monster away; the NPC and the player stay.
    ASSERT_TRUE(
        WaitUntil("the monster gone", [&] { return Object(peer::LoginSequence::kMonsterId) == nullptr; }));
    EXPECT_EQ(Object(peer::LoginSequence::kNpcId), npc);
    Frames(kFadeInFrames);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/world_objects_left.png", Capture(), 8));
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
