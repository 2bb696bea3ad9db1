#pragma once

#include "windows/game_window_base.h"

class CGameObject;

// The target window: the main player's target with its bar and texts. Its layout, drawing and
// menu come with the window's own work; until then it keeps the target it shows.
class TargetInfo : public GameWindowOf<TargetInfo> {
public:
    // The object shown, or none.
    void SetTarget(CGameObject* object) { target_ = object; }
    CGameObject* GetTarget() const { return target_; }
    // Closes the pop-up menu while it is shown.
    void HidePopupMenu() {}
    // The main player follows the shown player; a click in the world ends it.
    void SetFollowing(bool following) { following_ = following; }
    bool IsFollowing() const { return following_; }

private:
    friend class GameWindowOf<TargetInfo>;
    TargetInfo() = default;

    CGameObject* target_ = nullptr;
    bool following_ = false;
};
