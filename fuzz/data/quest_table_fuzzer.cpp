// The static quest data (Quest.xml) over any bytes, as the quest manager loads it on creation.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/quest_manager.h"
#include "support/scratch_data_root.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::WriteScratchFile("/Settings/Sys/Quest.xml",
                                  std::string_view(reinterpret_cast<const char*>(data), size));
    QuestManager* quests = QuestManager::Instance();
    for (int32_t id : {-1, 0, 1, 2, QuestManager::kMaxQuests - 1, QuestManager::kMaxQuests}) {
        if (QuestInfo* info = quests->GetQuestInfo(id)) {
            // Explorer points come one per listed map: never more than the text could list.
            if (info->explorerPoints.size() > size) __builtin_trap();
        }
        quests->GetQuest(id);
    }
    QuestManager::Release();
    return 0;
}
