#pragma once
#include <cstdint>

#include "windows/game_window_base.h"

class CNPC;

// The NPC shop window. Its layout, drawing and behaviour come with the window's own work; until then it holds
// only what the game screen calls on it: the NPC whose goods fill its tabs and the last purchase.
class NPCTradeUI : public GameWindowOf<NPCTradeUI> {
public:
    struct Purchase {
        int32_t index = -1;
        int32_t page = -1;
    };
    // The tabs filled from the NPC's goods pages.
    void Fill(const CNPC& npc);
    int32_t GetFilledNpc() const { return filledNpc_; }
    int32_t GetFilledPages() const { return filledPages_; }
    int32_t GetFillCount() const { return fills_; }
    // A purchase the server confirmed, whose price the window accounts for.
    void OnBought(int32_t index, int32_t page) { lastBought_ = Purchase{index, page}; }
    const Purchase& GetLastBought() const { return lastBought_; }

private:
    friend class GameWindowOf<NPCTradeUI>;
    NPCTradeUI() = default;

    int32_t filledNpc_ = -1;
    int32_t filledPages_ = 0;
    int32_t fills_ = 0;
    Purchase lastBought_;
};
