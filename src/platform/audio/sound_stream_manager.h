#pragma once
#include <memory>
#include <vector>

#include "platform/win/win_types.h"

namespace platform {

class SoundObject;
class SoundStream;

// The audio library: the mixer opened on the default output device, the sound objects and
// the music streams made through it. It owns what it makes: releasing an object, or
// uninstalling, frees it.
class SoundStreamManager {
public:
    // Opens the audio device and the mixer for the window's process; true when sound can play
    // (also when already installed). A failure is reported on standard error.
    static bool install(HWND window);
    // The installed library, or null.
    static SoundStreamManager* singleton();
    // Stops every sound, frees every object made and closes the device.
    static void uninstall();

    SoundObject* create_sound();
    // Frees the object; null or an object of another library is ignored.
    void release_sound(SoundObject* sound);
    SoundStream* create_stream();
    void release_stream(SoundStream* stream);

    // Mixer channels, so that this many effects can sound at once.
    static constexpr int kChannels = 32;

    ~SoundStreamManager();

private:
    SoundStreamManager() = default;

    std::vector<std::unique_ptr<SoundObject>> sounds_;
    std::vector<std::unique_ptr<SoundStream>> streams_;
};

}  // namespace platform
