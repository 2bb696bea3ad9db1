// The skills as a player meets them, the peer telling the fight's skills with two levels of one
// kind, the god skill and the class's tree, and answering learning requests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/main_module.h"
#include "core/scene_registry.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "peer/login_sequence.h"
#include "peer/object_messages.h"
#include "peer/request_recorder.h"
#include "peer/skill_scenario.h"
#include "peer/walk_sequence.h"
#include "world/game_object.h"
#include "world/player.h"
#include "world/player_skills.h"

namespace {

using e2e::Bytes;
using e2e::OfTypes;
using e2e::Put32;
using e2e::Request;
using peer::SkillScenario;

float GroundDistance(const v3d::Vector3& a, float x, float z) { return std::hypot(a.x - x, a.z - z); }

CGameObject* Object(uint32_t id) { return GetMainModule().FindObjectByServerId(static_cast<int32_t>(id)); }

class SkillsTest : public e2e::ClientFixture {
protected:
    // The wolf, standing where its patrol ends, targeted by a click on it.
    CGameObject* TargetTheWolf() {
        const peer::Patrol patrol = peer::MonsterPatrol(peer::LoginSequence::kMonsterId, 4, 4,
                                                        peer::WalkSequence::PatrolLegs());
        if (!WaitUntil("the wolf standing at its patrol's end", [&] {
                CGameObject* wolf = Object(peer::LoginSequence::kMonsterId);
                return wolf && wolf->state == STATE_STAND &&
                       GroundDistance(wolf->GetPosition(), patrol.endX, patrol.endZ) < 1e-3f;
            }))
            return nullptr;
        CGameObject* wolf = Object(peer::LoginSequence::kMonsterId);
        const v3d::Vector3 at = wolf->GetPosition();
        ClickWorld(v3d::Vector3(at.x, at.y + 1.0f, at.z));
        return MainPlayer->GetTarget() == wolf ? wolf : nullptr;
    }
};

TEST_F(SkillsTest, TheSkillsArriveAndTheFoesStandAround) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorldWithSkills());
    for (const peer::AutoFightFoePlace& foe : peer::kAutoFightFoes) {
        CGameObject* monster = Object(foe.id);
        ASSERT_NE(monster, nullptr);
        EXPECT_LT(GroundDistance(monster->GetPosition(), foe.dx, foe.dz), 1e-3f);
    }
    for (const peer::ActiveSkill& skill : SkillScenario::ActiveSkills())
        EXPECT_EQ(LearntSkills().count(skill.skillId), 1u) << skill.skillId;
    ASSERT_NE(TargetTheWolf(), nullptr);
}

}  // namespace
