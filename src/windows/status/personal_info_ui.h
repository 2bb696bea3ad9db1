#pragma once
#include <cstdint>

#include "ui/element_ref.h"
#include "windows/services/game_window_base.h"
#include "world/world_events.h"

// The character sheet: the main player's name, belief, class, popularity, title, guild, duty and
// contribution, level and experience and the fighting values, each beside its label. A label
// under the mouse explains itself; the title's label opens and closes the title window.
class CPersonalInfoUI : public GameWindowOf<CPersonalInfoUI> {
public:
    static constexpr int32_t kWindowId = 280000;
    static constexpr int32_t kFirstLabel = 281101;
    static constexpr int32_t kTitleLabel = 281104;
    static constexpr int32_t kLabels = 24;
    static constexpr int32_t kValues = 25;

    // "/UI/XML/PersonalInfoUI.xml", hidden; Esc closes it.
    bool Init() override;
    // Every value text from the main player, shown or not.
    void Refresh();
    int32_t GetRefreshes() const { return refreshes_; }

private:
    friend class GameWindowOf<CPersonalInfoUI>;
    // The labels' tooltips, the title label opening the titles, the sheet kept on the screen.
    CPersonalInfoUI();

    UI::ElementRef<UI::IGUIElement> values_[kValues];
    UI::ElementRef<UI::IGUIElement> labels_[kLabels];
    int32_t refreshes_ = 0;
    // The main player's values, as the handlers tell them.
    Subscription valuesTold_;
    // The server moving the player elsewhere, which closes it.
    Subscription sceneLeft_ = WorldEvents().Subscribe<SceneLeft>([this](const SceneLeft&) { Show(false); });
};
