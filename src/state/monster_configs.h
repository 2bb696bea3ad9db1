#pragma once
#include <array>

namespace sbase {
class CIni;
}  // namespace sbase

// The monster configurations, one per map index: entry i is the ini file that key
// "MonsterCon<i>" of "/Settings/Sys/MonsterConfig.ini" names under the data root.
constexpr int kMonsterConfigCapacity = 100;
extern std::array<sbase::CIni*, kMonsterConfigCapacity> g_pMonsterConfig;

// Reads the list and each configuration it names. The count beyond the table's 100 entries is
// logged and not loaded; a value that is not a path under the data root (beginning with "/",
// no ".." component) leaves its entry empty.
void LoadMonsterConfigs();
// Deletes every entry.
void ReleaseMonsterConfigs();

// Whether a value read from a data file names a file under the data root: it begins with "/"
// and no component of it is "..".
bool IsDataRootPath(const char* value);
