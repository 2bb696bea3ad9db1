#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The readers open their files by data path under the localisation root. A fuzzer hands them
// its bytes as those files inside a scratch root of its own, on a memory file system where
// there is one, removed again when the process ends normally.
namespace fuzzsupport {

// Creates the scratch root on first use and makes it the localisation root.
const std::string& ScratchRoot();

// Writes the bytes to the scratch root followed by `relativePath` (which begins with "/"),
// creating its folders; answers the full path.
std::string WriteScratchFile(std::string_view relativePath, std::string_view bytes);
// Removes a file written before, so that a part missing from the next input is missing there too.
void RemoveScratchFile(std::string_view relativePath);

// One input feeds several files (or a file and a text): its parts are separated by this line,
// which the seeds carry and the fuzzer learns from the comparisons. Missing parts are empty.
constexpr std::string_view kPartSeparator = "\n#%#\n";
std::vector<std::string_view> SplitInput(const uint8_t* data, size_t size, size_t parts);

}  // namespace fuzzsupport
