#pragma once
#include <cstdint>

#include "windows/game_window_base.h"

// The experience bar. Its layout and drawing come with the window's own work; until then it
// keeps the values it was given.
class CLevelExp : public GameWindowOf<CLevelExp> {
public:
    // The experience and the experience the next level needs.
    void SetExp(uint32_t exp, uint32_t nextExp) {
        exp_ = exp;
        nextExp_ = nextExp;
    }
    uint32_t GetExp() const { return exp_; }
    uint32_t GetNextExp() const { return nextExp_; }

private:
    friend class GameWindowOf<CLevelExp>;
    CLevelExp() = default;

    uint32_t exp_ = 0;
    uint32_t nextExp_ = 0;
};
