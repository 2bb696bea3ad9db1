/*
 * Defines the zero-initialised grid and path arrays that path searches share.
 */
#include "scene/path_grid.h"

uint8_t PathGrid[kPathGridSize][kPathGridSize];
uint16_t PathCols[kPathMaxPoints];
uint16_t PathRows[kPathMaxPoints];
