#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/element_ref.h"
#include "ui/gui_rect.h"
#include "windows/services/game_window_base.h"
#include "world/object_ref.h"
#include "world/world_events.h"

class CGameObject;
class CPlayer;

namespace UI {
class GUITexture;
}  // namespace UI

// The object the main player has selected: its name, level, camp and health, the icons of the
// states on it with their tooltips, and for a player a pop-up menu of requests (details, team,
// trade, friendship, whisper, following, guild). The details window of a player target belongs
// to it as well.
class TargetInfo : public GameWindowOf<TargetInfo> {
public:
    static constexpr int32_t kWindowId = 212000;
    static constexpr int32_t kNameText = 212003;
    static constexpr int32_t kSecondText = 212004;
    static constexpr int32_t kPortrait = 212005;
    static constexpr int32_t kHpBar = 212006;
    static constexpr int32_t kCampIcons[2] = {212007, 212008};
    static constexpr int32_t kLevelText = 212020;
    // The menu: details, team, trade, friend, whisper, follow, guild invitation.
    static constexpr int32_t kMenuDetails = 213001;
    static constexpr int32_t kMenuTeam = 213002;
    static constexpr int32_t kMenuTrade = 213003;
    static constexpr int32_t kMenuFriend = 213004;
    static constexpr int32_t kMenuWhisper = 213005;
    static constexpr int32_t kMenuFollow = 213006;
    static constexpr int32_t kMenuGuild = 213007;
    static constexpr int32_t kMenuButtons = 7;
    static constexpr int32_t kFirstStateIcon = 214000;
    static constexpr int32_t kStateSlots = 12;
    // The details window, its equipment slots and the three further elements after them.
    static constexpr int32_t kDetailsWindow = 215000;
    static constexpr int32_t kFirstEquipSlot = 216001;
    static constexpr int32_t kEquipSlots = 12;
    static constexpr int32_t kExtraSlots = 3;
    static constexpr int32_t kDetailTexts = 18;
    // The follow step runs on every this many-th update.
    static constexpr int32_t kFollowPeriod = 15;
    // The widest the state tooltip grows.
    static constexpr int32_t kStateTooltipWidth = 228;

    // One shown state: what the status file says of it and the icon showing it.
    struct StateSlot {
        int32_t id = -1;  // -1 empty
        int32_t style = -1;
        std::wstring timeText;
        std::string name;  // system code page
        std::string note;
        UI::ElementRef<UI::IGUIElement> icon;
        float iconPos[2] = {0.0f, 0.0f};
        float iconSize[2] = {0.0f, 0.0f};
    };

    // "/UI/XML/TargetInfo.xml": the window, its menu, its state icons and the details window.
    // False when the window 212000 is missing.
    bool Load();
    // Shows another target, or none.
    void SetTarget(CGameObject* object);
    // Null once the shown object has left the scene or been handed to another.
    CGameObject* GetTarget() const;
    // Follows the main player's target: bar, texts, states and details; and the follow step.
    void Update();
    void UpdatePerFrame() override { Update(); }
    // The states from the target's list, then the details window.
    void UpdateStateIcons();
    // While the details window is shown: the target player's values and equipment.
    void RefreshDetails();
    // Closes the pop-up menu while it is shown.
    void HidePopupMenu();
    bool IsPopupMenuShown() const;
    // The main player follows another player; a click in the world ends it.
    void SetFollowing(bool following);
    bool IsFollowing() const { return following_; }
    // Following starts after the player with these ids.
    void StartFollowing(int32_t serverId, int32_t roleId);
    int32_t GetFollowedServerId() const { return followedServerId_; }
    // The team button's text as the server answered the query: 0 already in a team (the button
    // disabled), 1 invite, 2 request; -1 until an answer came.
    void ShowTeamText(int32_t kind);
    int32_t GetTeamTextKind() const { return teamTextKind_; }
    bool IsTeamButtonEnabled() const { return teamButtonEnabled_; }
    // The menu's guild invitation, enabled once the player founds a guild...
    void EnableGuildInviteButton() { SetGuildInviteButton(true); }
    // ...and disabled again once the player disbands it.
    void DisableGuildInviteButton() { SetGuildInviteButton(false); }
    bool IsGuildInviteButtonEnabled() const { return guildInviteButton_; }

    // What the window shows, for its callers and tests.
    const StateSlot& GetStateSlot(int32_t slot) const { return slots_[static_cast<size_t>(slot)]; }
    const std::vector<int32_t>& GetShownStateIds() const { return stateIds_; }
    UI::IGUIElement* GetMenuButton(int32_t id) const;
    UI::IGUIElement* GetHpBar() const { return hpBar_.Get(); }
    UI::IGUIElement* GetDetailsWindow() const { return details_.Get(); }
    UI::IGUIElement* GetDetailText(int32_t index) const {
        return detailTexts_[static_cast<size_t>(index)].Get();
    }
    UI::IGUIElement* GetEquipPicture(int32_t slot) const;

    // The bar's fill: HP over max HP held to 0 … 1, and full for a maximum of 0 or less.
    static float HpFill(int32_t hp, int32_t maxHp);
    // The bar's text: the fill in whole percent, at least 1 for a target that is not dead.
    static std::wstring HpText(int32_t hp, int32_t maxHp, bool dead);

private:
    friend class GameWindowOf<TargetInfo>;
    // The portrait opens the menu, whose buttons act on the target; the icons, the level and
    // the equipment explain themselves.
    TargetInfo();
    // The shown object leaving the scene empties the window.
    void OnObjectRemoved(const ObjectRef& removed);

    void LoadMenu();
    void LoadStates();
    void LoadDetails();
    void PrepareMenu(CGameObject& target);
    // True when the menu action was taken (or refused with the menu kept), as the event's answer.
    bool OnMenuClicked(int32_t id, CGameObject& target);
    void SetMenuButton(int32_t id, bool enabled, const char* textKey = nullptr);
    void SetGuildInviteButton(bool enabled);
    void FollowStep();
    void RedrawBar();
    void StepStates(const CGameObject& target);
    void RebuildStates();
    void ClearStates();
    void ShowStateTooltip(const StateSlot& slot, const UI::GUIRect& at);
    void ShowEquipTooltip(int32_t slot, const UI::GUIRect& at);

    ObjectRef target_;
    int32_t hp_ = 0;
    int32_t maxHp_ = 0;
    int32_t level_ = 0;
    bool dead_ = false;
    bool refresh_ = false;
    UI::ElementRef<UI::IGUIElement> hpBar_;
    UI::GUIRect hpBarTexture_;
    UI::ElementRef<UI::IGUIElement> nameText_;
    UI::ElementRef<UI::IGUIElement> secondText_;
    UI::ElementRef<UI::IGUIElement> campIcons_[2];
    UI::ElementRef<UI::IGUIElement> levelText_;
    UI::ElementRef<UI::IGUIElement> portrait_;
    UI::ElementRef<UI::IGUIElement> popMenu_;
    UI::ElementRef<UI::IGUIElement> menuButtons_[kMenuButtons];
    UI::ElementRef<UI::IGUIElement> stateWindow_;
    std::array<StateSlot, kStateSlots> slots_;
    std::array<StateSlot, kStateSlots> spares_;
    // The target's state ids as last shown: as long as the server's list.
    std::vector<int32_t> stateIds_;

    UI::ElementRef<UI::IGUIElement> details_;
    UI::ElementRef<UI::IGUIElement> detailTexts_[kDetailTexts];
    UI::ElementRef<UI::IGUIElement> equipSlots_[kEquipSlots + kExtraSlots];
    // The pictures' textures as the layout gave them, which empty slots show.
    UI::GUITexture* emptyTextures_[kEquipSlots] = {};

    Subscription otherValues_ =
        WorldEvents().Subscribe<OtherValuesChanged>([this](const OtherValuesChanged&) { Update(); });
    bool following_ = false;
    int32_t followedRoleId_ = -1;
    int32_t followedServerId_ = -1;
    int32_t followCounter_ = 0;
    int32_t teamTextKind_ = -1;
    bool teamButtonEnabled_ = false;
    bool guildInviteButton_ = false;
    Subscription removals_ = WorldEvents().Subscribe<ObjectRemoved>(
        [this](const ObjectRemoved& gone) { OnObjectRemoved(gone.removed); });
    Subscription guildFounded_ =
        WorldEvents().Subscribe<GuildFounded>([this](const GuildFounded&) { EnableGuildInviteButton(); });
};
