/*
 * Keeps the log's lines as pairs of quest id and state, copied from the entries, so a later change
 * of state shows only after SetStatus, AddQuest or RefreshQuests. Lines are matched by id.
 */
#include "windows/quest_info_ui.h"

#include <algorithm>

#include "core/scene_registry.h"
#include "data/quest_record.h"
#include "world/player.h"
#include "world/quest_entry.h"

namespace {

// Entries without a record share the id -1, so AddQuest gives them one line between them.
int32_t QuestIdOf(const QuestEntry& quest) { return quest.record != nullptr ? quest.record->questId : -1; }

}  // namespace

QuestInfoUI::Row* QuestInfoUI::FindRow(int32_t questId) {
    auto row = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.questId == questId; });
    // Points into rows_, so it is valid only until the rows change.
    return row != rows_.end() ? &*row : nullptr;
}

void QuestInfoUI::AddQuest(const QuestEntry& quest) {
    if (Row* row = FindRow(QuestIdOf(quest))) {
        row->status = quest.state;
        return;
    }
    rows_.push_back(Row{QuestIdOf(quest), quest.state});
}

void QuestInfoUI::RemoveQuest(const QuestEntry* quest) {
    if (quest == nullptr) return;
    const int32_t questId = QuestIdOf(*quest);
    std::erase_if(rows_, [&](const Row& row) { return row.questId == questId; });
}

void QuestInfoUI::SetStatus(const QuestEntry& quest) {
    if (Row* row = FindRow(QuestIdOf(quest))) row->status = quest.state;
}

void QuestInfoUI::RefreshQuests() {
    rows_.clear();
    if (MainPlayer == nullptr) return;
    for (const QuestEntry& quest : MainPlayer->quests) rows_.push_back(Row{QuestIdOf(quest), quest.state});
}

void QuestInfoUI::SetFindQuestList(const int32_t* questIds, int32_t count) {
    // A negative count is taken as 0, which keeps the range from running backwards.
    found_.assign(questIds, questIds + std::max(count, 0));
}
