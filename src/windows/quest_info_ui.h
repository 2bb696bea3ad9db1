#pragma once

#include "windows/game_window_base.h"

// The quest log window. The login module makes it when it is entered and deletes it when it is
// released; its layout and quest texts come with the quest windows, so until then it
// holds only what the game screen calls on it.
class QuestInfoUI : public GameWindowOf<QuestInfoUI> {
private:
    friend class GameWindowOf<QuestInfoUI>;
    QuestInfoUI() = default;
};
