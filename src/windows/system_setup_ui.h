#pragma once

#include "windows/window_singleton.h"

// The client's two volumes, 0 to 1: the music's and every sound effect's. The system settings
// own them; they are read from the user's file at the start of the client.
extern double g_dMusicVolume;
extern double g_dSoundVolume;

// The system settings window. Of it, the client core needs the exit request that closing the
// window in the game makes, and the user's volumes: kept in "SystemSetup.xml" under the data
// root's "/Settings/User/" and applied to the music and the sound effects.
class CSystemSetupUI : public WindowSingleton<CSystemSetupUI> {
public:
    ~CSystemSetupUI() = default;

    void Init() {}

    // The player asked to leave the game. Until the exit countdown exists, the client quits at
    // once: the quit message is posted.
    void RequestExit();

    // Reads both volumes from the user's file. A missing or damaged file, or one written by
    // another edition, is replaced by one with both volumes at 1; a value outside 0 to 1 reads
    // as 1.
    void LoadConfig();
    // The music volume to the music stream, when there is one.
    void ApplyMusicVolume();
    // The sound volume to every loaded sound effect.
    void ApplySoundVolume();

    static constexpr int kEdition = 1005;
    static constexpr const char* kFileName = "SystemSetup.xml";

private:
    friend class WindowSingleton<CSystemSetupUI>;
    CSystemSetupUI() = default;
};
