// CIni over any bytes, then every kind of look-up of the names the text holds and of names
// it doesn't.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sbase/ini.h"
#include "support/ini_names.h"
#include "support/scratch_data_root.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string path = fuzzsupport::WriteScratchFile("/fuzz.ini", text);
    // The critical flag only adds error boxes (printed without a display); both paths run.
    sbase::CIni ini(path.c_str(), size % 2 == 1);
    fuzzsupport::IniNames names = fuzzsupport::FindIniNames(text, 8);
    names.sections.push_back("missing");
    names.keys.push_back("missing");
    for (const std::string& section : names.sections) {
        ini.HasSection(section.c_str());
        for (const std::string& key : names.keys) {
            ini.GetInt(section.c_str(), key.c_str());
            ini.GetFloat(section.c_str(), key.c_str());
            std::string_view value = ini.GetString(section.c_str(), key.c_str());
            if (value != "NULL" && value.size() > size) __builtin_trap();
        }
    }
    return 0;
}
