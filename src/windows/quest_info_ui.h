#pragma once
#include <cstdint>
#include <vector>

#include "windows/game_window_base.h"

struct QuestEntry;

// The quest log window. The login module makes it when it is entered and deletes it when it is
// released; its layout and quest texts come with the quest windows, so until then it
// holds only what the game screen calls on it: the quests listed with their states and the
// quests a search found.
class QuestInfoUI : public GameWindowOf<QuestInfoUI> {
public:
    // One line of the log: the quest and the state its text tells (3 complete, 4 incomplete,
    // 5 failed).
    struct Row {
        int32_t questId = -1;
        int32_t status = 0;
    };

    // Lists the quest with its state; a quest listed already keeps its one line.
    void AddQuest(const QuestEntry& quest);
    // Takes the quest's line away; null or an unlisted quest changes nothing.
    void RemoveQuest(const QuestEntry* quest);
    // The line of the quest takes the quest's state; an unlisted quest changes nothing.
    void SetStatus(const QuestEntry& quest);
    // The lines rebuilt from the main player's quest list, in its order.
    void RefreshQuests();
    // The quests a search found, in the server's order.
    void SetFindQuestList(const int32_t* questIds, int32_t count);

    const std::vector<Row>& GetRows() const { return rows_; }
    const std::vector<int32_t>& GetFoundQuests() const { return found_; }

private:
    friend class GameWindowOf<QuestInfoUI>;
    QuestInfoUI() = default;

    Row* FindRow(int32_t questId);

    std::vector<Row> rows_;
    std::vector<int32_t> found_;
};
