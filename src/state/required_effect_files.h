#pragma once
#include <array>

// The effect files every map change checks before it loads the map, in the order they are
// checked, as named under the data tree's "./Effect/" folder. The client cannot play without
// any one of them, so a missing file ends it before a half-working game is entered.
extern const std::array<const char*, 91> kRequiredEffectFiles;

// Opens each required file in order; at the first one that cannot be opened shows its path in a
// "File Error" box and ends the process with exit code 1. Returns only when all are present.
void CheckRequiredEffectFiles();
