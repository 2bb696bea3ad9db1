#pragma once
#include <cstdint>

#include "windows/game_window_base.h"

// The equipment forge window. Its layout, drawing and behaviour come with the window's own work; until then
// it holds only what the game screen calls on it.
class EquipForgeUI : public GameWindowOf<EquipForgeUI> {
public:
    // The forge slot most recently filled and the slot element that shows it; the window redraws
    // that element.
    void RecordPlacement(int32_t slot, int32_t element) {
        lastSlot_ = slot;
        lastElement_ = element;
    }
    int32_t GetLastSlot() const { return lastSlot_; }
    int32_t GetLastElement() const { return lastElement_; }
    // Empties the window's slots and texts after an answer of the server; counted until the
    // window draws them.
    void Reset() { ++resets_; }
    int32_t GetResetCount() const { return resets_; }
    // Set while a request waits for its answer: the window then neither shows nor hides.
    void SetWaiting(bool waiting) { waiting_ = waiting; }
    bool IsWaiting() const { return waiting_; }

private:
    friend class GameWindowOf<EquipForgeUI>;
    EquipForgeUI() = default;

    int32_t lastSlot_ = 0;
    int32_t lastElement_ = 0;
    int32_t resets_ = 0;
    bool waiting_ = false;
};
