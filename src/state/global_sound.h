#pragma once
#include <array>

#include "platform/win/win_types.h"

namespace platform {
class SoundObject;
class SoundStream;
}  // namespace platform

// The numbered sound effects and the music stream, and the two ways everything plays them.

constexpr int kSoundTableSize = 999;

// True when the configuration asked for sound and the audio library was installed; every sound
// and volume call tests it first.
extern bool g_bSoundEnabled;
// The client's two volumes, 0 to 1: the music's and every sound effect's. The system settings
// set them; they are read from the user's file at the start of the client.
extern double g_dMusicVolume;
extern double g_dSoundVolume;
// Entry i holds "./sound/%03d.wav" of i when that file loaded, else null.
extern std::array<platform::SoundObject*, kSoundTableSize> g_pSoundTable;
// The one music stream, or null.
extern platform::SoundStream* g_pMusicStream;

// Start-up's audio step: installs the audio library on the window only when the configured
// SOUND is exactly 1, and answers (and keeps in g_bSoundEnabled) whether sound is on.
bool InstallSound(HWND window);
// With sound enabled: makes the music stream, then tries every entry of the sound table.
void CreateSounds();
// With sound enabled and a stream: stops it, opens the file and, when it opened, plays it at
// the settings' music volume, looping when `loop` is non-zero.
void PlayMusic(const char* fileName, int loop);
// Plays entry `index` once when sound is enabled, the index is 0 to 998 and the entry loaded.
void PlaySoundByIndex(int index);
// With sound enabled: stops the music, hands the stream back, uninstalls the audio library and
// forgets the table (the library freed its entries).
void UninstallSound();
