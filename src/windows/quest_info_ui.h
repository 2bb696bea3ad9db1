#pragma once
#include <cstdint>

#include "windows/game_window_base.h"

// The quest log window. The login module makes it when it is entered and deletes it when it is
// released; its layout and quest texts come with the quest windows, so until then it
// holds only what the game screen calls on it.
class QuestInfoUI : public GameWindowOf<QuestInfoUI> {
public:
    // The quest whose details the log shows; -1 when none.
    int32_t selectedQuest = -1;
    // Asks the server to give up the selected quest (the confirmation box's OK); nothing while
    // none is selected. The quest leaves the log when the server answers.
    void SendCancel();

private:
    friend class GameWindowOf<QuestInfoUI>;
    QuestInfoUI() = default;
};
