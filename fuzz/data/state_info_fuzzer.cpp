// The states' section of the status file (Status.ini) over any bytes: every section read as the
// buff icons and the target window read it, then all of them placed as the main player's states.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "sbase/ini.h"
#include "state/engine_handles.h"
#include "support/scratch_data_root.h"
#include "windows/status/player_states.h"
#include "windows/status/state_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzzsupport::WriteScratchFile(
        "/Settings/Sys/Status.ini", std::string_view(reinterpret_cast<const char*>(data), size));
    sbase::CIni file(path.c_str(), false);
    std::vector<int32_t> ids;
    for (const std::string& section : file.SectionNames()) {
        char* end = nullptr;
        const long id = std::strtol(section.c_str(), &end, 10);
        if (end == section.c_str() || id < INT32_MIN || id > INT32_MAX) continue;
        const StateInfo info = ReadStateInfo(&file, static_cast<int32_t>(id));
        // Icon places are finite or left at their reset values.
        for (float value : {info.iconPos[0], info.iconPos[1], info.iconSize[0], info.iconSize[1]})
            if (!std::isfinite(value)) __builtin_trap();
        ids.push_back(static_cast<int32_t>(id));
    }
    // The window without its layout keeps the states all the same.
    g_pStatusIni = &file;
    CPlayerStates* states = CPlayerStates::GetInstance();
    std::vector<uint16_t> seconds(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) seconds[i] = static_cast<uint16_t>(i * 7919);
    states->SetStates(static_cast<int32_t>(ids.size()), ids.data(), seconds.data());
    states->Update();
    if (states->GetStates().size() > 2u * CPlayerStates::kSlots) __builtin_trap();
    CPlayerStates::DestroyInstance();
    g_pStatusIni = nullptr;
    return 0;
}
