// Quest text files as start-up loads them: the input's parts are the files "1.dat" and
// "01.dat" of the quest text folder, two files for one quest.
#include <cstddef>
#include <cstdint>

#include "data/text_table.h"
#include "support/scratch_data_root.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parts = fuzzsupport::SplitInput(data, size, 2);
    fuzzsupport::WriteScratchFile("/Text/Quest/1.dat", parts[0]);
    if (parts[1].empty())
        fuzzsupport::RemoveScratchFile("/Text/Quest/01.dat");
    else
        fuzzsupport::WriteScratchFile("/Text/Quest/01.dat", parts[1]);
    TextTable* table = TextTable::Instance();
    table->Load();
    if (const QuestText* text = table->GetQuestText(1)) {
        size_t total = text->title.size() + text->details.size() + text->objectives.size() +
                       text->questText.size() + text->append.size() + text->completionText.size() +
                       text->incompleteText.size() + text->endText.size();
        for (const std::wstring& status : text->explorerStatus) total += status.size();
        // Every text comes out of the file: never more units than it has bytes.
        if (total > size) __builtin_trap();
    }
    delete table;
    return 0;
}
