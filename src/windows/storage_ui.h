#pragma once
#include <cstdint>

#include "windows/game_window_base.h"

// The storage window. Its layout, drawing and behaviour come with the window's own work; until then it holds
// only what the game screen calls on it.
class StorageUI : public GameWindowOf<StorageUI> {
public:
    // Redraws the window from the main player's storages.
    void Refresh() { ++refreshes_; }
    int32_t GetRefreshCount() const { return refreshes_; }
    // The usable slots of the first and the second storage, as the storage pages give them; the
    // window shows that many cells.
    void SetBag1Size(int32_t slots) { bag1Size_ = slots; }
    void SetBag2Size(int32_t slots) { bag2Size_ = slots; }
    int32_t GetBag1Size() const { return bag1Size_; }
    int32_t GetBag2Size() const { return bag2Size_; }

private:
    friend class GameWindowOf<StorageUI>;
    StorageUI() = default;

    int32_t refreshes_ = 0;
    int32_t bag1Size_ = 0;
    int32_t bag2Size_ = 0;
};
