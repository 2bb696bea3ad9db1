#pragma once
#include <string>

typedef struct _Mix_Music Mix_Music;

namespace platform {

// The one music stream: an Ogg Vorbis file decoded while it plays. Made and released by the
// SoundStreamManager.
class SoundStream {
public:
    SoundStream() = default;
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Stops and drops the current file, then opens the named one (a data path): 1 when it
    // opened, 0 when it didn't (the stream is then empty and silent).
    int open(const std::string& path);
    // Plays the open file from its start, over and over with `loop`, else once; false when
    // nothing is open or the mixer refused.
    bool play(bool loop);
    void stop();
    // Volume 0 to 1 of the music, now and for later playing.
    void set_volume(float volume);
    bool is_playing() const;

private:
    Mix_Music* music_ = nullptr;
};

}  // namespace platform
