// The camps' level-up texts over any bytes: whatever the file holds, every kept text fits its
// limit.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/scratch_data_root.h"
#include "windows/status/system_bar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::ScratchRoot();
    fuzzsupport::WriteScratchFile("/Settings/Sys/LevUpMsg.xml",
                                  std::string_view(reinterpret_cast<const char*>(data), size));
    SystemBar* bar = SystemBar::GetInstance();
    bar->LoadLevelUpTexts();
    for (const auto* table : {&bar->AthensLevelUps(), &bar->SpartaLevelUps()})
        for (const auto& [level, text] : *table)
            if (text.size() > SystemBar::kMaxLevelUpText) __builtin_trap();
    SystemBar::DestroyInstance();
    return 0;
}
