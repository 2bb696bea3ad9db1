#include "world/world_events.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "state/scene_registry.h"
#include "world/game_object.h"

namespace {

// A stand-in for a window: it listens from when it is made until it is deleted.
struct Listener {
    Listener(WorldEventHub& hub, std::vector<std::string>& heard, std::string name)
        : told(hub.Subscribe<CastChanged>([&heard, name](const CastChanged&) { heard.push_back(name); })) {}
    Subscription told;
};

TEST(WorldEventHubTest, ListenersAreCalledInTheOrderTheySubscribedAndOnlyForTheirKind) {
    WorldEventHub hub;
    std::vector<std::string> heard;
    Listener first(hub, heard, "first");
    Listener second(hub, heard, "second");
    Subscription actives =
        hub.Subscribe<ActivesCleared>([&](const ActivesCleared&) { heard.push_back("actives"); });
    Listener third(hub, heard, "third");

    hub.Raise(CastChanged{});
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "third"}));
    heard.clear();
    hub.Raise(ActivesCleared{});
    EXPECT_EQ(heard, std::vector<std::string>{"actives"});
    EXPECT_FALSE(hub.Heard<PartyCleared>());
}

TEST(WorldEventHubTest, AListenerThatGoesIsNotCalledAgainAndTheOthersKeepTheirOrder) {
    WorldEventHub hub;
    std::vector<std::string> heard;
    auto first = std::make_unique<Listener>(hub, heard, "first");
    Listener second(hub, heard, "second");
    first.reset();
    hub.Raise(CastChanged{});
    EXPECT_EQ(heard, std::vector<std::string>{"second"});

    // A moved subscription still listens once; resetting it stops it.
    Subscription moved = std::move(second.told);
    heard.clear();
    hub.Raise(CastChanged{});
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
    moved.Reset();
    EXPECT_FALSE(hub.Heard<CastChanged>());
}

// A window deleted while the notification runs, by a listener before it or by its own call, is
// not called after it went; one made during the call hears the next notification first.
TEST(WorldEventHubTest, ListenersMadeOrDeletedDuringANotificationTakeEffectAfterIt) {
    WorldEventHub hub;
    std::vector<std::string> heard;
    std::unique_ptr<Listener> later;
    std::unique_ptr<Listener> made;
    std::unique_ptr<Subscription> self = std::make_unique<Subscription>();
    Subscription deleter = hub.Subscribe<CastChanged>([&](const CastChanged& cast) {
        heard.push_back("deleter");
        if (cast.shown) {
            later.reset();
            made = std::make_unique<Listener>(hub, heard, "made");
        }
    });
    *self = hub.Subscribe<CastChanged>([&](const CastChanged&) {
        heard.push_back("self");
        // The closure's captures stay valid for the rest of its call.
        self.reset();
        heard.push_back("self after");
    });
    later = std::make_unique<Listener>(hub, heard, "later");

    hub.Raise(CastChanged{.shown = true});
    EXPECT_EQ(heard, (std::vector<std::string>{"deleter", "self", "self after"}));
    heard.clear();
    hub.Raise(CastChanged{.shown = false});
    EXPECT_EQ(heard, (std::vector<std::string>{"deleter", "made"}));
}

// A listener raising another notification while one runs: the inner one reaches everyone first.
TEST(WorldEventHubTest, ANotificationRaisedFromAListenerIsDeliveredWhole) {
    WorldEventHub hub;
    std::vector<std::string> heard;
    Subscription outer = hub.Subscribe<CastChanged>([&](const CastChanged& cast) {
        heard.push_back(cast.shown ? "outer shown" : "outer hidden");
        if (cast.shown) hub.Raise(CastChanged{.shown = false});
    });
    Subscription inner = hub.Subscribe<CastChanged>(
        [&](const CastChanged& cast) { heard.push_back(cast.shown ? "inner shown" : "inner hidden"); });
    hub.Raise(CastChanged{.shown = true});
    EXPECT_EQ(heard,
              (std::vector<std::string>{"outer shown", "outer hidden", "inner hidden", "inner shown"}));
}

// A window opened while another is told that an object left (a dialogue the removal opens) is
// told of the next removal, not of the one under way: it was made after that object went.
TEST(WorldEventHubTest, AListenerMadeDuringARemovalHearsOnlyTheNextOne) {
    SceneRegistry registry;
    for (int32_t id : {5001, 5002}) {
        auto* npc = new CGameObject();
        npc->kind = OBJECT_NPC;
        npc->SetID(id);
        registry.AddNPC(npc);
    }
    const ObjectRef second = ObjectRef::Of(registry.FindNPCById(5002));
    std::vector<ObjectRef> madeHeard;
    Subscription made;
    bool opened = false;
    const Subscription opener = WorldEvents().Subscribe<ObjectRemoved>([&](const ObjectRemoved&) {
        if (!std::exchange(opened, true))
            made = WorldEvents().Subscribe<ObjectRemoved>(
                [&](const ObjectRemoved& gone) { madeHeard.push_back(gone.removed); });
    });

    ASSERT_EQ(registry.RemoveNPC(5001), 1);
    EXPECT_TRUE(madeHeard.empty());
    ASSERT_EQ(registry.RemoveNPC(5002), 1);
    EXPECT_EQ(madeHeard, std::vector<ObjectRef>{second});
    made.Reset();
    registry.ReleaseAll();
}

}  // namespace
