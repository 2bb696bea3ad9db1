#pragma once
#include <cstddef>

class ItemManager;

namespace fuzzsupport {

// Builds an item record of every loaded item description with the loaded bonus attributes in
// its slots, at levels from below the first to beyond the last, and reads it the way the
// windows do: name colour, class check, attribute totals added and taken away again.
void ExerciseItems(const ItemManager& manager);

// Looks up the forge rows of ids -1 to 63 and traps when a row holds more values than the
// input had bytes: every value comes from at least one byte of the file.
void CheckForgeRows(const ItemManager& manager, size_t inputSize);

}  // namespace fuzzsupport
