// The state-effect settings (Status.ini) over any bytes, then every section's settings read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "data/state_effect_manager.h"
#include "support/scratch_data_root.h"

// Round-trips the input through a scratch file into a manager, then probes it by section number
// and traps when a stored path lacks its terminator or the lookups outnumber the manager's own
// count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzzsupport::WriteScratchFile(
        "/Settings/Sys/Status.ini", std::string_view(reinterpret_cast<const char*>(data), size));
    CStateEffectManager manager;
    manager.Load(path.c_str());
    size_t found = 0;
    for (int32_t section = 0; section < 256; ++section) {
        const StateEffectConfig* config = manager.FindConfig(section);
        if (!config) continue;
        ++found;
        // strnlen stops at kPathBytes and returns that value only when the field holds no zero
        // byte, so equality means unterminated.
        for (int slot = 0; slot < StateEffectConfig::kSlots; ++slot) {
            // Each path is cut inside its field and terminated.
            if (strnlen(config->effectFiles[slot], StateEffectConfig::kPathBytes) ==
                    StateEffectConfig::kPathBytes ||
                strnlen(config->textureFiles[slot], StateEffectConfig::kPathBytes) ==
                    StateEffectConfig::kPathBytes)
                __builtin_trap();
        }
    }
    // Only an upper bound: configurations numbered outside 0 to 255 would be counted but not
    // probed.
    if (found > manager.ConfigCount()) __builtin_trap();
    return 0;
}
