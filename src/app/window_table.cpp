/*
 * Drives the game windows from one table: a row says how a window is made and destroyed, which
 * phase makes it, and where it stands in several ordered lists. Making, destroying by phase and
 * the settings functions walk the table as written; offers, steps, cool-downs, frames and the
 * release walk lists sorted by one rank, built once on first use. Rows keep the address of a
 * window's instance slot rather than the window itself, so the lists stay valid while windows come
 * and go, and the drives skip a slot that reads null.
 */
#include "app/window_table.h"

#include <algorithm>

#include "login/login_module_manager.h"
#include "state/scene_registry.h"
#include "ui/gui_event.h"
#include "windows/items/counter_ui.h"
#include "windows/items/cretit_exchange_ui.h"
#include "windows/items/dial_ui.h"
#include "windows/items/equip_forge_ui.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/item_counter_ui.h"
#include "windows/items/item_view_ui.h"
#include "windows/items/mall.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/items/pickup_drops_ui.h"
#include "windows/items/stall_buy_ui.h"
#include "windows/items/stall_counter_ui.h"
#include "windows/items/stall_sell_ui.h"
#include "windows/items/storage_ui.h"
#include "windows/items/trade_ui.h"
#include "windows/npc_quest/npc_fun.h"
#include "windows/npc_quest/npc_talk_ui.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "windows/npc_quest/quest_view_ui.h"
#include "windows/services/hand_ui.h"
#include "windows/services/message_box_ui.h"
#include "windows/services/suspend_win.h"
#include "windows/services/ui_helper.h"
#include "windows/services/window_offer.h"
#include "windows/skills/auto_fight_ui.h"
#include "windows/skills/new_god_skill_ui.h"
#include "windows/skills/new_skill_ui.h"
#include "windows/skills/skill_view_window_ui.h"
#include "windows/social/chat_bubble_ui.h"
#include "windows/social/chat_ui.h"
#include "windows/social/consortia_ui.h"
#include "windows/social/prentice.h"
#include "windows/social/relation_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/social/team_ui.h"
#include "windows/status/auto_seek_way_ui.h"
#include "windows/status/designate_ui.h"
#include "windows/status/godward_map.h"
#include "windows/status/hot_key.h"
#include "windows/status/intone_ui.h"
#include "windows/status/level_exp.h"
#include "windows/status/min_map.h"
#include "windows/status/personal_info_ui.h"
#include "windows/status/player_states.h"
#include "windows/status/rep_que_ui.h"
#include "windows/status/revive_ui.h"
#include "windows/status/status_ui.h"
#include "windows/status/system_bar.h"
#include "windows/status/system_setup_ui.h"
#include "windows/status/target_info.h"
#include "windows/status/world_map_set_ui.h"
#include "world/player.h"

namespace {

using enum WindowPhase;

// The windows offer events to each other (a bag item dropped elsewhere) through this.
struct WindowOffererNaming {
    // Only the function's address is handed over during static initialisation; the table and the
    // offer list are built later, on first use, so this does not depend on their order of
    // construction.
    WindowOffererNaming() { SetWindowOfferer(&OfferToWindows); }
} g_windowOffererNaming;

template <class Window>
void MakeWindow() {
    // The default set-up, for windows whose Init takes no arguments. A window that needs another
    // call or data of the main player passes its own function to Row.
    Window::GetInstance()->Init();
}

template <class Window>
WindowRow Row(const char* name, WindowPhase phase, WindowRanks ranks, void (*make)() = &MakeWindow<Window>) {
    // Slot() is taken while the window may not exist yet; whoever reads through it later sees the
    // window of that moment.
    return WindowRow{name, phase, Window::Slot(), make, &Window::DestroyInstance, ranks};
}

// The steps a window's entry takes beyond its layout: what it is given of the main player.
void MakeAutoFight() {
    AutoFightUI* window = AutoFightUI::GetInstance();
    window->Init();
    // Loaded here because this window's row has savesSettings but not readsSettings, so
    // LoadWindowSettings passes it by.
    window->LoadSettings();
}

// Without a main player the bar is set up for god index 0.
void MakeGodSkillBar() { NewGodSkillUI::GetInstance()->Init(MainPlayer ? MainPlayer->godIndex : 0); }

void MakeStatusBars() {
    CStatusUI* window = CStatusUI::GetInstance();
    window->Init();
    window->Setup(MainPlayer);
}

void MakeRelations() {
    CRelationUI* window = CRelationUI::GetInstance();
    window->Init();
    window->SetPlayer(MainPlayer);
}

void MakeTargetInfo() {
    TargetInfo* window = TargetInfo::GetInstance();
    window->Load();
    window->SetTarget(nullptr);
}

// The master/apprentice page is bound with the relation window and ready from then on.
void MakePrentice() {
    CPrentice* page = CPrentice::GetInstance();
    page->Init();
    page->SetReady(true);
}

void MakeLevelExp() {
    CLevelExp* window = CLevelExp::GetInstance();
    window->Init();
    // With no main player the window keeps the state Init gave it.
    if (MainPlayer)
        window->SetExp(static_cast<uint32_t>(MainPlayer->experience),
                       static_cast<uint32_t>(MainPlayer->nextExperience));
}

void MakeSystemBar() { SystemBar::GetInstance()->Load(); }

void MakeTitles() { DesignateUI::GetInstance()->Init(MainPlayer); }

const std::vector<WindowRow>& Rows() {
    // Built on the first call and never changed after that: the sorted lists keep pointers to
    // these rows, and adding a row later could move them all. The order written here is also the
    // order of making within a phase, so a window that relies on another's set-up must stand below
    // it, as the chat bubbles stand below the chat window.
    static const std::vector<WindowRow> rows = {
        Row<UIHelper>("UIHelper", ProgramStart, {}),

        Row<CSuspendWin>("CSuspendWin", LoginStage, {.offer = 8, .release = 21}),
        Row<HotKey>("HotKey", LoginStage, {.offer = 1, .stops = true}),
        // Last of the step: the questions waiting behind a pin that let go this step follow.
        Row<MessageBoxUI>("MessageBoxUI", LoginStage, {.step = 8}),
        // The login stage's pages and their manager; the hot keys and the box go with them.
        WindowRow{"CLoginModuleManager",
                  LoginStage,
                  nullptr,
                  nullptr,
                  &CLoginModuleManager::DestroyAll,
                  {.release = 31}},

        Row<QuestInfoUI>("QuestInfoUI", LoginModule, {.offer = 24, .stops = true}),
        Row<QuestViewUI>("QuestViewUI", LoginModule, {.offer = 25, .stops = true}),

        Row<CAutoSeekWayUI>("CAutoSeekWayUI", Loading, {.release = 25}),

        Row<ItemBagsUI>("ItemBagsUI", GameBeforeReady,
                        {.offer = 26, .stops = true, .coolDowns = 3, .frame = 5, .release = 8}),
        Row<TradeUI>("TradeUI", GameBeforeReady, {.offer = 16, .frame = 7, .release = 9}),
        Row<ItemViewUI>("ItemViewUI", GameBeforeReady, {.release = 10}),
        Row<NewSkillUI>(
            "NewSkillUI", GameBeforeReady,
            {.offer = 11, .coolDowns = 2, .release = 11, .readsSettings = true, .savesSettings = true}),
        Row<AutoFightUI>("AutoFightUI", GameBeforeReady,
                         {.offer = 12, .coolDowns = 4, .release = 43, .savesSettings = true}, &MakeAutoFight),
        Row<NewGodSkillUI>("NewGodSkillUI", GameBeforeReady, {.offer = 13, .coolDowns = 1, .release = 12},
                           &MakeGodSkillBar),
        Row<CStatusUI>("CStatusUI", GameBeforeReady, {.offer = 27, .stops = true, .frame = 3, .release = 15},
                       &MakeStatusBars),
        Row<CRelationUI>("CRelationUI", GameBeforeReady, {.offer = 5, .stops = true, .release = 16},
                         &MakeRelations),
        Row<CPrentice>("CPrentice", GameBeforeReady, {.release = 46}, &MakePrentice),
        Row<CTeamUI>("CTeamUI", GameBeforeReady, {.step = 3, .release = 17}),
        Row<CMinMap>("CMinMap", GameBeforeReady, {.offer = 21, .stops = true, .frame = 2, .release = 18}),
        Row<SystemBar>("SystemBar", GameBeforeReady, {.release = 22}, &MakeSystemBar),
        Row<TargetInfo>("TargetInfo", GameBeforeReady, {.frame = 4, .release = 23}, &MakeTargetInfo),
        Row<CSkillViewWindowUI>("CSkillViewWindowUI", GameBeforeReady, {.offer = 7, .release = 24}),
        Row<CPersonalInfoUI>("CPersonalInfoUI", GameBeforeReady, {.release = 26}),
        Row<HandUI>("HandUI", GameBeforeReady, {.release = 27}),
        Row<PickupDropsUI>("PickupDropsUI", GameBeforeReady, {.release = 28}),
        Row<NPCTalkUI>("NPCTalkUI", GameBeforeReady, {.offer = 15, .release = 29}),
        Row<NPCTradeUI>("NPCTradeUI", GameBeforeReady, {.offer = 14, .release = 30}),
        Row<CChatUI>("CChatUI", GameBeforeReady, {.offer = 28, .step = 1, .release = 14}),
        // The chat window's set-up readies the bubbles' staging.
        Row<CChatBubbleUI>("CChatBubbleUI", GameBeforeReady, {.step = 2, .release = 13}),
        Row<CConsortiaUI>("CConsortiaUI", GameBeforeReady, {.offer = 19, .stops = true, .release = 4}),
        Row<CMall>("CMall", GameBeforeReady, {.release = 5}),
        Row<CDialUI>("CDialUI", GameBeforeReady, {.offer = 20, .stepBeforePump = 1, .release = 3}),
        Row<CounterUI>("CounterUI", GameBeforeReady, {.release = 32}),
        Row<StorageUI>("StorageUI", GameBeforeReady, {.offer = 10, .release = 6}),
        Row<CNpcFun>("CNpcFun", GameBeforeReady, {.offer = 2, .release = 7}),
        Row<StallSellUI>("StallSellUI", GameBeforeReady, {.offer = 3, .release = 33}),
        Row<StallBuyUI>("StallBuyUI", GameBeforeReady, {.offer = 4, .release = 34}),
        Row<StallCounterUI>("StallCounterUI", GameBeforeReady, {.release = 35}),
        Row<ItemCounterUI>("ItemCounterUI", GameBeforeReady, {.release = 36}),
        Row<CPlayerStates>("CPlayerStates", GameBeforeReady, {.frame = 1, .release = 2}),
        Row<CSystemSetupUI>("CSystemSetupUI", GameBeforeReady, {.step = 5, .release = 20},
                            [] { CSystemSetupUI::GetInstance()->Load(); }),
        Row<EquipForgeUI>("EquipForgeUI", GameBeforeReady, {.offer = 9, .release = 37}),
        Row<CGodwardMap>("CGodwardMap", GameBeforeReady,
                         {.offer = 23, .stops = true, .frame = 6, .release = 19}),
        Row<CLevelExp>("CLevelExp", GameBeforeReady, {.release = 1}, &MakeLevelExp),

        Row<CretitExchangeUI>("CretitExchangeUI", GameAfterReady, {.offer = 17, .release = 38}),
        Row<CIntoneUI>("CIntoneUI", GameAfterReady, {.step = 4, .release = 39}),
        Row<CWorldMapSetUI>(
            "CWorldMapSetUI", GameAfterReady,
            {.offer = 22, .stops = true, .release = 40, .readsSettings = true, .savesSettings = true}),
        Row<ReviveUI>("ReviveUI", GameAfterReady, {.step = 6, .release = 41}),
        Row<DesignateUI>("DesignateUI", GameAfterReady, {.offer = 6, .stops = true, .release = 42},
                         &MakeTitles),
        Row<CRepQueUI>("CRepQueUI", GameAfterReady, {.step = 7, .release = 44}),
        Row<CSpecialMsgUI>("CSpecialMsgUI", GameAfterReady,
                           {.offer = 18, .release = 45, .savesSettings = true}),
    };
    return rows;
}

// A drive over the made windows of an order that are not inert.
template <class Step>
void Drive(const WindowOrder& order, Step step) {
    // The slot is read afresh at each row, so a window made earlier in the same pass is already
    // driven when its turn comes.
    for (const WindowRow* row : order)
        if (GameWindowBase* window = row->Window(); window && !window->IsInert()) step(*window);
}

}  // namespace

std::span<const WindowRow> WindowTable() { return Rows(); }

void MakeWindows(WindowPhase phase) {
    // A row may have no make function: CLoginModuleManager is listed only so that the release can
    // destroy it in its place.
    for (const WindowRow& row : Rows())
        if (row.phase == phase && row.make) row.make();
}

void DestroyWindows(WindowPhase phase) {
    // destroy is called without looking at the slot, so each row needs a destroy function, and
    // that function must cope with a window that was never made.
    for (const WindowRow& row : Rows())
        if (row.phase == phase) row.destroy();
}

// Takes the rank as a pointer to member, so one function builds every list. For coolDowns the
// table gives ItemBagsUI 3, NewSkillUI 2, AutoFightUI 4 and NewGodSkillUI 1; the rows with 0 drop
// out, and the result is NewGodSkillUI, NewSkillUI, ItemBagsUI, AutoFightUI.
WindowOrder OrderBy(uint8_t WindowRanks::*rank) {
    WindowOrder order;
    for (const WindowRow& row : Rows())
        if (row.ranks.*rank != 0) order.push_back(&row);
    // Stable, so rows that share a rank stay in table order.
    std::stable_sort(order.begin(), order.end(), [rank](const WindowRow* a, const WindowRow* b) {
        return a->ranks.*rank < b->ranks.*rank;
    });
    return order;
}

WindowOffer::WindowOffer(const WindowOrder& order) {
    // This tests whether the row has a slot, not whether the window exists: windows not made yet
    // must get an entry, since the list is built only once.
    for (const WindowRow* row : order)
        if (row->instance) entries_.push_back(Entry{row->instance, row->ranks.stops});
}

bool WindowOffer::Offer(UI::GUIEvent* event) const {
    // GUI notices also reach windows that take no input. A null event is no notice, so it goes
    // only to windows that take input.
    const bool notice = event && event->type == UI::GUIEventGUI;
    for (const Entry& entry : entries_) {
        // Read at each entry because the handler of an earlier window may have made or destroyed
        // this one.
        GameWindowBase* window = *entry.instance;
        if (!window || !(notice || window->TakesInput())) continue;
        // OnEvent is called before the stop mark is looked at, so its answer counts only for
        // windows that stop. HotKey, at 1, ends the walk when it handles an event; CNpcFun, at 2,
        // may handle one and StallSellUI, at 3, is still offered it.
        if (window->OnEvent(event) && entry.stops) return true;
    }
    return false;
}

bool OfferToWindows(UI::GUIEvent* event) {
    static const WindowOffer offer(OrderBy(&WindowRanks::offer));
    return offer.Offer(event);
}

void StepWindowsBeforePump() {
    // Uses the same UpdatePerStep call as the drive after the pump, so a window ranked in both
    // lists would be stepped twice per interface step. CDialUI is the one ranked here, and it has
    // no step rank.
    static const WindowOrder order = OrderBy(&WindowRanks::stepBeforePump);
    Drive(order, [](GameWindowBase& window) { window.UpdatePerStep(); });
}

void StepWindowsAfterPump() {
    // The order runs from CChatUI at 1 to MessageBoxUI at 8; a new window that must precede the
    // message box needs a lower rank than it.
    static const WindowOrder order = OrderBy(&WindowRanks::step);
    Drive(order, [](GameWindowBase& window) { window.UpdatePerStep(); });
}

void UpdateWindowCoolDowns() {
    static const WindowOrder order = OrderBy(&WindowRanks::coolDowns);
    Drive(order, [](GameWindowBase& window) { window.UpdateCoolDowns(); });
}

void UpdateWindowsPerFrame() {
    static const WindowOrder order = OrderBy(&WindowRanks::frame);
    Drive(order, [](GameWindowBase& window) { window.UpdatePerFrame(); });
}

void LoadWindowSettings() {
    // Inert windows are included here and when saving, unlike in the drives: being inert does not
    // keep a window from its settings.
    for (const WindowRow& row : Rows())
        if (GameWindowBase* window = row.Window(); window && row.ranks.readsSettings) window->LoadSettings();
}

// Must run before ReleaseWindows, which destroys all the windows marked savesSettings.
void SaveWindowSettings() {
    // Only windows the game made hold a player's settings: a client that never entered the game
    // saves nothing.
    for (const WindowRow& row : Rows())
        if (GameWindowBase* window = row.Window(); window && row.ranks.savesSettings) window->SaveSettings();
}

void ReleaseWindows() {
    // Ranks run from CLevelExp at 1 to CPrentice at 46. Rows with release 0 are left alone here:
    // UIHelper and the two quest windows belong to other phases, and HotKey and MessageBoxUI go
    // with CLoginModuleManager at 31.
    static const WindowOrder order = OrderBy(&WindowRanks::release);
    for (const WindowRow* row : order) row->destroy();
}
