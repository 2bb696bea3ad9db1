// The ends of a game as a player meets them, against the peer's full world, by clicks and keys
// only. A relog: the player fights the wolf, opens the bags and the Trader's stall and starts a
// trade with him, quits and comes back through the role page into the world, which shows nothing
// of the first game. A quit called off after a coach trip and a question that came during its
// countdown. Invitations that come during the countdown: the one the box asks waits behind it,
// shows once the quit is called off and is answered; when the client quits instead, every one is
// refused. A server that goes away mid-fight, mid-trade, mid-map-change or while the exit
// countdown runs, or falls silent for thirty seconds mid-walk or mid-trade: the game's own framed
// box says so over the screen, a trade under way ends with the player's offer his again, the
// client keeps drawing, and leaving (its OK, or closing the window) quits at once. A live server
// that answers late, or whose answer waits unread through a long frame, is never taken for gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "app/module_switch.h"
#include "data/text_table.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "e2e/screen_points.h"
#include "login/login_module_manager.h"
#include "peer/chat_scenario.h"
#include "peer/login_sequence.h"
#include "peer/object_messages.h"
#include "peer/peer_settings.h"
#include "peer/social_messages.h"
#include "peer/team_messages.h"
#include "peer/trade_scenario.h"
#include "peer/travel_scenario.h"
#include "platform/net/wire_client.h"
#include "protocol/message_pump.h"
#include "state/main_module_state.h"
#include "state/map_names.h"
#include "state/scene_registry.h"
#include "support/golden_image.h"
#include "ui/gui_button.h"
#include "ui/gui_message_box.h"
#include "ui/gui_text.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/pickup_drops_ui.h"
#include "windows/items/stall_buy_ui.h"
#include "windows/items/trade_ui.h"
#include "windows/npc_quest/npc_talk_ui.h"
#include "windows/services/message_box_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/status/min_map.h"
#include "windows/status/target_info.h"
#include "world/game_object.h"
#include "world/player.h"

namespace {

using e2e::CentreOf;
using e2e::PartOf;
using e2e::Point;

constexpr uint32_t kWolf = peer::LoginSequence::kMonsterId;
constexpr uint32_t kTrader = peer::kScenarioPlayerId;
constexpr int32_t kPotionSlot = 0;
// Long enough for the objects about the player to fade in completely (36 steps of 40 ms).
constexpr int kFadeInFrames = 120;
constexpr const wchar_t* kDisconnectText = L"\u4e0e\u670d\u52a1\u5668\u65ad\u5f00\u8fde\u63a5";

// The picture without a margin of `cut` pixels each side: a frame's rounded corners let what
// lies behind show through.
testsupport::Image Inside(const testsupport::Image& whole, int cut) {
    testsupport::Image part;
    part.width = std::max(0, whole.width - 2 * cut);
    part.height = std::max(0, whole.height - 2 * cut);
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x) part.pixels.push_back(whole.At(x + cut, y + cut));
    return part;
}

// A client that ends this process in the middle of a test (as one that shuts itself down on a
// lost connection would) must not pass for a test that ran to its end.
bool g_testRunning = false;
void FailAnEarlyExit() {
    if (!g_testRunning) return;
    std::fputs("the client ended the process in the middle of the test\n", stderr);
    std::_Exit(1);
}

class SessionEndTest : public e2e::ClientFixture {
public:
    void SetUp() override {
        static const bool guarded = std::atexit(FailAnEarlyExit) == 0;
        ASSERT_TRUE(guarded);
        g_testRunning = true;
    }
    void TearDown() override {
        e2e::ClientFixture::TearDown();
        g_testRunning = false;
    }

    // The full world with one listed role, of a profession the sample swords suit.
    peer::PeerSettings World() const {
        peer::PeerSettings settings = TheFullWorld();
        settings.roles = peer::SampleRoles(1);
        settings.roles.at(0).profession = 1;
        return settings;
    }
    // Into the world, until the wolf and the Trader stand in view and the bags are filled.
    void Enter() {
        ASSERT_TRUE(WaitUntil("the wolf, the Trader and the filled bags", [] {
            return Object(kWolf) != nullptr && Object(kTrader) != nullptr && MainPlayer != nullptr &&
                   BagItem(kPotionSlot) != nullptr;
        }));
        Frames(kFadeInFrames);
    }

    // Two clicks on the wolf: the first targets it, the second attacks; returns once the server
    // has answered a few attacks.
    void FightTheWolf() {
        CGameObject* wolf = Object(kWolf);
        ASSERT_TRUE(WaitUntil("the wolf standing", [&] { return wolf->state == STATE_STAND; }));
        const int attacksBefore = Fight()->Attacks();
        ClickObject(wolf);
        ASSERT_EQ(MainPlayer->GetTarget(), wolf);
        ClickObject(wolf);
        ASSERT_TRUE(WaitUntil("the fight under way",
                              [&] { return Fight()->Attacks() > attacksBefore && wolf->hp < wolf->maxHp; }));
    }
    // A click on the Trader (which opens his stall too) and his menu's trade, then the potions
    // dragged in from the bags and mirrored by him.
    void TradeWithTheTrader() {
        CGameObject* trader = Object(kTrader);
        ClickObject(trader);
        ASSERT_TRUE(WaitUntil("the Trader selected", [&] {
            return MainPlayer->GetTarget() == trader && Shown(ById(TargetInfo::kWindowId));
        }));
        Click(ById(TargetInfo::kPortrait));
        Click(ById(TargetInfo::kMenuTrade));
        ASSERT_TRUE(WaitUntil("the trade open", [&] { return TradeUI::Find()->IsShown(); }));
        const int offersBefore = TradePlay()->Offers();
        if (!ItemBagsUI::Find()->IsShown()) Press(SDLK_b);
        ASSERT_TRUE(ItemBagsUI::Find()->IsShown());
        const Point potions = CentreOf(ById(ItemBagsUI::kFirstBagSlot + kPotionSlot));
        const Point slot = CentreOf(TradeUI::Find()->GetOwnSlot(0));
        Drag(potions.x, potions.y, slot.x, slot.y);
        ASSERT_TRUE(WaitUntil("the Trader's mirrored offer", [&] {
            return TradePlay()->Offers() == offersBefore + 1 && Shown(ById(TradeUI::kFirstPartnerSlot));
        }));
    }
    // A ground click some way off: the player walks there.
    void WalkOff() {
        const v3d::Vector3 at = MainPlayer->GetPosition();
        ClickWorld(v3d::Vector3(at.x + 6.0f, 0.0f, at.z + 6.0f));
        ASSERT_TRUE(WaitUntil("the player walking", [] { return MainPlayer->state == STATE_MOVE; }));
    }
    // Closing the window in the game: the exit countdown's box counts down.
    void StartTheExitCountdown() {
        CloseWindow();
        ASSERT_TRUE(WaitUntil("the countdown under way", [] {
            const MessageBoxUI* box = MessageBoxUI::Find();
            return box->IsShown() && box->code == MSGBOX_EXIT_GAME &&
                   box->GetMainText()->text.rfind(L"19", 0) == 0;
        }));
    }
    // The first scene entry is answered with a move to map 0: returns while it loads.
    void WaitForTheMapChange() {
        ASSERT_TRUE(WaitUntil("the map change", [] { return g_nCurModuleID == MODULE_LOADING; }));
    }

protected:
    // Frames of `frameMs` each until `ms` of the game's time have passed, as a machine that draws
    // that few frames a second plays.
    void PlayFor(int ms, int frameMs) {
        for (int played = 0; played < ms && !HasFatalFailure() && !Quit(); played += frameMs) {
            PassTime(static_cast<uint32_t>(frameMs) - kFrameMs);
            Frame();
        }
    }
    // The quit a press posts ends the client's loop in the frame after the press.
    bool QuitsAtOnce() {
        Frame();
        return Quit();
    }
    // What the first game may have left behind: every window it opened and the target.
    struct Leftovers {
        bool target, targetWindow, bags, trade, stall, loot, box;
        bool operator==(const Leftovers&) const = default;
    };
    static Leftovers Now() {
        return {MainPlayer->GetTarget() != nullptr, Shown(ById(TargetInfo::kWindowId)),
                ItemBagsUI::Find()->IsShown(),      TradeUI::Find()->IsShown(),
                StallBuyUI::Find()->IsShown(),      PickupDropsUI::Find()->IsShown(),
                MessageBoxUI::Find()->IsShown()};
    }
};

// The player fights, opens the bags and trades, quits by closing the window and its countdown's
// OK, starts again and enters through the role page: no target, no window of the first game,
// and the screen as the first entry showed it, the Trader's stall open again.
TEST_F(SessionEndTest, ARelogEntersAFreshWorld) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(World()));
    ASSERT_NO_FATAL_FAILURE(Enter());
    const Leftovers fresh{};
    EXPECT_EQ(Now(), fresh);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/relog_entered.png", Capture(), 8));

    ASSERT_NO_FATAL_FAILURE(FightTheWolf());
    Press(SDLK_b);
    ASSERT_NO_FATAL_FAILURE(TradeWithTheTrader());
    // The click on the Trader opened his stall as well.
    const Leftovers played{true, true, true, true, true, false, false};
    ASSERT_EQ(Now(), played);

    AllowQuit();
    CloseWindow();
    MessageBoxUI* countdown = MessageBoxUI::Find();
    ASSERT_TRUE(countdown->IsShown());
    Click(countdown->GetBox()->GetOKButton());
    ASSERT_TRUE(QuitsAtOnce());

    ASSERT_NO_FATAL_FAILURE(RestartIntoTheWorld());
    ASSERT_NO_FATAL_FAILURE(Enter());
    EXPECT_EQ(Now(), fresh);
    EXPECT_EQ(Object(kWolf)->hp, Object(kWolf)->maxHp);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/relog_entered.png", Capture(), 8));
    EXPECT_TRUE(boxes.boxes.empty());
}

// The player chooses the guard's coach and closes the window before it leaves: the countdown
// rides along in sight to the other town; a refused guild founding that arrives then is told in
// the feed and waits behind the countdown's box; its Cancel still calls the quit off, the refusal
// shows then, and the game goes on past the twenty seconds.
TEST_F(SessionEndTest, TheExitCountdownStaysInSightAndCancellableThroughACoachTripAndAQuestion) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(World()));
    ASSERT_NO_FATAL_FAILURE(Enter());
    const int32_t town = g_nMapIndex;
    ClickObject(Object(peer::TravelScenario::kGuardId));
    ASSERT_TRUE(WaitUntil("the guard's talk", [] {
        return NPCTalkUI::Find()->IsShown() && NPCTalkUI::Find()->GetOptions().size() == 1;
    }));
    // The coach's answer waits for the next frame, which takes the closed window first.
    Click(ById(NPCTalkUI::kFirstLine));
    CloseWindow();
    MessageBoxUI* box = MessageBoxUI::Find();
    auto countdownHeld = [box] { return box->IsShown() && box->code == MSGBOX_EXIT_GAME; };
    ASSERT_TRUE(countdownHeld());
    ASSERT_EQ(g_nMapIndex, town) << "the coach leaves while the countdown runs";
    // The loading screen hides the whole interface for its last frame; the box itself stays.
    bool heldAllTheWay = true;
    ASSERT_TRUE(WaitUntil("the other town", [&] {
        heldAllTheWay = heldAllTheWay && countdownHeld();
        return g_nCurModuleID == MODULE_MAIN && g_nMapIndex != town &&
               Object(peer::TravelScenario::kGuardId) != nullptr;
    }));
    EXPECT_TRUE(heldAllTheWay);
    EXPECT_TRUE(Shown(box->GetBox()->GetCancelButton()));

    const std::wstring refusal = TextTable::Instance()->GetMessage("HadConsortia1");
    auto feedTells = [&] {
        std::wstring feed;
        for (const std::wstring& line : CSpecialMsgUI::Find()->GetLines()) feed += line;
        return feed.find(refusal) != std::wstring::npos;
    };
    ASSERT_FALSE(feedTells());
    PushMessage(peer::ConsortiaCreateResponse({MainPlayer->GetID(), "Hero", 10, 0}, "Guild", "", 3));
    ASSERT_TRUE(WaitUntil("the refusal told", feedTells));
    ASSERT_TRUE(countdownHeld());
    ASSERT_TRUE(Shown(box->GetBox()->GetCancelButton()));

    Click(box->GetBox()->GetCancelButton());
    ASSERT_TRUE(WaitUntil("the refusal's box", [box] {
        return box->IsShown() && box->code == MSGBOX_GUILD_NOTICE &&
               box->GetMainText()->text == TextTable::Instance()->GetMessage("HadConsortia");
    }));
    Click(box->GetBox()->GetOKButton());
    EXPECT_FALSE(box->IsShown());
    Frames(21 * 1000 / kFrameMs);
    EXPECT_FALSE(Quit());
    EXPECT_TRUE(boxes.boxes.empty());
}

// The Trader invites the player to be his apprentice while the quit counts down: the countdown
// keeps the box, the invitation waits behind it and shows once the player calls the quit off, and
// its OK reaches the peer. Quitting again, he invites once more and asks the player into a team
// (an invitation that waits for the request button): the countdown's OK quits, and the peer hears
// both refused, as their Cancel would refuse them.
TEST_F(SessionEndTest, InvitationsDuringTheCountdownWaitForItAndAreRefusedWhenTheClientQuits) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(World()));
    ASSERT_NO_FATAL_FAILURE(Enter());
    const std::string name = MainPlayer->GetName();
    MessageBoxUI* box = MessageBoxUI::Find();
    auto countdownHeld = [box] {
        return box->IsShown() && box->code == MSGBOX_EXIT_GAME && Shown(box->GetBox()->GetCancelButton());
    };

    ASSERT_NO_FATAL_FAILURE(StartTheExitCountdown());
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::ChatScenario::TraderInvitesApprentice(name)));
    // A few interface steps after the invitation's arrival.
    Frames(5);
    ASSERT_TRUE(countdownHeld());
    Click(box->GetBox()->GetCancelButton());
    ASSERT_TRUE(WaitUntil("the invitation shown",
                          [box] { return box->IsShown() && box->code == MSGBOX_PRENTICE_INVITATION; }));
    Click(box->GetBox()->GetOKButton());
    ASSERT_TRUE(WaitUntil("the invitation taken", [&] { return Chat()->PrenticeRequests() == 1; }));

    ASSERT_NO_FATAL_FAILURE(StartTheExitCountdown());
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::ChatScenario::TraderInvitesApprentice(name)));
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::TeamInvitation(static_cast<int32_t>(kTrader), "Trader", name)));
    ASSERT_TRUE(WaitUntil("the team invitation waiting for the request button",
                          [] { return !GetMainModuleState().pendingRequests->empty(); }));
    Frames(5);
    ASSERT_TRUE(countdownHeld());
    AllowQuit();
    Click(box->GetBox()->GetOKButton());
    ASSERT_TRUE(WaitUntil("the client quit", [&] { return Quit(); }));

    constexpr uint16_t kPrentice = 10196;
    constexpr uint16_t kTeamRefuse = 10112;
    auto answer = [&](uint32_t operation) {
        e2e::Bytes m = e2e::Request(kPrentice, 72);
        e2e::Put32(m, 4, operation);
        e2e::Put(m, 8, "Trader");
        e2e::Put(m, 40, name);
        return GameLine(m);
    };
    e2e::Bytes refusal = e2e::Request(kTeamRefuse, 136);
    e2e::Put32(refusal, 4, kTrader);
    e2e::Put(refusal, 8, "Trader");
    e2e::Put(refusal, 72, name);
    EXPECT_EQ(e2e::OfTypes(Records(), {kPrentice, kTeamRefuse}),
              (std::vector<std::string>{answer(6), answer(7), GameLine(refusal)}));
    EXPECT_EQ(Chat()->Faults(), std::vector<std::string>{});
}

// A live server is never taken for gone: each ping answered ten seconds late, on a machine that
// draws a frame a second, for a minute and a half; then a frame of 45 seconds (a map loading, a
// slow build) through which the answer waits unread in the socket. The game goes on.
TEST_F(SessionEndTest, ALiveServersLateOrUnreadAnswersAreNoLoss) {
    peer::PeerSettings settings = World();
    settings.latePings = true;
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    ASSERT_NO_FATAL_FAILURE(Enter());
    CMinMap* map = CMinMap::Find();
    PlayFor(90'000, 1000);
    EXPECT_GE(map->GetPingTime(), peer::kLatePingMs);
    ASSERT_TRUE(WaitUntil("a ping awaiting its answer", [&] { return map->IsPingOutstanding(); }));
    PassTime(45'000);
    Frames(10);
    EXPECT_EQ(g_nCurModuleID, MODULE_MAIN);
    EXPECT_EQ(g_pNetClient->GetState(), INetClient::kStateConnected);
    // The answer was read at the long frame's end.
    EXPECT_GE(map->GetPingTime(), 45'000);
    EXPECT_TRUE(boxes.boxes.empty());
}

// Where the server goes away, and how the player then leaves.
struct DropCase {
    const char* name;
    // Plays up to the moment of the drop.
    std::function<void(SessionEndTest&)> before;
    bool leaveByClosing;  // else by the box's OK
    // The server keeps the connection but answers nothing more, instead of ending it.
    bool silent = false;
};

class ServerDropTest : public SessionEndTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(ServerDropTest, TheGamesOwnBoxSaysSoAndLeavingQuitsAtOnce) {
    peer::PeerSettings settings = World();
    const bool mapChange = std::string(GetParam().name) == "map_change";
    if (mapChange) settings.sceneChanges = {0};
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    if (!mapChange) {
        ASSERT_NO_FATAL_FAILURE(Enter());
    }
    ASSERT_NO_FATAL_FAILURE(GetParam().before(*this));
    const int32_t money = MainPlayer->money;
    // The bags may not have arrived yet when the first map still loads.
    const ItemRecord* potion = BagItem(kPotionSlot);
    const int32_t potions = potion != nullptr ? potion->count : 0;

    if (GetParam().silent) {
        ASSERT_NO_FATAL_FAILURE(ServerFallsSilent());
        // The world goes on as it stood for the silence limit (played at ten frames a second); the
        // next ping's wait, which starts within a ping period, then runs out.
        PlayFor(static_cast<int>(WireClient::kSilenceLimitMs) - 100, 100);
        ASSERT_EQ(g_nCurModuleID, MODULE_MAIN);
        ASSERT_EQ(g_pNetClient->GetState(), INetClient::kStateConnected);
    } else {
        ASSERT_NO_FATAL_FAILURE(ServerHangsUp());
    }
    MessageBoxUI* box = MessageBoxUI::Find();
    ASSERT_TRUE(WaitUntil("the disconnect box", [&] {
        return g_nCurModuleID == MODULE_DISCONNECT && box != nullptr && box->IsShown();
    }));
    EXPECT_EQ(box->GetMainText()->text, kDisconnectText);
    EXPECT_TRUE(Shown(box->GetBox()->GetOKButton()));
    EXPECT_FALSE(Shown(box->GetBox()->GetCancelButton()));
    // The client goes on drawing: the box is a picture of the game's own, framed.
    Frames(10);
    EXPECT_TRUE(box->IsShown());
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/disconnect_box.png",
                                           Inside(PartOf(Capture(), {box->GetBox()}), 2), 8));
    EXPECT_TRUE(boxes.boxes.empty()) << "no box of the system's own, which would stop the game's drawing";
    // Nothing the player held is lost: a trade under way ended here, its offer back in the bags.
    EXPECT_FALSE(TradeUI::Find()->IsShown());
    EXPECT_FALSE(MainPlayer->trade.HasPartner());
    if (potion != nullptr) {
        EXPECT_EQ(BagItem(kPotionSlot), potion);
        EXPECT_EQ(potion->state, 0);
        EXPECT_EQ(potion->count, potions);
    }
    EXPECT_EQ(MainPlayer->money, money);

    AllowQuit();
    if (GetParam().leaveByClosing)
        CloseWindow();
    else
        Click(box->GetBox()->GetOKButton());
    EXPECT_TRUE(QuitsAtOnce());
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ServerDropTest,
    ::testing::Values(DropCase{"fight", [](SessionEndTest& t) { t.FightTheWolf(); }, false},
                      DropCase{"trade", [](SessionEndTest& t) { t.TradeWithTheTrader(); }, true},
                      DropCase{"map_change", [](SessionEndTest& t) { t.WaitForTheMapChange(); }, false},
                      DropCase{"exit_countdown", [](SessionEndTest& t) { t.StartTheExitCountdown(); }, false},
                      DropCase{"silent_walk", [](SessionEndTest& t) { t.WalkOff(); }, false, true},
                      DropCase{"silent_trade", [](SessionEndTest& t) { t.TradeWithTheTrader(); }, false,
                               true}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

}  // namespace
