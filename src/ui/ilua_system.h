#pragma once
#include <cstdint>

// What the GUI needs of the script host: running an element's handler text.
class ILUASystem {
public:
    virtual ~ILUASystem() = default;
    // Runs a chunk of Lua; 0 when it ran without error.
    virtual int32_t DoString(const char* chunk) = 0;
};
