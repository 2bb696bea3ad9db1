#pragma once
#include <cstdint>
#include <lua.hpp>

#include "ui/element_ref.h"
#include "windows/services/game_window_base.h"
#include "world/world_events.h"

// The revive window after the main player's death: a panel its own script fills, and a
// countdown (started and stopped by that script through the `Revive` table) after which the
// client asks the server to bring the player back in the way last chosen.
class ReviveUI : public GameWindowOf<ReviveUI> {
public:
    static constexpr int32_t kDefaultType = 2;
    static constexpr int32_t kCountdownSeconds = 10;

    bool Init() override { return Load(); }
    // "/UI/XML/ReviveUI.xml": the panel "ReviveBGWin", hidden.
    bool Load();
    // Opening the hidden panel runs the script's "Revive_Init()" first.
    void Show(bool show) override;
    void UpdatePerStep() override { Update(); }
    // While the countdown runs: the request once it is over, and the script's view of it.
    void Update();
    // MSG_REVIVE with the choice, for the main player.
    void SendRevive(int32_t choice);

    // What the script's table does.
    void SetReviveType(int32_t type) { reviveType_ = type; }
    void TimeStart();
    void TimeEnd() { running_ = false; }

    bool IsRunning() const { return running_; }
    int32_t GetReviveType() const { return reviveType_; }

private:
    friend class GameWindowOf<ReviveUI>;
    ReviveUI() = default;

    int32_t reviveType_ = kDefaultType;
    bool running_ = false;
    int32_t length_ = kCountdownSeconds;
    int64_t start_ = 0;
    uint64_t startTick_ = 0;
    Subscription died_ =
        WorldEvents().Subscribe<MainPlayerDied>([this](const MainPlayerDied&) { Show(true); });
};

// The script table `Revive` (SetReviveType, TimeStart, TimeEnd); each call makes the window's
// instance when there is none yet.
void RegisterReviveScriptAPI(lua_State* L);
