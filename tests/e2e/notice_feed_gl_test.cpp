// The notice feed where a player reads it: in the local world's crowd about the entry (the smith,
// the Trader, the wolf king and their neighbours), no name or title over a head lies under it.
#include <gtest/gtest.h>

#include <string>

#include "app/main_module.h"
#include "e2e/client_fixture.h"
#include "peer/object_messages.h"
#include "peer/peer_settings.h"
#include "state/scene_registry.h"
#include "ui/gui_element.h"
#include "ui/gui_rect.h"
#include "world/game_object.h"

namespace {

class NoticeFeedTest : public e2e::ClientFixture {};

bool Overlap(const UI::GUIRect& a, const UI::GUIRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_F(NoticeFeedTest, TheFeedCoversNoLabelOfTheCrowdAboutTheEntry) {
    peer::PeerSettings settings = PeerDefaults();
    std::string error;
    ASSERT_TRUE(peer::ApplyWorldPreset("full", &settings, &error)) << error;
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    ASSERT_TRUE(WaitUntil("the Trader in view", [] { return Object(peer::kScenarioPlayerId) != nullptr; }));
    Frames(30);
    const UI::IGUIElement* feed = Element("PersonalMessageWin");
    ASSERT_NE(feed, nullptr);
    int labels = 0;
    for (const CGameObject* object : GetMainModule().registry.Objects()) {
        if (!object->active) continue;
        const float x = object->screenPosition[0];
        const float y = object->screenPosition[1];
        // A name over the label point, and a guild or title line under it.
        const UI::GUIRect label{y - 20.0f, y + 20.0f, x - 70.0f, x + 70.0f};
        EXPECT_FALSE(Overlap(label, feed->GetAbsoluteRect()))
            << object->GetName() << " at " << x << ", " << y;
        ++labels;
    }
    EXPECT_GE(labels, 5) << "the crowd stands about the player";
}

}  // namespace
