#pragma once
#include <cstdint>
#include <string>

namespace sbase {
class CIni;
}

// What the status file says of one state (its section named by the state id in decimal), as
// the buff icons and the target window show it. A missing key reads as an empty text; a number
// that is missing or does not parse keeps the value below.
struct StateInfo {
    std::string name;  // system code page
    // 0 harmful (second row, red name); any other value beneficial (first row, green name).
    int32_t style = -1;
    int32_t seconds = 0;  // the duration the target window shows
    // States of one kind replace each other; -1 belongs to no kind.
    int32_t kind = -1;
    int32_t priority = -1;
    float iconPos[2] = {0.0f, 0.0f};   // the icon's cell on the icon sheet
    float iconSize[2] = {0.0f, 0.0f};  // the icon's size in the target window
    std::string note;                  // system code page
};

// Reads the state's section; a missing file or section gives the values above.
StateInfo ReadStateInfo(sbase::CIni* file, int32_t id);
// How many sections were read so far, for the measures that a frame reads none.
uint64_t StateInfoReads();
