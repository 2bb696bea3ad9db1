#pragma once
#include <cstdint>

#include "windows/game_window_base.h"

// The client's two volumes, 0 to 1: the music's and every sound effect's. The system settings
// own them; they are read from the user's file at the start of the client.
extern double g_dMusicVolume;
extern double g_dSoundVolume;

// The system settings window. Of it, the client core needs the exit request that closing the
// window in the game makes, and the user's volumes: kept in "SystemSetup.xml" under the data
// root's "/Settings/User/" and applied to the music and the sound effects.
class CSystemSetupUI : public GameWindowOf<CSystemSetupUI> {
public:
    // The player asked to leave the game: the server is told, and a 20-second countdown runs
    // in the confirmation box (unless another question holds it) until the client quits.
    void RequestExit();
    // Cancel of the countdown's box: the server is told the player stays.
    void CancelExit();
    // Every interface step while the countdown runs: quits once its time is up, and writes the
    // seconds left into the box.
    void UpdateExit();
    bool IsExitRunning() const { return exitRunning_ != 0; }
    void UpdatePerStep() override {
        if (IsExitRunning()) UpdateExit();
    }

    // Reads both volumes from the user's file. A missing or damaged file, or one written by
    // another edition, is replaced by one with both volumes at 1; a value outside 0 to 1 reads
    // as 1.
    // The title screen reads them before any window exists.
    static void LoadConfig();
    // The music volume to the music stream, when there is one.
    static void ApplyMusicVolume();
    // The sound volume to every loaded sound effect.
    static void ApplySoundVolume();

    static constexpr int kEdition = 1005;
    static constexpr const char* kFileName = "SystemSetup.xml";

private:
    friend class GameWindowOf<CSystemSetupUI>;
    // The window owns what the exit countdown's box does while it exists.
    CSystemSetupUI();
    ~CSystemSetupUI() override;

    // The exit countdown: running, its length in seconds, when it started on the calendar clock
    // and on the multimedia timer.
    uint8_t exitRunning_ = 0;
    int32_t exitLength_ = 0;
    int64_t exitStartTime_ = 0;
    uint32_t exitStartTick_ = 0;
};
