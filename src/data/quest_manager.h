#pragma once
#include <array>
#include <cstdint>

#include "data/quest_info.h"
#include "data/quest_record.h"
#include "ui/xml_base.h"

// What the client knows about every quest, indexed directly by quest id: the static data of
// "/Settings/Sys/Quest.xml" and the state the quest messages fill during play. Both arrays are
// fixed, so pointers into them stay valid for the manager's life.
class QuestManager : public XMLBase {
public:
    static constexpr int kMaxQuests = 2000;
    // Whether an id names one of the table's quests.
    static constexpr bool IsQuestId(int32_t questId) { return questId >= 0 && questId < kMaxQuests; }

    // The first call constructs the manager, which resets the records and loads the file.
    static QuestManager* Instance();
    // Deletes the instance (shutdown).
    static void Release();

    ~QuestManager() override;

    void Init();
    void Load();

    // Null for an id outside 0 to 1999. Inline: a quest mark's refresh asks for every quest an
    // NPC lists, unused places (-1) included.
    QuestRecord* GetQuest(int32_t questId) { return IsQuestId(questId) ? &records_[questId] : nullptr; }
    QuestInfo* GetQuestInfo(int32_t questId) { return IsQuestId(questId) ? &infos_[questId] : nullptr; }

private:
    QuestManager();

    void ParseQuest(const TiXmlElement* element);

    std::array<QuestInfo, kMaxQuests> infos_;
    std::array<QuestRecord, kMaxQuests> records_;
};
