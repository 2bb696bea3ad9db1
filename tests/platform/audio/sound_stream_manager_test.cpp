/*
 * Exercises the sound manager, its sounds and its stream on top of SDL_mixer, checking the mixer's
 * own counters as well as the objects' return values. The fixture writes small sample files,
 * installs the manager and fetches the singleton; its tests then create sounds or the stream from
 * that singleton, and teardown uninstalls it. The manager is process-wide state, so a test that
 * uninstalls it has to install it again before further use. The volume table runs without the
 * fixture.
 */
#include "platform/audio/sound_stream_manager.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/mixer_volume.h"
#include "platform/audio/sound_object.h"
#include "platform/audio/sound_stream.h"
#include "support/temp_dir.h"
#include "support/wav_file.h"

namespace {

using platform::SoundObject;
using platform::SoundStream;
using platform::SoundStreamManager;

std::string TitleMusic() { return (testsupport::ContentDir() / "BGM" / "Nemea_2.ogg").string(); }

// The mixer on SDL's dummy driver: it consumes samples in real time, so a sound of several
// seconds is still playing when the test looks.
class SoundStreamManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("long.wav", testsupport::ToneWav(5.0));
        dir.Write("short.wav", testsupport::ToneWav(0.05));
        // The content of these two files does not match their extension, so loading them fails on
        // what they hold and not on a missing file.
        dir.Write("text.ogg", "plain text, no Ogg pages");
        dir.Write("broken.wav", "RIFF....WAVEfmt but nothing more");
        ASSERT_TRUE(SoundStreamManager::install(nullptr));
        audio = SoundStreamManager::singleton();
        ASSERT_NE(audio, nullptr);
    }
    void TearDown() override { SoundStreamManager::uninstall(); }

    testsupport::ScopedTempDir dir;
    SoundStreamManager* audio = nullptr;
};

// The factor is 128, rounded to the nearest integer: 0.3 gives 38.4 and so 38, while 0.004 gives
// 0.512 and so 1. Values outside 0 to 1 are held to the ends. NaN has its own row because
// comparisons with it are false, so a plain clamp can let it through.
TEST(MixerVolumeTest, GameVolumesBecomeMixerVolumesHeldToTheirRange) {
    const struct {
        double volume;
        int mixer;
    } cases[] = {
        {0.0, 0},
        {1.0, 128},
        {0.5, 64},
        {0.75, 96},
        {0.25, 32},
        {0.3, 38},
        {0.001, 0},
        {0.004, 1},
        {-0.5, 0},
        {1.5, 128},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::MixerVolume(c.volume), c.mixer) << c.volume;
}

TEST_F(SoundStreamManagerTest, InstallIsOnceAndUninstallForgetsTheLibrary) {
    EXPECT_TRUE(SoundStreamManager::install(nullptr));
    EXPECT_EQ(SoundStreamManager::singleton(), audio);
    SoundStreamManager::uninstall();
    EXPECT_EQ(SoundStreamManager::singleton(), nullptr);
    // Uninstalling twice in a row has to be accepted, since TearDown calls it whatever state the
    // test left.
    SoundStreamManager::uninstall();
    // A second install after an uninstall opens the device again.
    ASSERT_TRUE(SoundStreamManager::install(nullptr));
    EXPECT_NE(SoundStreamManager::singleton(), nullptr);
}

TEST_F(SoundStreamManagerTest, SoundsPlayOnceAtTheirVolume) {
    SoundObject* sound = audio->create_sound();
    EXPECT_FALSE(sound->play()) << "nothing loaded";
    // -1 marks an object with no sound loaded, because 0 is a valid, silent volume.
    EXPECT_EQ(sound->mixer_volume(), -1);
    ASSERT_TRUE(sound->load("long.wav"));
    sound->set_volume(0.5f);
    EXPECT_EQ(sound->mixer_volume(), 64);
    ASSERT_TRUE(sound->play());
    EXPECT_EQ(Mix_Playing(-1), 1);
    ASSERT_TRUE(sound->play());
    EXPECT_EQ(Mix_Playing(-1), 2) << "a second request plays over the first";
    Mix_HaltChannel(-1);

    // Played once, a short sound ends by itself; a looped one would play on.
    SoundObject* click = audio->create_sound();
    ASSERT_TRUE(click->load("short.wav"));
    ASSERT_TRUE(click->play());
    // Waits at most 300 times 10 ms, three seconds, for the short tone, and leaves early once no
    // channel is busy.
    for (int i = 0; i < 300 && Mix_Playing(-1) != 0; ++i) SDL_Delay(10);
    EXPECT_EQ(Mix_Playing(-1), 0);
    // The long tone starts again so that the final count of 1 shows that the failed loads and the
    // releases below leave a playing channel alone.
    ASSERT_TRUE(sound->play());

    // Files that are missing or are no WAV leave the object empty and silent.
    SoundObject* missing = audio->create_sound();
    EXPECT_FALSE(missing->load("nowhere.wav"));
    EXPECT_FALSE(missing->is_loaded());
    SoundObject* broken = audio->create_sound();
    EXPECT_FALSE(broken->load("broken.wav"));
    EXPECT_FALSE(broken->play());
    EXPECT_FALSE(broken->load("text.ogg"));
    audio->release_sound(missing);
    audio->release_sound(broken);
    audio->release_sound(nullptr);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(SoundStreamManagerTest, TheStreamOpensPlaysLoopsStopsAndTakesItsVolume) {
    SoundStream* stream = audio->create_stream();
    EXPECT_FALSE(stream->play(false)) << "nothing open";
    ASSERT_EQ(stream->open(TitleMusic()), 1);
    EXPECT_FALSE(stream->is_playing());
    stream->set_volume(0.25f);
    // An argument of -1 only queries the music volume; 0.25 of 128 is 32.
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    ASSERT_TRUE(stream->play(true));
    EXPECT_TRUE(stream->is_playing());
    stream->stop();
    EXPECT_FALSE(stream->is_playing());

    // Opening another file stops the playing one; a file that does not open leaves the
    // stream empty and silent.
    ASSERT_TRUE(stream->play(false));
    EXPECT_EQ(stream->open("nowhere.ogg"), 0);
    EXPECT_FALSE(stream->is_playing());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_FALSE(stream->play(true));
    EXPECT_EQ(stream->open("broken.wav"), 0);
    EXPECT_EQ(stream->open("text.ogg"), 0);
    EXPECT_EQ(stream->open("long.wav"), 1) << "the stream plays any format the mixer decodes";
    audio->release_stream(stream);
}

}  // namespace
