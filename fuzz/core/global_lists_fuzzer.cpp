// The monster configuration list and the map name list over any bytes (two parts of one
// input), each configuration the list names read under the data root.
#include <cstddef>
#include <cstdint>

#include "sbase/ini.h"
#include "state/map_names.h"
#include "state/monster_configs.h"
#include "support/scratch_data_root.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parts = fuzzsupport::SplitInput(data, size, 2);
    fuzzsupport::WriteScratchFile("/Settings/Sys/MonsterConfig.ini", parts[0]);
    fuzzsupport::WriteScratchFile("/Settings/Sys/MapIdToNameConfig.ini", parts[1]);
    LoadMonsterConfigs();
    for (sbase::CIni* config : g_pMonsterConfig)
        if (config) config->GetInt("Monster", "Level");
    LoadMapNames();
    if (g_vecMapNames.size() > static_cast<size_t>(kMapNameCapacity)) __builtin_trap();
    ReleaseMonsterConfigs();
    return 0;
}
