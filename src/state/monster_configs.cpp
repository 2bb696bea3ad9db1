/*
 * Loads ini files into a table that owns them, and frees them again. LoadMonsterConfigs empties
 * the table first, so a repeated load does not leak, and each listed path must pass IsDataRootPath
 * before it is joined to the root. Entries with a refused path or beyond the count stay null.
 */
#include "state/monster_configs.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "sbase/log.h"

std::array<sbase::CIni*, kMonsterConfigCapacity> g_pMonsterConfig{};

bool IsDataRootPath(const char* value) {
    if (!value || (value[0] != '/' && value[0] != '\\')) return false;
    const char* component = value + 1;
    // A separator or the final zero closes a component: "/a/../b" is refused at the slash after
    // "..", while "/a..b" passes because its component is four characters long.
    for (const char* p = component;; ++p) {
        if (*p == '/' || *p == '\\' || *p == '\0') {
            if (p - component == 2 && component[0] == '.' && component[1] == '.') return false;
            if (*p == '\0') return true;
            component = p + 1;
        }
    }
}

void LoadMonsterConfigs() {
    ReleaseMonsterConfigs();
    const std::string& root = sbase::GetLocalizationRoot();
    sbase::CIni list((root + "/Settings/Sys/MonsterConfig.ini").c_str(), false);
    int count = list.GetInt("default", "count");
    if (count > kMonsterConfigCapacity) {
        sbase::LogMsg("MonsterConfig.ini: count %d, only the first %d configurations are loaded", count,
                      kMonsterConfigCapacity);
        count = kMonsterConfigCapacity;
    }
    char key[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(key, sizeof key, "MonsterCon%d", i);
        const char* value = list.GetString("config", key);
        if (!IsDataRootPath(value)) {
            sbase::LogMsg("MonsterConfig.ini: %s is not a path under the data root: %s", key, value);
            continue;
        }
        g_pMonsterConfig[i] = new sbase::CIni((root + value).c_str(), false);
    }
}

void ReleaseMonsterConfigs() {
    // Taking the pointer by reference lets the null reach the table itself, so a second release
    // deletes nothing twice.
    for (sbase::CIni*& config : g_pMonsterConfig) {
        delete config;
        config = nullptr;
    }
}
