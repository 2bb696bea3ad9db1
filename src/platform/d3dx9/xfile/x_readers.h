#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx9/xfile/x_object.h"

namespace xfile {

// Objects nest at most this deep; a deeper file is refused rather than run the stack dry.
constexpr int kMaxDepth = 200;

// The token stream after the header, in text form.
bool ReadTextObjects(const char* begin, const char* end, XDocument& document, std::string& error);
// The token stream after the header, in binary form; `float_size` is 4 or 8.
bool ReadBinaryObjects(const uint8_t* begin, const uint8_t* end, int float_size, XDocument& document,
                       std::string& error);
// The MSZIP blocks that follow the header of a compressed file, inflated.
bool InflateMszip(const uint8_t* begin, const uint8_t* end, std::vector<uint8_t>& out, std::string& error);

}  // namespace xfile
