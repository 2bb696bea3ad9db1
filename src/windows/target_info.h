#pragma once

#include <cstdint>

#include "core/object_removal.h"
#include "windows/game_window_base.h"
#include "world/object_ref.h"

class CGameObject;

// The target window: the main player's target with its bar and texts. Its layout, drawing and
// menu come with the window's own work; until then it keeps the target it shows.
class TargetInfo : public GameWindowOf<TargetInfo> {
public:
    // The object shown, or none.
    void SetTarget(CGameObject* object) { target_ = ObjectRef::Of(object); }
    // Null once the shown object has left the scene or been handed to another.
    CGameObject* GetTarget() const;
    // Closes the pop-up menu while it is shown.
    void HidePopupMenu() {}
    // Redraws the bars from the shown object's values, and its state icons from its states.
    void Update() {}
    void UpdateStateIcons() {}
    // The main player follows the shown player; a click in the world ends it.
    void SetFollowing(bool following) { following_ = following; }
    bool IsFollowing() const { return following_; }
    // The team button's text: 0 already in a team (the button disabled), 1 invite, 2 request;
    // -1 until the server answers.
    void ShowTeamText(int32_t kind) { teamTextKind_ = kind; }
    int32_t GetTeamTextKind() const { return teamTextKind_; }
    bool IsTeamButtonEnabled() const { return teamTextKind_ == 1 || teamTextKind_ == 2; }
    // The menu's guild invitation, enabled once the player founds a guild.
    void EnableGuildInviteButton() { guildInviteButton_ = true; }
    bool IsGuildInviteButtonEnabled() const { return guildInviteButton_; }

private:
    friend class GameWindowOf<TargetInfo>;
    TargetInfo() = default;
    // The shown object leaving the scene empties the window.
    void OnObjectRemoved(const ObjectRef& removed);

    ObjectRef target_;
    bool following_ = false;
    int32_t teamTextKind_ = -1;
    bool guildInviteButton_ = false;
    ObjectRemovalSubscription removals_{[this](const ObjectRef& removed) { OnObjectRemoved(removed); }};
};
