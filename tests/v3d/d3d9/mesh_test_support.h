#pragma once
#include <string>
#include <vector>

// A .X text of one frame "Root" with `bones` child frames "B0".. (identity) and one mesh per
// entry of `meshes`: a triangle near the origin whose three vertices all follow the named bone
// (offset identity), so a bone's frame matrix moves its triangle by exactly that matrix.
std::string SkinnedTrianglesFile(int bones, const std::vector<std::string>& meshes);
