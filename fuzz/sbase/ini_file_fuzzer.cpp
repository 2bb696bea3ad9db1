// IniFile over any bytes: each section and key name the text holds (and missing ones), read
// into buffers of every awkward size.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "sbase/ini.h"
#include "support/ini_names.h"
#include "support/scratch_data_root.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string path = fuzzsupport::WriteScratchFile("/fuzz.ini", text);
    fuzzsupport::IniNames names = fuzzsupport::FindIniNames(text, 6);
    names.sections.push_back("missing");
    names.keys.push_back("missing");
    for (const std::string& section : names.sections) {
        sbase::IniFile ini;
        ini.Set(path.c_str(), section.c_str());
        for (const std::string& key : names.keys) {
            for (int outSize : {0, 1, 2, 7, sbase::kMaxIniSize}) {
                char out[sbase::kMaxIniSize + 1];
                // The fill makes both checks work: without a terminator strlen runs on to outSize
                // or beyond, and a write past the limit changes the byte at outSize. The array's
                // extra byte keeps that index valid for kMaxIniSize.
                std::memset(out, 'x', sizeof out);
                // A size of 0 leaves no room for a terminator, so it skips this check; at size 1
                // only an empty text passes.
                if (ini.GetString(key.c_str(), out, outSize) && outSize > 0 &&
                    std::strlen(out) >= static_cast<size_t>(outSize))
                    __builtin_trap();
                // Holds after a failed look-up too; for size 0 even the first byte has to stay
                // untouched.
                if (out[outSize] != 'x') __builtin_trap();
            }
            ini.GetInt(key.c_str());
        }
    }
    return 0;
}
