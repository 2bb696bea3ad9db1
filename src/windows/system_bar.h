#pragma once

#include "windows/game_window_base.h"

// The system bar of buttons along the screen's foot. Its layout, drawing and behaviour come with the window's
// own work; until then it holds only what the game screen calls on it.
class SystemBar : public GameWindowOf<SystemBar> {
public:
    // Closes the windows opened from the bar's buttons; the map loader calls it on a map change.
    void HideWindows() {}
    // Told every interface step whether invitations wait. The request button (its state, until
    // the bar's layout gives it an element) is shown while they do; from the second step on it
    // fades by 0.1 a step (when the first step had none waiting), and it is back at full alpha
    // once none wait.
    void SetRequestButton(bool on);
    bool IsRequestButtonShown() const { return requestShown_; }
    float GetRequestButtonAlpha() const { return requestAlpha_; }

private:
    friend class GameWindowOf<SystemBar>;
    SystemBar() = default;

    bool requestSeen_ = false;
    bool firstRequestValue_ = false;
    float requestAlpha_ = 1.0f;
    bool requestShown_ = false;
};
