#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The map names by map index, from "/Settings/Sys/MapIdToNameConfig.ini" under the data root;
// each is the map's file name and the text key of its display name.
extern std::vector<std::string> g_vecMapNames;

// Map indexes are 16-bit: a longer list could never be used.
constexpr int kMapNameCapacity = 65536;

// Reads the list anew: key "count" of "default", then "MapID<i>" of "config". A count beyond
// the map index range is logged and held to it.
void LoadMapNames();

// The map the server wants the player on, an index into the map names; 1000 until it says.
extern int32_t g_nMapIndex;
// The map loaded last; -1 before the first.
extern int32_t g_nLoadedMapIndex;
// The player-facing name of the current map, for the map windows.
extern std::wstring g_strRegionName;
