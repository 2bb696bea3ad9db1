#pragma once

// The path search written as plainly as it reads: a linked list of every reached cell, scanned
// from the newest to the oldest for each choice. Same arguments, result and globals as
// FindPath, and slow; the tests and the benchmark hold FindPath to its answers.
int ListFindPath(int startCol, int startRow, int goalCol, int goalRow);
