#pragma once
#include <random>

// Walk maps for the path search's tests and benchmark, drawn into PathGrid.

// Sets rows and columns 0 to 127 to `value` and the rest of the grid to 0.
void FillPathMap(int value);

// Fills the square of `size` cells at (left, top) with a maze: rooms on even offsets joined
// by a random depth-first walk, every other cell wall; one way between any two rooms.
void CarvePathMaze(std::mt19937& random, int left, int top, int size);
