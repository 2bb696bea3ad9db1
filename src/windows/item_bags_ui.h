#pragma once
#include <array>
#include <cstddef>

#include "windows/cool_down_icon.h"
#include "windows/game_window_base.h"

// The bags window. Its layout, drawing and behaviour come with the window's own work; until then it holds
// only what the game screen calls on it.
class ItemBagsUI : public GameWindowOf<ItemBagsUI> {
public:
    // The state of the window's check box that hides the worn appearance item.
    void SetAppearanceHidden(bool hidden) { appearanceHidden_ = hidden; }
    bool IsAppearanceHidden() const { return appearanceHidden_; }
    // Tells the server whether others see the main player's appearance item: shown (1) when
    // no such item is worn or the check box is clear, hidden (0) otherwise.
    void SendAppearanceFlag();
    // Redraws the slots and the money from the main player's bags.
    void Refresh() {}

    // One cool-down per bag slot, stepped by the game screen every interface step.
    static constexpr size_t kSlotCount = 96;
    std::array<CoolDownIcon, kSlotCount> coolDowns;
    void UpdateCoolDowns() override {
        for (CoolDownIcon& icon : coolDowns) icon.Update();
    }

private:
    friend class GameWindowOf<ItemBagsUI>;
    ItemBagsUI() = default;

    bool appearanceHidden_ = false;
};
