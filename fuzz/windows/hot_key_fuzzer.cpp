// The hot-key table over any bytes: whatever the file holds, every binding is one of the known
// actions under a code no larger than a key with all three modifiers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/scratch_data_root.h"
#include "ui/gui_event.h"
#include "windows/status/hot_key.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::ScratchRoot();
    fuzzsupport::WriteScratchFile("/UI/XML/HotKey.xml",
                                  std::string_view(reinterpret_cast<const char*>(data), size));
    HotKey* keys = HotKey::GetInstance();
    keys->Init();
    size_t found = 0;
    for (int32_t code = 0; code <= UI::HotKeyCode(HotKey::kMaxVirtualKey, true, true, true); ++code)
        if (const std::string* action = keys->GetAction(code)) {
            ++found;
            bool known = false;
            for (const char* const* name = HotKey::kActionNames; *name; ++name)
                known = known || *action == *name;
            if (!known) __builtin_trap();
        }
    if (found != keys->GetBindingCount()) __builtin_trap();
    HotKey::DestroyInstance();
    return 0;
}
