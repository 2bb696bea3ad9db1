#include "platform/audio/sound_object.h"

#include <SDL_mixer.h>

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
    chunk_ = Mix_LoadWAV(ResolveDataPath(path).c_str());
    return chunk_ != nullptr;
}

bool SoundObject::play() { return chunk_ != nullptr && Mix_PlayChannel(-1, chunk_, 0) >= 0; }

void SoundObject::set_volume(float volume) {
    if (chunk_) Mix_VolumeChunk(chunk_, MixerVolume(volume));
}

int SoundObject::mixer_volume() const { return chunk_ ? Mix_VolumeChunk(chunk_, -1) : -1; }

}  // namespace platform
