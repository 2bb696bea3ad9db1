// The user's system settings file over any bytes: whatever it holds, both volumes end up
// within 0 to 1, and saving into it afterwards (over what a bad file left) reads back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "state/global_sound.h"
#include "support/scratch_data_root.h"
#include "windows/status/system_setup_ui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzzsupport::WriteScratchFile("/Settings/User/SystemSetup.xml", bytes);
    g_dMusicVolume = 0.5;
    g_dSoundVolume = 0.5;
    CSystemSetupUI::GetInstance()->LoadConfig();
    if (!(g_dMusicVolume >= 0.0 && g_dMusicVolume <= 1.0)) __builtin_trap();
    if (!(g_dSoundVolume >= 0.0 && g_dSoundVolume <= 1.0)) __builtin_trap();
    fuzzsupport::WriteScratchFile("/Settings/User/SystemSetup.xml", bytes);
    g_dMusicVolume = 0.25;
    g_dSoundVolume = 0.75;
    CSystemSetupUI::SaveConfig();
    CSystemSetupUI::LoadConfig();
    if (g_dMusicVolume != 0.25 || g_dSoundVolume != 0.75) __builtin_trap();
    return 0;
}
