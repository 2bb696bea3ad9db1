#pragma once

#include "windows/game_window_base.h"

struct QuestRecord;

// The quest view window beside the quest log. The login module makes it when it is entered
// and deletes it when it is released; its layout and quest texts come with the quest windows, so until then
// it holds only what the game screen calls on it.
class QuestViewUI : public GameWindowOf<QuestViewUI> {
public:
    // The quest the window shows (not owned; the quest manager's record).
    void SetQuest(QuestRecord* quest) { quest_ = quest; }
    QuestRecord* GetQuest() const { return quest_; }

private:
    QuestRecord* quest_ = nullptr;
    friend class GameWindowOf<QuestViewUI>;
    QuestViewUI() = default;
};
