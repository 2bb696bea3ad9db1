#pragma once
#include <cstdint>
#include <vector>

// One row of the forge tables, keyed by the id of the item or material it forges.
struct ForgeRecord {
    int32_t nextId = 0;                // what the item becomes on success
    int32_t badId = 0;                 // what it becomes on failure
    int32_t probability = 0;           // base success rate of the first forge kind, in percent
    int32_t materialType = 0;          // the forge kind (1 to 3) a material serves
    std::vector<int32_t> baseRates;    // second forge kind, by item level
    std::vector<int32_t> appendRates;  // third forge kind, by append level
    int32_t materialRate = 0;          // what one unit of a material adds
    // Money cost of forge kinds 1, 2 and 3: the first value, by item level, by append level.
    std::vector<int32_t> costA;
    std::vector<int32_t> costB;
    std::vector<int32_t> costC;
};
