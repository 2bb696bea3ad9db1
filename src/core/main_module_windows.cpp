/*
 * Drives the game windows through their whole life: set-up in two stages, regular updates, saving
 * of settings and deletion. The windows are reached through their singletons, so the methods share
 * no list, and a new window has to be added to each stage that concerns it. Settings must be saved
 * before DeleteWindows, because saving skips windows that no longer exist.
 */
#include "core/main_module.h"
#include "login/login_module_manager.h"
#include "windows/auto_fight_ui.h"
#include "windows/auto_seek_way_ui.h"
#include "windows/chat_bubble_ui.h"
#include "windows/chat_ui.h"
#include "windows/consortia_ui.h"
#include "windows/counter_ui.h"
#include "windows/cretit_exchange_ui.h"
#include "windows/designate_ui.h"
#include "windows/dial_ui.h"
#include "windows/equip_forge_ui.h"
#include "windows/godward_map.h"
#include "windows/hand_ui.h"
#include "windows/intone_ui.h"
#include "windows/item_bags_ui.h"
#include "windows/item_counter_ui.h"
#include "windows/item_view_ui.h"
#include "windows/level_exp.h"
#include "windows/mall.h"
#include "windows/min_map.h"
#include "windows/new_god_skill_ui.h"
#include "windows/new_skill_ui.h"
#include "windows/npc_fun.h"
#include "windows/npc_talk_ui.h"
#include "windows/npc_trade_ui.h"
#include "windows/pending_request.h"
#include "windows/personal_info_ui.h"
#include "windows/pickup_drops_ui.h"
#include "windows/player_states.h"
#include "windows/relation_ui.h"
#include "windows/rep_que_ui.h"
#include "windows/revive_ui.h"
#include "windows/skill_view_window_ui.h"
#include "windows/special_msg_ui.h"
#include "windows/stall_buy_ui.h"
#include "windows/stall_counter_ui.h"
#include "windows/stall_sell_ui.h"
#include "windows/status_ui.h"
#include "windows/storage_ui.h"
#include "windows/suspend_win.h"
#include "windows/system_bar.h"
#include "windows/system_setup_ui.h"
#include "windows/target_info.h"
#include "windows/team_ui.h"
#include "windows/trade_ui.h"
#include "windows/world_map_set_ui.h"
#include "world/player.h"

// First set-up stage. It runs in a fixed order because some later calls work on windows
// initialised above them, such as the target and status windows. The main player may still be null
// here, and it is passed on to the status and relation windows as it is.
void CMainModule::InitWindowsBeforeReady() {
    ItemBagsUI::GetInstance()->Init();
    TradeUI::GetInstance()->Init();
    ItemViewUI::GetInstance()->Init();
    NewSkillUI::GetInstance()->Init();
    AutoFightUI::GetInstance()->Init();
    // The stored configuration is applied on top of a window that has already been initialised, so
    // this stays below Init.
    AutoFightUI::GetInstance()->LoadConfig();
    // Without a main player the window starts with god index 0.
    NewGodSkillUI::GetInstance()->Init(MainPlayer ? MainPlayer->godIndex : 0);
    CStatusUI::GetInstance()->Init();
    CRelationUI::GetInstance()->Init();
    CTeamUI::GetInstance()->Init();
    CMinMap::GetInstance()->Init();
    SystemBar::GetInstance()->Init();
    TargetInfo::GetInstance()->Init();
    CSkillViewWindowUI::GetInstance()->Init();
    CPersonalInfoUI::GetInstance()->Init();
    HandUI::GetInstance()->Init();
    PickupDropsUI::GetInstance()->Init();
    NPCTalkUI::GetInstance()->Init();
    NPCTradeUI::GetInstance()->Init();
    // The target window starts out with no target; the call needs the Init made further up.
    TargetInfo::GetInstance()->SetTarget(nullptr);
    CStatusUI::GetInstance()->Setup(MainPlayer);
    CChatUI::GetInstance()->Init();
    CConsortiaUI::GetInstance()->Init();
    CMall::GetInstance()->Init();
    CDialUI::GetInstance()->Init();
    CRelationUI::GetInstance()->SetPlayer(MainPlayer);
    CounterUI::GetInstance()->Init();
    StorageUI::GetInstance()->Init();
    CNpcFun::GetInstance()->Init();
    StallSellUI::GetInstance()->Init();
    StallBuyUI::GetInstance()->Init();
    StallCounterUI::GetInstance()->Init();
    ItemCounterUI::GetInstance()->Init();
    CPlayerStates::GetInstance()->Init();
    CSystemSetupUI::GetInstance()->Init();
    // Only shown here, not initialised: CLoadingModule::Enter has already called this window's
    // Init, so the loading module has to be entered before this stage.
    CAutoSeekWayUI::GetInstance()->SetVisible(true);
    EquipForgeUI::GetInstance()->Init();
    CGodwardMap::GetInstance()->Init();
    CLevelExp::GetInstance()->Init();
    // The experience bar gets its first values from the player, current and needed; with no player
    // it keeps what its Init gave it.
    if (MainPlayer) {
        CLevelExp::GetInstance()->SetExp(static_cast<uint32_t>(MainPlayer->experience),
                                         static_cast<uint32_t>(MainPlayer->nextExperience));
    }
}

// Second set-up stage, relying on the first: the skill window whose configuration is loaded here
// was initialised in InitWindowsBeforeReady.
void CMainModule::InitWindowsAfterReady() {
    CretitExchangeUI::GetInstance()->Init();
    CIntoneUI::GetInstance()->Init();
    CWorldMapSetUI::GetInstance()->Load();
    ReviveUI::GetInstance()->Load();
    DesignateUI::GetInstance()->Init(MainPlayer);
    CRepQueUI::GetInstance()->Init();
    CSpecialMsgUI::GetInstance()->Init();
    NewSkillUI::GetInstance()->LoadConfig();
    // Comes after the Load of the same window above, so the settings find it already loaded.
    CWorldMapSetUI::GetInstance()->LoadSettings();
}

// Refreshes these six windows without any condition, so they must have been through
// InitWindowsBeforeReady.
void CMainModule::UpdateWindowsPerFrame() {
    CPlayerStates::GetInstance()->Update();
    CMinMap::GetInstance()->Update();
    CStatusUI::GetInstance()->Update();
    TargetInfo::GetInstance()->Update();
    ItemBagsUI::GetInstance()->Update();
    CGodwardMap::GetInstance()->Update();
}

void CMainModule::UpdateDial() {
    // A dial that is not running costs only this test.
    if (CDialUI::GetInstance()->IsRunning()) CDialUI::GetInstance()->Update();
}

// Steps the chat, team and casting windows, then the ones that act only while something is in
// progress, and finally the waiting invitations.
void CMainModule::UpdateWindowsPerTick() {
    CChatUI::GetInstance()->Update();
    CChatBubbleUI::GetInstance()->Update();
    CTeamUI::GetInstance()->UpdateMembers();
    CIntoneUI::GetInstance()->Update();
    // The exit sequence is advanced only once it has been started; the revive window below follows
    // the same pattern.
    if (CSystemSetupUI::GetInstance()->IsExitRunning()) CSystemSetupUI::GetInstance()->UpdateExit();
    if (ReviveUI::GetInstance()->IsRunning()) ReviveUI::GetInstance()->Update();
    CRepQueUI::GetInstance()->Update();
    // The queue is null between a Release and the next Enter, hence the test.
    if (pendingRequests) UpdatePendingRequests(*pendingRequests);
}

// Advances the cool-down icons of four windows. The god skill window has a single icon, the others
// a collection each, walked by reference so that the change lands in the window's own icon and not
// in a copy.
void CMainModule::UpdateCoolDowns() {
    NewGodSkillUI::GetInstance()->coolDown.Update();
    for (CoolDownIcon& icon : NewSkillUI::GetInstance()->coolDowns) icon.Update();
    for (CoolDownIcon& icon : ItemBagsUI::GetInstance()->coolDowns) icon.Update();
    for (CoolDownIcon& icon : AutoFightUI::GetInstance()->coolDowns) icon.Update();
}

void CMainModule::SaveWindowSettings() {
    // Only windows the game made have settings of a player to keep: a client that never
    // entered the game saves nothing.
    if (NewSkillUI::HasInstance()) NewSkillUI::GetInstance()->SaveConfig();
    // HasInstance is asked first so that GetInstance is reached only for a window that already
    // exists; the same holds for the two below.
    if (AutoFightUI::HasInstance()) AutoFightUI::GetInstance()->SaveConfig();
    if (CWorldMapSetUI::HasInstance()) CWorldMapSetUI::GetInstance()->SaveConfig();
    if (CSpecialMsgUI::HasInstance()) CSpecialMsgUI::GetInstance()->SaveConfig();
}

// Deletes the windows one by one, after which pointers to them kept elsewhere are no longer valid.
// The login manager's objects go in the same pass.
void CMainModule::DeleteWindows() {
    CLevelExp::DestroyInstance();
    CPlayerStates::DestroyInstance();
    CDialUI::DestroyInstance();
    CConsortiaUI::DestroyInstance();
    CMall::DestroyInstance();
    StorageUI::DestroyInstance();
    CNpcFun::DestroyInstance();
    ItemBagsUI::DestroyInstance();
    TradeUI::DestroyInstance();
    ItemViewUI::DestroyInstance();
    NewSkillUI::DestroyInstance();
    NewGodSkillUI::DestroyInstance();
    // The chat log has to be closed while the chat window still exists, so this precedes its
    // DestroyInstance two lines further down.
    if (CChatUI::HasInstance()) CChatUI::GetInstance()->CloseLogAtGameEnd();
    CChatBubbleUI::Release();
    CChatUI::DestroyInstance();
    CStatusUI::DestroyInstance();
    CRelationUI::DestroyInstance();
    CTeamUI::DestroyInstance();
    CMinMap::DestroyInstance();
    CGodwardMap::DestroyInstance();
    CSystemSetupUI::DestroyInstance();
    CSuspendWin::DestroyInstance();
    SystemBar::DestroyInstance();
    TargetInfo::DestroyInstance();
    CSkillViewWindowUI::Release();
    CAutoSeekWayUI::DestroyInstance();
    CPersonalInfoUI::DestroyInstance();
    HandUI::DestroyInstance();
    PickupDropsUI::DestroyInstance();
    NPCTalkUI::DestroyInstance();
    NPCTradeUI::DestroyInstance();
    CLoginModuleManager::DestroyAll();
    CounterUI::DestroyInstance();
    StallSellUI::DestroyInstance();
    StallBuyUI::DestroyInstance();
    StallCounterUI::DestroyInstance();
    ItemCounterUI::DestroyInstance();
    EquipForgeUI::DestroyInstance();
    CretitExchangeUI::DestroyInstance();
    CIntoneUI::DestroyInstance();
    CWorldMapSetUI::DestroyInstance();
    ReviveUI::DestroyInstance();
    DesignateUI::DestroyInstance();
    AutoFightUI::DestroyInstance();
    CRepQueUI::DestroyInstance();
    CSpecialMsgUI::DestroyInstance();
}
