#pragma once
#include <cstdint>
#include <string>

#include "windows/game_window_base.h"

class CNPC;

// The NPC dialogue window. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it: the greeting and the NPC whose options it shows.
class NPCTalkUI : public GameWindowOf<NPCTalkUI> {
public:
    // The text element's greeting.
    void SetGreeting(const std::wstring& text) { greeting_ = text; }
    const std::wstring& GetGreeting() const { return greeting_; }
    // The dialogue's options built for the NPC (by its server id).
    void SetOptions(const CNPC& npc);
    int32_t GetOptionsNpc() const { return optionsNpc_; }
    int32_t GetOptionsBuilt() const { return optionsBuilt_; }

private:
    friend class GameWindowOf<NPCTalkUI>;
    NPCTalkUI() = default;

    std::wstring greeting_;
    int32_t optionsNpc_ = -1;
    int32_t optionsBuilt_ = 0;
};
