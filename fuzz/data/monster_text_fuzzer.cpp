// Monster speech as start-up loads it: the input's parts are the folder's Config.ini (how many
// speech tables there are) and the first two speech tables.
#include <cstddef>
#include <cstdint>

#include "data/text_table.h"
#include "support/scratch_data_root.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parts = fuzzsupport::SplitInput(data, size, 3);
    fuzzsupport::WriteScratchFile("/Text/MonsterMsg/Config.ini", parts[0]);
    fuzzsupport::WriteScratchFile("/Text/MonsterMsg/MonsterText1.dat", parts[1]);
    fuzzsupport::WriteScratchFile("/Text/MonsterMsg/MonsterText2.dat", parts[2]);
    TextTable* table = TextTable::Instance();
    table->Load();
    for (int32_t group : {0, 1, 2, 3})
        for (int32_t id : {-1, 0, 1, 2}) table->GetMonsterText(group, id);
    delete table;
    return 0;
}
