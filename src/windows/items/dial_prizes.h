#pragma once
#include <cstdint>
#include <map>
#include <string>

// One prize of the dial's static list: the item it describes and the key the list files it by.
struct DialPrize {
    int32_t itemId = 0;
    int32_t baseId = 0;
    int32_t level = 0;
    int32_t appendLevel = 0;
    int32_t binding = 0;
    int32_t count = 0;
    int32_t appendIds[5] = {-1, -1, -1, -1, -1};
};

// Reads the dial's prize list (an ini file: [ItemCount] Count, then [DialItem<n>] sections) by
// ItemID. Only sections the file holds are read, however large the count; a missing number reads
// as 0 and a missing append as -1.
std::map<int32_t, DialPrize> ReadDialPrizes(const std::string& path);
