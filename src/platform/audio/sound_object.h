#pragma once
#include <string>

struct Mix_Chunk;

namespace platform {

// One sound effect: a WAV file decoded into memory, played once per request on a free mixer
// channel. Made and released by the SoundStreamManager.
class SoundObject {
public:
    SoundObject() = default;
    ~SoundObject();
    SoundObject(const SoundObject&) = delete;
    SoundObject& operator=(const SoundObject&) = delete;

    // Decodes the file (a data path); false, leaving the object empty, when it can't.
    bool load(const std::string& path);
    bool is_loaded() const { return chunk_ != nullptr; }
    // Starts the sound once on a free channel; false when empty or when every channel is busy.
    bool play();
    // Whether a channel is playing the sound now.
    bool is_playing() const;
    // Volume 0 to 1 for every later and current playing of this sound.
    void set_volume(float volume);
    // The mixer's volume of the sound (0 to 128); -1 while empty.
    int mixer_volume() const;

private:
    Mix_Chunk* chunk_ = nullptr;
};

}  // namespace platform
