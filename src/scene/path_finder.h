#pragma once

// Searches PathGrid for a path from the start cell to the goal cell over the eight neighbours
// of each cell (a straight step costs 10, a diagonal one 14, the estimate is ten times the
// Manhattan distance) and writes it to PathCols and PathRows, start first. Returns the number
// of points written:
// - 1 when the start is the goal, or when its four straight neighbours are walls (no search);
// - when the goal is not reached within 8000 expansions, or cannot be reached, the path leads
//   to the reached cell nearest to the goal;
// - of a path longer than 512 points, its first 512 from the start;
// - 0 when the start or the goal lies outside columns and rows 0 to 127.
// A blocked start cell is searched from as if it were free.
int FindPath(int startCol, int startRow, int goalCol, int goalRow);
