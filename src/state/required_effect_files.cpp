/*
 * Checks that a fixed list of effect files can be opened and ends the process at the first that
 * cannot. The table supplies bare names, and the check puts the folder in front of each and tries
 * them in table order. A failure is logged, then shown, then ends the process, so the caller gets
 * control back only after a full pass.
 */
#include "state/required_effect_files.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/win/data_file.h"
#include "platform/win/message_box.h"
#include "protocol/log_print.h"

// The first 82 names are 41 pairs, each "_all" file followed by its "_b" file; the last nine have
// an "_all" file alone. The size in the type must follow the list, here and in the header: too
// many names do not compile, while too few leave null pointers at the end, which the check would
// then add to a std::string.
const std::array<const char*, 91> kRequiredEffectFiles = {
    "effect_blade_003_all.rvm",     "effect_blade_003_b.rvm",      "effect_blade_004_all.rvm",
    "effect_blade_004_b.rvm",       "effect_blade_005_all.rvm",    "effect_blade_005_b.rvm",
    "effect_blade_001_all.rvm",     "effect_blade_001_b.rvm",      "effect_blade_002_all.rvm",
    "effect_blade_002_b.rvm",       "effect_blood_001_all.rvm",    "effect_blood_001_b.rvm",
    "effect_blood_002_all.rvm",     "effect_blood_002_b.rvm",      "effect_fettle_012_all.rvm",
    "effect_fettle_012_b.rvm",      "effect_fettle_007_all.rvm",   "effect_fettle_007_b.rvm",
    "effect_fettle_008_all.rvm",    "effect_fettle_008_b.rvm",     "effect_spear_001_all.rvm",
    "effect_spear_001_b.rvm",       "effect_spear_002_all.rvm",    "effect_spear_002_b.rvm",
    "effect_spear_003_all.rvm",     "effect_spear_003_b.rvm",      "effect_spear_004_all.rvm",
    "effect_spear_004_b.rvm",       "effect_spear_005_all.rvm",    "effect_spear_005_b.rvm",
    "effect_spear_006_all.rvm",     "effect_spear_006_b.rvm",      "effect_spear_007_all.rvm",
    "effect_spear_007_b.rvm",       "effect_spear_008_all.rvm",    "effect_spear_008_b.rvm",
    "effect_spear_009_all.rvm",     "effect_spear_009_b.rvm",      "effect_fettle_004_all.rvm",
    "effect_fettle_004_b.rvm",      "effect_fettle_009_all.rvm",   "effect_fettle_009_b.rvm",
    "effect_fire_001_all.rvm",      "effect_fire_001_b.rvm",       "effect_thunder_003_all.rvm",
    "effect_thunder_003_b.rvm",     "effect_light_002_all.rvm",    "effect_light_002_b.rvm",
    "effect_thunder_001_all.rvm",   "effect_thunder_001_b.rvm",    "effect_fire_005_all.rvm",
    "effect_fire_005_b.rvm",        "effect_fire_003_all.rvm",     "effect_fire_003_b.rvm",
    "effect_thunder_002_all.rvm",   "effect_thunder_002_b.rvm",    "effect_fire_004_all.rvm",
    "effect_fire_004_b.rvm",        "effect_fire_002_all.rvm",     "effect_fire_002_b.rvm",
    "effect_fettle_006_all.rvm",    "effect_fettle_006_b.rvm",     "effect_fettle_001_all.rvm",
    "effect_fettle_001_b.rvm",      "effect_fettle_020_all.rvm",   "effect_fettle_020_b.rvm",
    "effect_fettle_002_all.rvm",    "effect_fettle_002_b.rvm",     "effect_ice_003_all.rvm",
    "effect_ice_003_b.rvm",         "effect_wind_001_all.rvm",     "effect_wind_001_b.rvm",
    "effect_ice_001_all.rvm",       "effect_ice_001_b.rvm",        "effect_rock_001_all.rvm",
    "effect_rock_001_b.rvm",        "effect_light_001_all.rvm",    "effect_light_001_b.rvm",
    "effect_rock_002_all.rvm",      "effect_rock_002_b.rvm",       "effect_conjuration_001_all.rvm",
    "effect_conjuration_001_b.rvm", "effect_intonate_001_all.rvm", "effect_ok_002_all.rvm",
    "effect_fettle_010_all.rvm",    "effect_recovery_001_all.rvm", "effect_fettle_011_all.rvm",
    "effect_fettle_013_all.rvm",    "effect_ice_004_all.rvm",      "effect_imbibe_001_all.rvm",
    "effect_jook_001_all.rvm",
};

void CheckRequiredEffectFiles() {
    for (const char* name : kRequiredEffectFiles) {
        const std::string path = std::string("./Effect/") + name;
        // Opening is the whole test, so a file that exists but cannot be opened counts as missing,
        // and the contents are not read. Each file is closed before the next is tried, so the loop
        // holds at most one open. The first path is "./Effect/effect_blade_003_all.rvm".
        if (FILE* file = platform::OpenDataFile(path, "rb")) {
            std::fclose(file);
            continue;
        }
        // Logged before the box is shown, so the path is recorded even if the process is ended
        // while the box is up.
        LogPrint("required effect file %s is missing: exit", path.c_str());
        platform::MessageBoxAnsi(path.c_str(), "File Error", platform::MB_OK);
        // Ends at once, as a failed start does: nothing of the game was entered, and running the
        // static destructors with the engine still up would only risk a crash on the way out.
        std::fflush(nullptr);
        // _exit does not flush stdio streams as exit does, which is why fflush(nullptr) comes
        // first.
        _exit(1);
    }
}
