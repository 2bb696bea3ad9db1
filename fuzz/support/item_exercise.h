#pragma once

class ItemManager;

namespace fuzzsupport {

// Builds an item record of every loaded item description with the loaded bonus attributes in
// its slots, at levels from below the first to beyond the last, and reads it the way the
// windows do: name colour, class check, attribute totals added and taken away again.
void ExerciseItems(const ItemManager& manager);

}  // namespace fuzzsupport
