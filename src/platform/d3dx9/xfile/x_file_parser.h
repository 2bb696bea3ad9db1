#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/d3dx9/xfile/x_object.h"

namespace xfile {

// Reads a whole .X file held in memory. The form (text, binary, or either compressed) and the
// float size come from the 16-byte header alone. Template definitions are skipped, references
// are resolved to the named objects they name. False, with a one-line reason in `error`, for
// anything that is not a complete, well-formed file.
bool ParseXFile(const uint8_t* data, size_t size, XDocument& document, std::string& error);

}  // namespace xfile
