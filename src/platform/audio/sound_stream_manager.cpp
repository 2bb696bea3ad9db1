/*
 * Opens and closes SDL's audio and owns the sounds and streams made for the game. install must
 * succeed before singleton gives a library; the create functions then hand out plain pointers
 * whose objects stay owned by the two vectors. A pointer is good until it is released or uninstall
 * runs. uninstall takes things down in the reverse order of install, with the owned objects freed
 * before the mixer closes.
 */
#include "platform/audio/sound_stream_manager.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>

#include "platform/audio/sound_object.h"
#include "platform/audio/sound_stream.h"

namespace platform {
namespace {

// Null means not installed; install, singleton and uninstall all go by this pointer.
std::unique_ptr<SoundStreamManager> g_installed;

template <class T>
void Erase(std::vector<std::unique_ptr<T>>& owned, T* object) {
    // Compares addresses without following the pointer, so null or a pointer not held here matches
    // nothing and the vector stays as it was.
    owned.erase(std::remove_if(owned.begin(), owned.end(),
                               [object](const auto& held) { return held.get() == object; }),
                owned.end());
}

}  // namespace

bool SoundStreamManager::install(HWND) {
    // A second call must not open the device again, since uninstall closes it just once.
    if (g_installed) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "audio: no audio device: %s\n", SDL_GetError());
        return false;
    }
    // Ogg is the one compressed format the client plays; WAV needs no decoder library.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        std::fprintf(stderr, "audio: no Ogg Vorbis decoder: %s\n", Mix_GetError());
    // Each failure from here on undoes the steps already taken, so that a later install can start
    // afresh. The missing Ogg decoder above is only reported, because WAV effects still play
    // without it.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
        std::fprintf(stderr, "audio: mixer could not open: %s\n", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    // The constructor is private, which rules out std::make_unique here.
    g_installed.reset(new SoundStreamManager());
    return true;
}

SoundStreamManager* SoundStreamManager::singleton() { return g_installed.get(); }

void SoundStreamManager::uninstall() {
    if (!g_installed) return;
    // Channel -1 stands for every channel: nothing may still be playing a chunk when its
    // SoundObject frees it.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // The objects free their mixer data, which needs the mixer still open.
    g_installed.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Defined here, where SoundObject and SoundStream are complete types; the header only declares
// them, and unique_ptr needs the full type to delete.
SoundStreamManager::~SoundStreamManager() = default;

SoundObject* SoundStreamManager::create_sound() {
    // The vector may move its unique_ptrs as it grows, but the object stays where it is, so
    // pointers handed out earlier remain good.
    return sounds_.emplace_back(std::make_unique<SoundObject>()).get();
}

void SoundStreamManager::release_sound(SoundObject* sound) { Erase(sounds_, sound); }

SoundStream* SoundStreamManager::create_stream() {
    return streams_.emplace_back(std::make_unique<SoundStream>()).get();
}

void SoundStreamManager::release_stream(SoundStream* stream) { Erase(streams_, stream); }

}  // namespace platform
