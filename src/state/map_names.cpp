/*
 * Fills the map name list from an ini file. Each load clears the list first, so a zero or negative
 * count leaves it empty.
 */
#include "state/map_names.h"

#include <cstdio>

#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "sbase/log.h"

std::vector<std::string> g_vecMapNames;
int32_t g_nMapIndex = 1000;
int32_t g_nLoadedMapIndex = -1;
std::wstring g_strRegionName;

void LoadMapNames() {
    g_vecMapNames.clear();
    sbase::CIni list((sbase::GetLocalizationRoot() + "/Settings/Sys/MapIdToNameConfig.ini").c_str(), false);
    int count = list.GetInt("default", "count");
    if (count > kMapNameCapacity) {
        sbase::LogMsg("MapIdToNameConfig.ini: count %d, only the first %d maps are kept", count,
                      kMapNameCapacity);
        count = kMapNameCapacity;
    }
    char key[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(key, sizeof key, "MapID%d", i);
        // Each pass appends exactly one entry, so a name's position equals the number in its key.
        g_vecMapNames.emplace_back(list.GetString("config", key));
    }
}
