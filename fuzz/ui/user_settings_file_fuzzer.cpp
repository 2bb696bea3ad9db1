// A per-user settings file over any bytes, opened for reading (which deletes a file of another
// edition) and then for writing (which repairs or rebuilds the document in memory).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/scratch_data_root.h"
#include "support/xml_walk.h"
#include "ui/user_settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzzsupport::WriteScratchFile("/Settings/User/Fuzz.xml", bytes);
    {
        UserSettingsFile reading("Fuzz.xml", "FuzzSettings", 3);
        if (TiXmlElement* settings = reading.OpenForReading("Settings")) fuzzsupport::WalkXml(settings);
    }
    fuzzsupport::WriteScratchFile("/Settings/User/Fuzz.xml", bytes);
    UserSettingsFile writing("Fuzz.xml", "FuzzSettings", 3);
    TiXmlElement* settings = writing.OpenForWriting("Settings");
    if (!settings) __builtin_trap();
    settings->SetAttribute("Volume", 5);
    fuzzsupport::WalkXml(&writing.GetDocument());
    return 0;
}
