// The user's map view settings file over any bytes: whatever it holds, saving the options the
// character then has into it (over what a bad file left) and reading them again gives the same
// twelve options back, for this character and for another one in the same file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "state/scene_registry.h"
#include "support/scratch_data_root.h"
#include "windows/status/world_map_set_ui.h"
#include "world/player.h"

namespace {

std::array<bool, CWorldMapSetUI::kOptions> MapViewOptions(const CWorldMapSetUI& settings) {
    std::array<bool, CWorldMapSetUI::kOptions> options{};
    for (int32_t i = 0; i < CWorldMapSetUI::kOptions; ++i)
        options[static_cast<size_t>(i)] = settings.ViewOption(i);
    return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CPlayer player;
    MainPlayer = &player;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzzsupport::WriteScratchFile("/Settings/User/MapViewSet.xml", bytes);
    CWorldMapSetUI* settings = CWorldMapSetUI::GetInstance();
    std::array<bool, CWorldMapSetUI::kOptions> first{};
    for (int32_t role : {1234, 77}) {
        player.roleId = role;
        settings->LoadSettings();
        const auto loaded = MapViewOptions(*settings);
        settings->SaveConfig();
        for (int32_t i = 0; i < CWorldMapSetUI::kOptions; ++i)
            settings->SetViewOption(i, !loaded[static_cast<size_t>(i)]);
        settings->LoadSettings();
        if (MapViewOptions(*settings) != loaded) __builtin_trap();
        if (role == 1234) first = loaded;
    }
    // The first character's element outlived the second one's save.
    player.roleId = 1234;
    settings->LoadSettings();
    if (MapViewOptions(*settings) != first) __builtin_trap();
    CWorldMapSetUI::DestroyInstance();
    MainPlayer = nullptr;
    return 0;
}
