#pragma once
#include <cstdint>

// The walk grid that path searches run on, one byte per cell, non-zero blocked. The main module
// copies the map's coarse walk grid into rows and columns 0 to 127 when the game starts; the
// rest of the 200 x 200 bytes stays 0, and searches treat every cell beyond 127 as a wall.
constexpr int kPathGridSize = 200;
constexpr int kPathMapCells = 128;
// The most points a path holds.
constexpr int kPathMaxPoints = 512;

extern uint8_t PathGrid[kPathGridSize][kPathGridSize];

// The last search's path: point i is column PathCols[i], row PathRows[i]; point 0 is the start.
extern uint16_t PathCols[kPathMaxPoints];
extern uint16_t PathRows[kPathMaxPoints];
