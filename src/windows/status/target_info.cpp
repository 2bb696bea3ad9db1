/*
 * Shows the main player's selected object and runs its pop-up menu. Update takes the player's
 * current target, copies changed health, death and level into fields and sets refresh_; RedrawBar
 * then writes bar and level from those fields and clears the flag. The target is held as an
 * ObjectRef and resolved again when needed, so it can turn null between two calls. Clicks use the
 * player's target directly and pass first through the handler registered with Before. Following
 * keeps its own ids, so it goes on when the selection changes. Until Load has provided the frame,
 * Update does nothing.
 */
#include "windows/status/target_info.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "protocol/log_print.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "ui/gui_button.h"
#include "ui/gui_element.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "windows/items/item_view_ui.h"
#include "windows/services/suspend_win.h"
#include "windows/social/chat_ui.h"
#include "windows/status/personal_info_ui.h"
#include "world/consortia_requests.h"
#include "world/player.h"
#include "world/relation_requests.h"
#include "world/target_request_senders.h"
#include "world/team_requests.h"

namespace {

// A guild member of this duty or above may invite players into the guild.
constexpr int32_t kTargetInviteDuty = 4;

const wchar_t* TargetText(const char* key) { return TextTable::Instance()->GetMessage(key); }

bool IsTargetPlayer(const CGameObject& object) { return object.kind == OBJECT_PLAYER; }

// The main player may invite into his guild: he belongs to one and his own record there ranks
// high enough.
bool MayInviteIntoGuild(const CPlayer& player) {
    if (!player.consortia) return false;
    const ConsortiaMember* own = player.FindConsortiaMember(player.GetName());
    // A missing record counts as a refusal. A duty of 4 passes, 3 does not.
    return own != nullptr && own->duty >= kTargetInviteDuty;
}

// Takes a null element or one that is no window: the cast then gives null and nothing happens.
void HideTargetCloseButton(UI::IGUIElement* element, bool disable) {
    auto* window = dynamic_cast<UI::IGUIWindow*>(element);
    UI::GUIButton* close = window ? window->GetCloseButton() : nullptr;
    if (!close) return;
    close->SetVisible(false);
    if (disable) close->SetEnable(false);
}

}  // namespace

bool TargetInfo::Load() {
    if (!LoadLayout("TargetInfo.xml", kWindowId)) return false;
    UI::IGUIElement* window = GetFrame();
    HideTargetCloseButton(window, true);
    window->SetEnable(false);
    window->SetTexture(nullptr);
    if (UI::IGUIElement* name = Require(nameText_, kNameText)) name->SetTexture(nullptr);
    if (UI::IGUIElement* second = Require(secondText_, kSecondText)) second->SetTexture(nullptr);
    if (UI::IGUIElement* level = Require(levelText_, kLevelText)) {
        // The level has a tooltip of its own, shown by the hover handler in the constructor, so it
        // has to take the mouse.
        level->SetResponseMouse(true);
        Listen(level);
    }
    Listen(Require(portrait_, kPortrait));
    for (int32_t camp = 0; camp < 2; ++camp)
        if (UI::IGUIElement* icon = Require(campIcons_[camp], kCampIcons[camp])) icon->SetVisible(false);
    // The bar shrinks its texture from the rectangle the layout gave it.
    if (UI::IGUIElement* bar = Require(hpBar_, kHpBar)) hpBarTexture_ = bar->textureRect;
    LoadMenu();
    LoadStates();
    LoadDetails();
    // A missing element does not end loading where it is found. The three loaders run through
    // first, and the result is asked for once here.
    if (IsInert()) return false;
    // Shown even with nothing selected; the next Update hides it again in that case.
    window->SetVisible(true);
    return true;
}

void TargetInfo::LoadMenu() {
    UI::IGUIElement* menu = g_pGUIManager ? g_pGUIManager->GetElementByName("PopMenu", false) : nullptr;
    popMenu_ = UI::ElementRef<UI::IGUIElement>(menu);
    if (!menu) {
        Require(popMenu_, "PopMenu");
        return;
    }
    HideTargetCloseButton(menu, false);
    menu->SetEnable(false);
    menu->SetVisible(false);
    // The buttons take the template button's size where their places are.
    const WidgetTemplate* button = InterfaceMgr::GetInstance()->GetTemplate("T_Button4");
    for (int32_t i = 0; i < kMenuButtons; ++i) {
        // The button ids are consecutive, so index 0 is 213001 and index 6 is 213007.
        // GetMenuButton relies on the same order to get back from id to index.
        menuButtons_[i] = UI::ElementRef<UI::IGUIElement>(menu->GetChildById(kMenuDetails + i, false));
        UI::IGUIElement* element = menuButtons_[i].Get();
        if (!element) {
            Require(menuButtons_[i], kMenuDetails + i);
            continue;
        }
        if (button) {
            UI::GUIRect rect = element->GetRelativeRect();
            // The top left corner stays where the layout put it and only the size is taken over:
            // with left at 10 and a template 60 wide, right becomes 70.
            rect.right = rect.left + button->rect.Width();
            rect.bottom = rect.top + button->rect.Height();
            element->SetRect(rect);
        }
        Listen(element);
    }
    // Starts disabled. PrepareMenu enables it for another player of the main player's faction.
    if (UI::IGUIElement* follow = GetMenuButton(kMenuFollow)) follow->SetEnable(false);
}

UI::IGUIElement* TargetInfo::GetMenuButton(int32_t id) const {
    const int32_t index = id - kMenuDetails;
    // Ids outside the menu give null: 213007 is index 6, the last, while 213000 and 213008 fall
    // out of range.
    return index >= 0 && index < kMenuButtons ? menuButtons_[index].Get() : nullptr;
}

CGameObject* TargetInfo::GetTarget() const { return GetMainModuleState().registry.Resolve(target_); }

void TargetInfo::OnObjectRemoved(const ObjectRef& removed) {
    // Only the reference is cleared here; hiding the window is left to the next Update.
    if (removed == target_) target_ = {};
}

void TargetInfo::SetTarget(CGameObject* object) {
    // Called on each Update, so an unchanged target must cost nothing and keep its shown states. A
    // removed target resolves to null and therefore equals "no target".
    if (object == GetTarget()) return;
    target_ = ObjectRef::Of(object);
    if (!object) return;
    // Update compares against these copies, so they start from the new target's values. The redraw
    // itself is forced by refresh_ below.
    hp_ = object->hp;
    maxHp_ = object->maxHp;
    dead_ = object->state == STATE_DEAD;
    // The new target's states are compared with nothing: a list equal to the last target's
    // must show as well.
    stateIds_.clear();
    if (UI::IGUIElement* name = nameText_.Get())
        name->SetText(platform::AnsiToWideText(object->GetName()).c_str());
    // level_ is not set here. Update compares it with the target's level before it calls
    // RedrawBar, so the redraw does not bring back the last target's number.
    if (UI::IGUIElement* level = levelText_.Get())
        level->SetText(std::to_wstring(object->GetLevel()).c_str());
    // Faction 0 shows the first icon and 1 the second; with another value both stay hidden.
    for (int32_t camp = 0; camp < 2; ++camp)
        if (UI::IGUIElement* icon = campIcons_[camp].Get()) icon->SetVisible(object->faction == camp);
    // The last target's icons go at once. StepStates then fills the slots from the new target's
    // list.
    ClearStates();
    refresh_ = true;
}

void TargetInfo::Update() {
    // Until its layout is loaded the window keeps the target it was told and shows nothing.
    if (IsInert() || !GetFrame()) return;
    // Stands before the target is looked at, so following goes on with nothing selected. The
    // counter runs only while following and is not reset by StartFollowing: with a period of 15
    // the first step comes after 1 to 15 updates. Updates caused by OtherValuesChanged count too.
    if (following_ && ++followCounter_ % kFollowPeriod == 0) FollowStep();
    CPlayer* player = MainPlayer;
    SetTarget(player ? player->GetTarget() : nullptr);
    CGameObject* target = GetTarget();
    UI::IGUIElement* window = GetFrame();
    if (UI::IGUIElement* states = stateWindow_.Get()) states->SetVisible(window->visible);
    window->SetVisible(target != nullptr);
    if (!target) return;
    // Dying at an HP that already read 0 changes the bar's text as well.
    const bool dead = target->state == STATE_DEAD;
    if (target->hp != hp_ || target->maxHp != maxHp_ || dead != dead_) {
        hp_ = target->hp;
        maxHp_ = target->maxHp;
        dead_ = dead;
        refresh_ = true;
    }
    RefreshDetails();
    StepStates(*target);
    if (target->GetLevel() != level_) {
        level_ = target->GetLevel();
        refresh_ = true;
    }
    // Must come last: SetTarget, the health check, StepStates and the level check can each set
    // refresh_, and one redraw serves them together.
    if (refresh_) RedrawBar();
}

// Works on the target already held and does not ask the player for a new one. StepStates may set
// refresh_ here; the bar is then redrawn by the next Update.
void TargetInfo::UpdateStateIcons() {
    if (CGameObject* target = GetTarget()) StepStates(*target);
    RefreshDetails();
}

float TargetInfo::HpFill(int32_t hp, int32_t maxHp) {
    if (maxHp <= 0) return 1.0f;
    // Both values are cast before dividing, since whole numbers would turn 50 / 200 into 0 instead
    // of 0.25. Health above the maximum gives 1, negative health gives 0.
    return std::clamp(static_cast<float>(hp) / static_cast<float>(maxHp), 0.0f, 1.0f);
}

std::wstring TargetInfo::HpText(int32_t hp, int32_t maxHp, bool dead) {
    // The cast cuts the fraction off: 299 of 300 reads 99%. 2 of 300 comes to 0, which the next
    // step lifts to 1% for a living target, while a dead one at 0 HP reads 0%.
    int32_t percent = static_cast<int32_t>(HpFill(hp, maxHp) * 100.0f);
    // A living target never reads as empty.
    if (percent == 0 && !dead) percent = 1;
    return std::to_wstring(percent) + L"%";
}

void TargetInfo::RedrawBar() {
    const float fill = HpFill(hp_, maxHp_);
    if (UI::IGUIElement* bar = hpBar_.Get()) {
        const UI::GUIRect place = bar->GetRelativeRect();
        UI::GUIRect texture = hpBarTexture_;
        // The bar's place keeps its full width and only the shown part of the texture shrinks: a
        // place 120 wide at 50 of 200 HP shows 120 * 0.25 = 30. Left and top come from the
        // layout's rectangle saved in Load.
        texture.right = texture.left + place.Width() * fill;
        texture.bottom = texture.top + place.Height();
        bar->SetTextureRect(texture);
        bar->SetText(HpText(hp_, maxHp_, dead_).c_str());
    }
    if (UI::IGUIElement* level = levelText_.Get()) level->SetText(std::to_wstring(level_).c_str());
    refresh_ = false;
}

void TargetInfo::HidePopupMenu() {
    if (UI::IGUIElement* menu = popMenu_.Get()) menu->SetVisible(false);
}

bool TargetInfo::IsPopupMenuShown() const {
    const UI::IGUIElement* menu = popMenu_.Get();
    return menu && menu->visible;
}

// Without a textKey the button keeps the text it had before. A button that was not found is passed
// over.
void TargetInfo::SetMenuButton(int32_t id, bool enabled, const char* textKey) {
    UI::IGUIElement* button = GetMenuButton(id);
    if (!button) return;
    button->SetEnable(enabled);
    if (textKey) button->SetText(TargetText(textKey));
}

void TargetInfo::PrepareMenu(CGameObject& target) {
    CPlayer* player = MainPlayer;
    if (!IsTargetPlayer(target) || !player) {
        SetMenuButton(kMenuDetails, false);
        SetMenuButton(kMenuTeam, false, "TeamDis");
        teamButtonEnabled_ = false;
        // Runs over consecutive ids, 213003 to 213007: trade, friend, whisper, follow and guild. A
        // new button placed between them would be switched off here as well.
        for (int32_t id = kMenuTrade; id <= kMenuGuild; ++id) SetMenuButton(id, false);
        // SetMenuButton changes only the element, so the flag behind IsGuildInviteButtonEnabled()
        // has to be set by hand.
        guildInviteButton_ = false;
        return;
    }
    SetMenuButton(kMenuDetails, true);
    if (target.faction == player->faction) {
        // Stays disabled until the answer to the query sent below arrives; ShowTeamText then sets
        // the text and enables the button for kinds 1 and 2.
        SetMenuButton(kMenuTeam, false, "TeamState");
        teamButtonEnabled_ = false;
        SetMenuButton(kMenuFriend, true);
        SetMenuButton(kMenuFollow, true);
        if (SendTeamInfoQuery(target.GetName())) LogPrint("Sent MSG_TEAMINFO");
    } else {
        SetMenuButton(kMenuTeam, false);
        teamButtonEnabled_ = false;
        SetMenuButton(kMenuFriend, false);
        SetMenuButton(kMenuFollow, false);
    }
    SetMenuButton(kMenuTrade, true);
    SetMenuButton(kMenuWhisper, true);
    // Looks at the main player's guild rank only. The target's faction is checked when the button
    // is clicked.
    SetGuildInviteButton(MayInviteIntoGuild(*player));
    // The player himself is a player of his own faction, so the steps above have enabled his
    // buttons. They are taken back here, which leaves only the details button.
    if (&target == player) {
        SetMenuButton(kMenuTeam, false, "TeamDis");
        for (int32_t id = kMenuTrade; id <= kMenuGuild; ++id) SetMenuButton(id, false);
        guildInviteButton_ = false;
    }
}

void TargetInfo::SetGuildInviteButton(bool enabled) {
    // The flag is kept even if the button is missing, so it holds what was last asked for, not
    // what the element shows.
    guildInviteButton_ = enabled;
    if (UI::IGUIElement* button = GetMenuButton(kMenuGuild)) button->SetEnable(enabled);
}

void TargetInfo::ShowTeamText(int32_t kind) {
    teamTextKind_ = kind;
    static constexpr const char* kTeamTexts[] = {"Teamalready", "TeamInv", "TeamReq"};
    // A kind outside 0 to 2 has been recorded above but has no text in the table, so button and
    // teamButtonEnabled_ stay as they were.
    if (kind < 0 || kind > 2) return;
    teamButtonEnabled_ = kind != 0;
    SetMenuButton(kMenuTeam, teamButtonEnabled_, kTeamTexts[kind]);
}

// A case that ends in break closes the menu and answers true. An early return leaves the menu
// open, whichever answer it gives.
bool TargetInfo::OnMenuClicked(int32_t id, CGameObject& target) {
    CPlayer* player = MainPlayer;
    if (!player) return true;
    const bool isSelf = &target == player;
    const bool otherPlayer = IsTargetPlayer(target) && !isSelf;
    const std::string name = target.GetName();
    switch (id) {
        case kMenuDetails:
            if (isSelf) {
                if (CPersonalInfoUI* sheet = CPersonalInfoUI::Find()) {
                    sheet->Refresh();
                    sheet->Toggle();
                }
            } else {
                // The details window opens right after the request is sent, without waiting for an
                // answer.
                SendTargetInfoRequest(name);
                if (UI::IGUIElement* details = details_.Get()) {
                    details->SetVisible(true);
                    if (g_pGUIManager) g_pGUIManager->BringToTop(details);
                }
            }
            break;
        case kMenuTeam:
            // The player himself keeps the menu: there is nobody to invite.
            if (isSelf) return false;
            // For a target of the other faction nothing is sent, yet the menu closes.
            if (otherPlayer && target.faction == player->faction) SendTeamRequest(name.c_str());
            break;
        case kMenuTrade:
            if (target.GetID() == player->GetID()) return true;
            SendTradeAsk(static_cast<uint32_t>(target.GetID()), name);
            break;
        case kMenuFriend:
            SendRelationRequest(name, 0);
            break;
        case kMenuWhisper:
            if (CChatUI* chat = CChatUI::Find()) chat->BeginWhisper(platform::AnsiToWideText(name));
            break;
        case kMenuFollow:
            // otherPlayer has checked the object's kind, which is what permits the cast to
            // CPlayer.
            if (otherPlayer) StartFollowing(target.GetID(), static_cast<CPlayer&>(target).roleId);
            break;
        case kMenuGuild:
            // The rank is checked again although the button was enabled: EnableGuildInviteButton
            // does so without looking at it, and the rank may have changed while the menu was
            // open.
            if (!otherPlayer || target.faction != player->faction || !MayInviteIntoGuild(*player))
                return true;
            SendConsortiaInvite(name);
            break;
        default:
            return false;
    }
    HidePopupMenu();
    return true;
}

namespace {

// Asks the player and not target_, which changes only with the next SetTarget.
CGameObject* MainPlayersTarget() { return MainPlayer ? MainPlayer->GetTarget() : nullptr; }

}  // namespace

TargetInfo::TargetInfo() {
    // Without a target no element is answered, and the menu closes.
    Before([this](UI::GUIEvent& event) -> std::optional<bool> {
        // The portrait and menu handlers below dereference MainPlayersTarget() without a check, so
        // they depend on this answer coming first when nothing is selected.
        if (IsInert() || event.type != UI::GUIEventGUI || !event.caller || MainPlayersTarget())
            return std::nullopt;
        HidePopupMenu();
        return false;
    });
    OnIds(kPortrait, 1, UI::Clicked, [this](UI::GUIEvent&) {
        if (IsPopupMenuShown()) {
            HidePopupMenu();
        } else if (UI::IGUIElement* menu = popMenu_.Get()) {
            // Prepared at each opening and before the menu is shown, so that it does not appear
            // with the last target's buttons.
            PrepareMenu(*MainPlayersTarget());
            menu->SetVisible(true);
            if (g_pGUIManager) g_pGUIManager->BringToTop(menu);
        }
        return true;
    });
    OnIds(kMenuDetails, kMenuButtons, UI::Clicked, [this](UI::GUIEvent& event) {
        const int32_t id = event.caller->GetID();
        // The id alone is not enough: the event must come from the very element held for it. If
        // not, the click is answered with false and no action runs.
        return GetMenuButton(id) == event.caller && OnMenuClicked(id, *MainPlayersTarget());
    });
    OnIds(kFirstStateIcon, kStateSlots, UI::Hovered, [this](UI::GUIEvent& event) {
        // The icon's id gives the slot: 214003 is slot 3. OnIds lets through only the ids of the
        // twelve slots, which keeps the index in range.
        const StateSlot& slot = slots_[static_cast<size_t>(event.caller->GetID() - kFirstStateIcon)];
        if (slot.icon.Get() == event.caller) ShowStateTooltip(slot, event.caller->GetAbsoluteRect());
        return false;
    });
    OnIds(kLevelText, 1, UI::Hovered, [](UI::GUIEvent& event) {
        if (CSuspendWin* tooltip = CSuspendWin::Find()) {
            tooltip->AddText(TargetText("RankText"));
            tooltip->ShowAt(false, event.caller->GetAbsoluteRect());
        }
        return false;
    });
    OnIds(kFirstEquipSlot, kEquipSlots + 2, UI::Hovered, [this](UI::GUIEvent& event) {
        // Passes a slot number counted from 0: id 216001 is slot 0, and the two elements after the
        // twelve equipment slots come as 12 and 13.
        ShowEquipTooltip(event.caller->GetID() - kFirstEquipSlot, event.caller->GetAbsoluteRect());
        return false;
    });
    OnAny(UI::Left, [](UI::GUIEvent&) {
        // It is not recorded which tooltip was open, so both are put away.
        if (CSuspendWin* tooltip = CSuspendWin::Find()) tooltip->Clear();
        if (ItemViewUI* items = ItemViewUI::Find()) items->Show(false);
        return false;
    });
}

void TargetInfo::SetFollowing(bool following) {
    // Turning it on sets only the flag; whom to follow comes from StartFollowing. Turning it off
    // also forgets the ids.
    following_ = following;
    if (following) return;
    followedServerId_ = -1;
    followedRoleId_ = -1;
}

void TargetInfo::StartFollowing(int32_t serverId, int32_t roleId) {
    following_ = true;
    followedServerId_ = serverId;
    followedRoleId_ = roleId;
}

void TargetInfo::FollowStep() {
    MainModuleState& module = GetMainModuleState();
    // A followed player out of sight is looked for again at the next step.
    const CPlayer* followed = module.registry.FindPlayerById(followedServerId_);
    if (!followed) return;
    // The server id now belongs to a player with another role, so this is no longer the one
    // chosen, and following ends.
    if (followed->roleId != followedRoleId_) {
        SetFollowing(false);
        return;
    }
    const v3d::Vector3& at = followed->GetPosition();
    // The destination is handed over in the shared module state, so it must be set before the
    // call. Only x and z are taken from the followed player; the height is 0.
    module.groundPoint = v3d::Vector3(at.x, 0.0f, at.z);
    MoveMainPlayerToGroundPoint(&module);
}
