#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "windows/game_window_base.h"

// One option of a scripted NPC function page, as the page gives it.
struct NpcFunOption {
    int32_t functionId = 0;
    int32_t npcId = 0;
    int32_t value = 0;
    uint8_t flag = 0;
};

// The NPC function dialog. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it: the options of the page the server sent last.
class CNpcFun : public GameWindowOf<CNpcFun> {
public:
    // The page message is this long at least: NPC, function id, 20 option values and the flag.
    static constexpr size_t kPageSize = 93;
    static constexpr int kPageOptions = 20;

    // A new page from the whole message (header included, `size` bytes): every non-zero value of
    // the page's twenty becomes an option, in order. A page shorter than kPageSize is logged and
    // leaves the options as they were.
    bool SetOptions(const uint8_t* message, size_t size);
    const std::vector<NpcFunOption>& GetOptions() const { return options_; }
    int32_t GetFunctionId() const { return functionId_; }

private:
    friend class GameWindowOf<CNpcFun>;
    CNpcFun() = default;

    std::vector<NpcFunOption> options_;
    int32_t functionId_ = 0;
};
