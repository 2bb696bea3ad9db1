// A hit's number over the wolf, as the player sees it: drawn just after the hit, and again a
// second later, risen by one pixel for every 40 ms step in between.
#include <gtest/gtest.h>

#include <cmath>

#include "app/main_module.h"
#include "e2e/client_fixture.h"
#include "peer/login_sequence.h"
#include "peer/walk_sequence.h"
#include "state/scene_registry.h"
#include "support/golden_image.h"
#include "support/temp_dir.h"
#include "world/game_object.h"

namespace {

// Long enough for an object to fade in completely (36 steps of 40 ms).
constexpr int kFadeInFrames = 120;

class DamageNumberTest : public e2e::ClientFixture {
protected:
    peer::PeerSettings Settings() const {
        peer::PeerSettings settings = PeerDefaults();
        settings.mapIndex = 1;
        settings.monsterName = "wolf";
        settings.walkMapFile = (testsupport::ContentDir() / "Map/Sparta.hmp").string();
        return settings;
    }
    static CGameObject* Wolf() { return Object(peer::LoginSequence::kMonsterId); }
};

TEST_F(DamageNumberTest, AHitsNumberRisesOverTheWolf) {
    const peer::PeerSettings settings = Settings();
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    const peer::Patrol patrol = peer::MonsterPatrol(peer::LoginSequence::kMonsterId, settings.x + 4,
                                                    settings.z + 4, peer::WalkSequence::PatrolLegs());
    ASSERT_TRUE(WaitUntil("the wolf standing at its patrol's end", [&] {
        CGameObject* wolf = Wolf();
        return wolf && wolf->state == STATE_STAND &&
               std::hypot(wolf->GetPosition().x - patrol.endX, wolf->GetPosition().z - patrol.endZ) < 1e-3f;
    }));
    Frames(kFadeInFrames);
    CGameObject* wolf = Wolf();
    ASSERT_NE(wolf, nullptr);

    // As the attack answer shows a hit of 120.
    const int32_t slot = wolf->AddDamageNumber(120);
    wolf->ShowDamageNumber(slot);
    wolf->damageStyles[slot] = CGameObject::kDamageNormal;
    Frame();
    const int32_t ticksEarly = wolf->damageTicks[slot];
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/damage_number_early.png", Capture(), 8));
    Frames(59);  // a second of client time
    const int32_t ticksLate = wolf->damageTicks[slot];
    EXPECT_GT(ticksEarly - ticksLate, 20);
    EXPECT_GT(ticksLate, 0);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/damage_number_late.png", Capture(), 8));
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
