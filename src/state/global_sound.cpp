/*
 * Keeps one music stream and a table of numbered effects, all gated by one flag. InstallSound must
 * succeed first, because CreateSounds, both play calls and UninstallSound return at once while the
 * flag is false. CreateSounds then fills the stream and the table that the play calls read, and
 * UninstallSound resets all three so that later calls do nothing.
 */
#include "state/global_sound.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "platform/audio/sound_object.h"
#include "platform/audio/sound_stream.h"
#include "platform/audio/sound_stream_manager.h"
#include "platform/win/data_file.h"
#include "state/client_config.h"

namespace {

// The names in the sound folder, in lower case. Most of the 999 numbered sounds do not exist,
// and asking the file system for each one by name (case-insensitively) would cost more than
// everything else start-up makes here.
std::set<std::string> SoundFolderNames() {
    std::set<std::string> names;
    std::error_code error;
    // With an error code passed in, a missing folder does not throw: the loop never runs and the
    // empty set makes CreateSounds skip every entry.
    std::filesystem::directory_iterator entry(platform::ResolveDataPath("./sound"), error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        std::string name = entry->path().filename().string();
        // The cast to unsigned char matters: std::tolower is undefined for negative values, which
        // bytes above 127 can be.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        names.insert(std::move(name));
    }
    return names;
}

}  // namespace

bool g_bSoundEnabled = false;
double g_dMusicVolume = 1.0;
double g_dSoundVolume = 1.0;
std::array<platform::SoundObject*, kSoundTableSize> g_pSoundTable{};
platform::SoundStream* g_pMusicStream = nullptr;

bool InstallSound(HWND window) {
    g_bSoundEnabled = g_nSound == 1 && platform::SoundStreamManager::install(window);
    return g_bSoundEnabled;
}

void CreateSounds() {
    platform::SoundStreamManager* audio = platform::SoundStreamManager::singleton();
    if (!g_bSoundEnabled || !audio) return;
    g_pMusicStream = audio->create_stream();
    const std::set<std::string> present = SoundFolderNames();
    char name[16];
    for (int i = 0; i < kSoundTableSize; ++i) {
        // Pads to three digits: 7 gives "007.wav" and 998 gives "998.wav".
        std::snprintf(name, sizeof name, "%03d.wav", i);
        g_pSoundTable[i] = nullptr;
        if (present.count(name) == 0) continue;
        platform::SoundObject* sound = audio->create_sound();
        if (!sound->load(std::string("./sound/") + name)) {
            // A sound that fails to load goes back to the manager, and its entry stays null so
            // that PlaySoundByIndex skips it.
            audio->release_sound(sound);
            sound = nullptr;
        }
        g_pSoundTable[i] = sound;
    }
}

void PlayMusic(const char* fileName, int loop) {
    if (!g_bSoundEnabled || !g_pMusicStream || !fileName) return;
    g_pMusicStream->stop();
    // The previous piece is already stopped here, so a file that fails to open leaves no music
    // playing.
    if (g_pMusicStream->open(fileName) != 1) return;
    g_pMusicStream->set_volume(static_cast<float>(g_dMusicVolume));
    g_pMusicStream->play(loop != 0);
}

void PlaySoundByIndex(int index) {
    if (!g_bSoundEnabled || index < 0 || index >= kSoundTableSize || !g_pSoundTable[index]) return;
    g_pSoundTable[index]->play();
}

void UninstallSound() {
    if (!g_bSoundEnabled) return;
    if (platform::SoundStreamManager* audio = platform::SoundStreamManager::singleton()) {
        if (g_pMusicStream) {
            g_pMusicStream->stop();
            // The stream must be handed back before uninstall, while the manager that made it
            // still exists.
            audio->release_stream(g_pMusicStream);
        }
        platform::SoundStreamManager::uninstall();
    }
    g_pMusicStream = nullptr;
    g_pSoundTable.fill(nullptr);
    g_bSoundEnabled = false;
}
