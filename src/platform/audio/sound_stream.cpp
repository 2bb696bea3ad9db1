/*
 * Plays one music file at a time through SDL_mixer's music channel. open replaces the file, play
 * starts it, and music_ is null whenever nothing is loaded, which makes play and is_playing answer
 * false. Halting and volume act on the mixer's channel, not on the file.
 */
#include "platform/audio/sound_stream.h"

#include <SDL_mixer.h>

#include "platform/audio/mixer_volume.h"
#include "platform/win/data_file.h"

namespace platform {

SoundStream::~SoundStream() {
    stop();
    if (music_) Mix_FreeMusic(music_);
}

int SoundStream::open(const std::string& path) {
    // Halts the music while music_ still tells stop that there is something to halt; the old file
    // is freed after that.
    stop();
    if (music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    music_ = Mix_LoadMUS(ResolveDataPath(path).c_str());
    return music_ != nullptr ? 1 : 0;
}

// The mixer takes a loop count: -1 repeats without end, 0 plays once.
bool SoundStream::play(bool loop) { return music_ != nullptr && Mix_PlayMusic(music_, loop ? -1 : 0) == 0; }

void SoundStream::stop() {
    // The client has one stream, so the mixer's one music channel plays only ours.
    if (music_) Mix_HaltMusic();
}

// Needs no open file: the level belongs to the music channel, so one set before open holds for the
// file played later.
void SoundStream::set_volume(float volume) { Mix_VolumeMusic(MixerVolume(volume)); }

bool SoundStream::is_playing() const { return music_ != nullptr && Mix_PlayingMusic() != 0; }

}  // namespace platform
