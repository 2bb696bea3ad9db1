#include "platform/audio/sound_object.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

#include "platform/audio/mixer_volume.h"
#include "platform/win/data_file.h"

namespace platform {

SoundObject::~SoundObject() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

bool SoundObject::load(const std::string& path) {
    if (chunk_) {
        Mix_FreeChunk(chunk_);
        chunk_ = nullptr;
    }
    // Most numbered sounds do not exist: a missing file is found out here, cheaply and without
    // the mixer recording an error for it.
    FILE* file = OpenDataFile(path, "rb");
    if (!file) return false;
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    if (!stream) {
        std::fclose(file);
        return false;
    }
    // The mixer does not close its source on every failure (a file of no known format); closing
    // it here covers them all.
    chunk_ = Mix_LoadWAV_RW(stream, 0);
    SDL_RWclose(stream);
    return chunk_ != nullptr;
}

bool SoundObject::play() { return chunk_ != nullptr && Mix_PlayChannel(-1, chunk_, 0) >= 0; }

bool SoundObject::is_playing() const {
    if (!chunk_) return false;
    const int channels = Mix_AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel)
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk_) return true;
    return false;
}

void SoundObject::set_volume(float volume) {
    if (chunk_) Mix_VolumeChunk(chunk_, MixerVolume(volume));
}

int SoundObject::mixer_volume() const { return chunk_ ? Mix_VolumeChunk(chunk_, -1) : -1; }

}  // namespace platform
