// The XML wrapper's loading over any bytes, then a walk over whatever document it kept.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/scratch_data_root.h"
#include "support/xml_walk.h"
#include "ui/xml_base.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzzsupport::WriteScratchFile(
        "/fuzz.xml", std::string_view(reinterpret_cast<const char*>(data), size));
    XMLBase xml;
    bool loaded = xml.Load(path.c_str());
    // A failed load keeps nothing half-parsed.
    if (!loaded && xml.GetDocument().FirstChild()) __builtin_trap();
    if (loaded && xml.RootElement()) fuzzsupport::WalkXml(xml.RootElement());
    fuzzsupport::WalkXml(&xml.GetDocument());
    return 0;
}
