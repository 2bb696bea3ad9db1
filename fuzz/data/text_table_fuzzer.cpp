// The UTF-16 text tables as start-up loads them: the input's first part is a table with text
// keys (the message table), its second one with number keys (the quest item names).
#include <cstddef>
#include <cstdint>

#include "data/text_table.h"
#include "support/scratch_data_root.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parts = fuzzsupport::SplitInput(data, size, 2);
    fuzzsupport::WriteScratchFile("/Text/Message.dat", parts[0]);
    fuzzsupport::WriteScratchFile("/Text/QuestItem.dat", parts[1]);
    TextTable* table = TextTable::Instance();
    table->Load();
    for (const char* key : {"WStringNull", "", "Message", "missing"}) table->GetMessage(key);
    for (int32_t key : {-1, 0, 1, 2, INT32_MAX}) table->GetQuestItem(key);
    delete table;
    return 0;
}
