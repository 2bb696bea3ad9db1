// The version file "patch.vn" from any bytes, read from a file as the client reads it and
// decoded from memory; both must agree.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "state/client_version.h"
#include "support/scratch_data_root.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzzsupport::WriteScratchFile(
        "/patch.vn", std::string_view(reinterpret_cast<const char*>(data), size));
    uint32_t fromFile = ReadClientVersion(path.c_str());
    uint32_t fromMemory = DecodeClientVersion(data, size);
    if (fromFile != fromMemory) __builtin_trap();
    FormatClientVersion("Version", fromFile);
    return 0;
}
