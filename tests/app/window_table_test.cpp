/*
 * Holds the window table against lists written out by hand, then tests how an event travels along
 * an offer order and how the game's windows are made and released. NamesOf, Phase and Flagged
 * reduce rows to names, so a failed comparison prints readable lists. The event test brings its
 * own small windows and rows, while the last test works on the real table. Windows are single
 * instances per class that outlast a test, so both of these tests destroy what they made before
 * they end.
 */
#include "app/window_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/gui_event.h"
#include "windows/services/game_window_base.h"

namespace {

using Names = std::vector<std::string>;

// Keeps the sequence of the order it is given, so comparing the result checks the ranks and not
// just which windows are listed.
Names NamesOf(const WindowOrder& order) {
    Names names;
    for (const WindowRow* row : order) names.push_back(row->name);
    return names;
}

// Rows come out in table order. The position of a row among those of its phase is therefore part
// of what the test fixes: moving a row within its phase fails the comparison even if its ranks
// stay the same.
Names Phase(WindowPhase phase) {
    Names names;
    for (const WindowRow& row : WindowTable())
        if (row.phase == phase) names.push_back(row.name);
    return names;
}

// The pointer to member picks which yes-or-no field of the ranks to filter by, so one helper
// serves both settings flags. The names follow the table, since a flag has no position of its own.
Names Flagged(bool WindowRanks::*flag) {
    Names names;
    for (const WindowRow& row : WindowTable())
        if (row.ranks.*flag) names.push_back(row.name);
    return names;
}

// The game screen's orders as the game's design lists them, written out here apart from the
// table so that a slip in one does not hide in the other.
TEST(WindowTableTest, EachListKeepsTheGameScreensOrder) {
    // Adding, renaming or moving a window in the table means changing the matching list here as
    // well.
    EXPECT_EQ(Phase(WindowPhase::ProgramStart), Names({"UIHelper"}));
    EXPECT_EQ(Phase(WindowPhase::LoginStage),
              Names({"CSuspendWin", "HotKey", "MessageBoxUI", "CLoginModuleManager"}));
    EXPECT_EQ(Phase(WindowPhase::LoginModule), Names({"QuestInfoUI", "QuestViewUI"}));
    EXPECT_EQ(Phase(WindowPhase::Loading), Names({"CAutoSeekWayUI"}));
    EXPECT_EQ(Phase(WindowPhase::GameBeforeReady), Names({"ItemBagsUI",      "TradeUI",
                                                          "ItemViewUI",      "NewSkillUI",
                                                          "AutoFightUI",     "NewGodSkillUI",
                                                          "CStatusUI",       "CRelationUI",
                                                          "CPrentice",       "CTeamUI",
                                                          "CMinMap",         "SystemBar",
                                                          "TargetInfo",      "CSkillViewWindowUI",
                                                          "CPersonalInfoUI", "HandUI",
                                                          "PickupDropsUI",   "NPCTalkUI",
                                                          "NPCTradeUI",      "CChatUI",
                                                          "CChatBubbleUI",   "CConsortiaUI",
                                                          "CMall",           "CDialUI",
                                                          "CounterUI",       "StorageUI",
                                                          "CNpcFun",         "StallSellUI",
                                                          "StallBuyUI",      "StallCounterUI",
                                                          "ItemCounterUI",   "CPlayerStates",
                                                          "CSystemSetupUI",  "EquipForgeUI",
                                                          "CGodwardMap",     "CLevelExp"}));
    EXPECT_EQ(Phase(WindowPhase::GameAfterReady),
              Names({"CretitExchangeUI", "CIntoneUI", "CWorldMapSetUI", "ReviveUI", "DesignateUI",
                     "CRepQueUI", "CSpecialMsgUI"}));

    const Names offers = {"HotKey",           "CNpcFun",        "StallSellUI",        "StallBuyUI",
                          "CRelationUI",      "DesignateUI",    "CSkillViewWindowUI", "CSuspendWin",
                          "EquipForgeUI",     "StorageUI",      "NewSkillUI",         "AutoFightUI",
                          "NewGodSkillUI",    "NPCTradeUI",     "NPCTalkUI",          "TradeUI",
                          "CretitExchangeUI", "CSpecialMsgUI",  "CConsortiaUI",       "CDialUI",
                          "CMinMap",          "CWorldMapSetUI", "CGodwardMap",        "QuestInfoUI",
                          "QuestViewUI",      "ItemBagsUI",     "CStatusUI",          "CChatUI"};
    // The chat last: it hears its edit line's keys that come while no edit has the focus.
    EXPECT_EQ(NamesOf(OrderBy(&WindowRanks::offer)), offers);
    // The status frame last: a press on it targets the player instead of walking.
    const Names stopping = {"HotKey",      "CRelationUI",    "DesignateUI", "CConsortiaUI",
                            "CMinMap",     "CWorldMapSetUI", "CGodwardMap", "QuestInfoUI",
                            "QuestViewUI", "ItemBagsUI",     "CStatusUI"};
    // Collected along the offer order, not the table, so the result must be the offers list with
    // the windows that let events pass taken out: 11 of the 28 remain. HotKey comes first in both,
    // while CRelationUI moves from fifth to second because the three windows between them do not
    // stop an event.
    Names stops;
    for (const WindowRow* row : OrderBy(&WindowRanks::offer))
        if (row->ranks.stops) stops.push_back(row->name);
    EXPECT_EQ(stops, stopping);

    // From here on each order is short, because a window appears only in the lists it has a
    // position in. CDialUI, for one, is the single window stepped before the pump and is absent
    // from the step list below.
    EXPECT_EQ(NamesOf(OrderBy(&WindowRanks::stepBeforePump)), Names({"CDialUI"}));
    EXPECT_EQ(NamesOf(OrderBy(&WindowRanks::coolDowns)),
              Names({"NewGodSkillUI", "NewSkillUI", "ItemBagsUI", "AutoFightUI"}));
    EXPECT_EQ(NamesOf(OrderBy(&WindowRanks::step)),
              Names({"CChatUI", "CChatBubbleUI", "CTeamUI", "CIntoneUI", "CSystemSetupUI", "ReviveUI",
                     "CRepQueUI", "MessageBoxUI"}));
    EXPECT_EQ(NamesOf(OrderBy(&WindowRanks::frame)),
              Names({"CPlayerStates", "CMinMap", "CStatusUI", "TargetInfo", "ItemBagsUI", "CGodwardMap",
                     "TradeUI"}));
    EXPECT_EQ(Flagged(&WindowRanks::readsSettings), Names({"NewSkillUI", "CWorldMapSetUI"}));
    EXPECT_EQ(Flagged(&WindowRanks::savesSettings),
              Names({"NewSkillUI", "AutoFightUI", "CWorldMapSetUI", "CSpecialMsgUI"}));
    // Covers all the windows of the two game phases, and from the earlier phases CSuspendWin,
    // CAutoSeekWayUI and CLoginModuleManager. The sequence is not that of making, nor its reverse:
    // CLevelExp, last of its phase to be listed, goes first, and CPrentice goes last.
    EXPECT_EQ(NamesOf(OrderBy(&WindowRanks::release)), Names({"CLevelExp",
                                                              "CPlayerStates",
                                                              "CDialUI",
                                                              "CConsortiaUI",
                                                              "CMall",
                                                              "StorageUI",
                                                              "CNpcFun",
                                                              "ItemBagsUI",
                                                              "TradeUI",
                                                              "ItemViewUI",
                                                              "NewSkillUI",
                                                              "NewGodSkillUI",
                                                              "CChatBubbleUI",
                                                              "CChatUI",
                                                              "CStatusUI",
                                                              "CRelationUI",
                                                              "CTeamUI",
                                                              "CMinMap",
                                                              "CGodwardMap",
                                                              "CSystemSetupUI",
                                                              "CSuspendWin",
                                                              "SystemBar",
                                                              "TargetInfo",
                                                              "CSkillViewWindowUI",
                                                              "CAutoSeekWayUI",
                                                              "CPersonalInfoUI",
                                                              "HandUI",
                                                              "PickupDropsUI",
                                                              "NPCTalkUI",
                                                              "NPCTradeUI",
                                                              "CLoginModuleManager",
                                                              "CounterUI",
                                                              "StallSellUI",
                                                              "StallBuyUI",
                                                              "StallCounterUI",
                                                              "ItemCounterUI",
                                                              "EquipForgeUI",
                                                              "CretitExchangeUI",
                                                              "CIntoneUI",
                                                              "CWorldMapSetUI",
                                                              "ReviveUI",
                                                              "DesignateUI",
                                                              "AutoFightUI",
                                                              "CRepQueUI",
                                                              "CSpecialMsgUI",
                                                              "CPrentice"}));
}

// Positions in each list must run 1, 2, 3 without a gap or a repeat. Ranks 1, 2, 2 fail at the
// third entry, where 3 is expected, and ranks 1, 3 fail at the second. A listed rank of 0 would
// fail at the first entry, so 0 cannot serve as a position.
TEST(WindowTableTest, EveryListedPositionIsTakenOnce) {
    // Each rank field is checked by itself, as a window may hold a different position in every
    // list. A new rank field has to be added here to be covered.
    for (uint8_t WindowRanks::*rank : {&WindowRanks::offer, &WindowRanks::stepBeforePump, &WindowRanks::step,
                                       &WindowRanks::coolDowns, &WindowRanks::frame, &WindowRanks::release}) {
        const WindowOrder order = OrderBy(rank);
        for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i]->ranks.*rank, i + 1) << order[i]->name;
    }
}

// A window that answers every event with what the test says and counts what it saw; the
// second one takes mouse and key events too.
template <int N>
class Listener : public GameWindowOf<Listener<N>> {
public:
    bool OnEvent(UI::GUIEvent*) override {
        // Counted before the answer is given, so the number shows the events that arrived, whether
        // handled or not.
        ++seen;
        return handles;
    }
    int seen = 0;
    bool handles = false;

private:
    // The constructor is private, so the base class needs friendship to create the single
    // instance.
    friend class GameWindowOf<Listener<N>>;
    Listener() {
        // The base class depends on the template parameter, so its method is found only through
        // this->.
        if (N == 1) this->TakeInput();
    }
};

// Builds a table row for one Listener. Each N is a class of its own with its own instance, so
// three rows stand for three separate windows. The row gets the class's slot, not a window, and so
// can be built before the window exists. No maker is given because the test calls GetInstance
// itself, and the ranks not named keep their defaults.
template <int N>
WindowRow ListenerRow(uint8_t offer, bool stops) {
    return WindowRow{"listener", WindowPhase::GameBeforeReady,  Listener<N>::Slot(),
                     nullptr,    &Listener<N>::DestroyInstance, WindowRanks{.offer = offer, .stops = stops}};
}

TEST(WindowTableTest, AHandledEventGoesNoFurtherOnlyPastAWindowThatStops) {
    const WindowRow rows[] = {ListenerRow<0>(1, false), ListenerRow<1>(2, true), ListenerRow<2>(3, true)};
    // The order holds pointers to the rows, so the array has to live as long as the offer is used.
    const WindowOffer offer({&rows[0], &rows[1], &rows[2]});
    Listener<0>* first = Listener<0>::GetInstance();
    Listener<2>* last = Listener<2>::GetInstance();
    UI::GUIEvent event;

    // The middle window was never made: the offer passes it by.
    first->handles = true;
    // The first window's yes does not end the walk, since its row has stops off. The last window
    // then sees the event and declines, and the result is false: an answer from a window that does
    // not stop is not reported to the caller.
    EXPECT_FALSE(offer.Offer(&event)) << "the first window handles it but does not stop";
    EXPECT_EQ(last->seen, 1);

    // Made after the offer was built, yet the next event reaches it: the offer looks for the
    // instance at the time of each event and keeps no list of the windows that existed earlier.
    Listener<1>* middle = Listener<1>::GetInstance();
    middle->handles = true;
    EXPECT_TRUE(offer.Offer(&event));
    EXPECT_EQ(middle->seen, 1);
    EXPECT_EQ(last->seen, 1) << "the middle window stopped it";

    // Stopping takes both the row's flag and a yes from the window. With the flag still on but the
    // answer no, the event goes on to the last window, whose count rises from 1 to 2.
    middle->handles = false;
    EXPECT_FALSE(offer.Offer(&event));
    EXPECT_EQ(first->seen, 3);
    EXPECT_EQ(last->seen, 2);

    // A mouse event reaches only the window that takes input.
    UI::GUIEvent move;
    // The type decides who is asked. The earlier event, with its type left at the default, went to
    // every window that existed; this one adds only to the middle window's count, from 2 to 3.
    move.type = UI::GUIEventMouse;
    EXPECT_FALSE(offer.Offer(&move));
    EXPECT_EQ(first->seen, 3);
    EXPECT_EQ(middle->seen, 3);
    EXPECT_EQ(last->seen, 2);
    // The checks above are EXPECTs, which do not leave the test on failure, so this loop still
    // runs and no instance is left for a later test.
    for (const WindowRow& row : rows) row.destroy();
}

TEST(WindowTableTest, TheGameScreensWindowsAreMadeAtItsEntryAndGoneAfterItsRelease) {
    // Only the two game phases are made, in the order the game screen uses; the program start,
    // login and loading windows are deliberately absent.
    MakeWindows(WindowPhase::GameBeforeReady);
    MakeWindows(WindowPhase::GameAfterReady);
    for (const WindowRow& row : WindowTable()) {
        const bool game =
            row.phase == WindowPhase::GameBeforeReady || row.phase == WindowPhase::GameAfterReady;
        // A row may have no slot to look into, and then nothing can be said about whether its
        // window was made.
        if (row.instance) {
            // Checks both directions: a game window must exist, and a window of another phase must
            // not. It therefore also fails if making one window creates one from another phase, or
            // if an earlier test left one behind.
            EXPECT_EQ(row.Window() != nullptr, game) << row.name;
        }
    }
    ReleaseWindows();
    // Rows without a slot are included this time, as Window() is expected to give null for them
    // too.
    for (const WindowRow& row : WindowTable()) EXPECT_EQ(row.Window(), nullptr) << row.name;
}

}  // namespace
