#pragma once
#include <ostream>
#include <string>

namespace meshinfo {

// Imports one .X file through the engine's importer on the null device and writes its summary
// to `out`: frames, mesh containers, triangles, vertices, distinct bones, animation sets, then
// each set's name and period in file order. A file that cannot be imported gives one line on
// `err`. Answers the exit status: 0 or 1.
int Describe(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace meshinfo
