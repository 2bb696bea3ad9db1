#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "scene/map_file.h"

// The order in which a map's scene nodes are created. The loader walks the records in byte-wise
// name order, over and over, creating each record whose parent exists, until a walk creates
// nothing. A record therefore comes in the walk after its parent's, or in the same walk when
// the parent's name sorts first; that walk number, then the name, gives the order directly,
// without repeating walks (a chain whose parents sort after their children would take one walk
// per node). Of records sharing a name only the last in the file takes part; records whose
// parent never exists, cycles included, are left out. Answers indexes into `records`.
std::vector<uint32_t> SceneNodeCreationOrder(std::span<const MapNodeRecord> records);
