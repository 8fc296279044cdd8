// The silent backend's clock, AudioSource through its type table, and opening the real device.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioTestKit.h"
#include "platform/core/Log.h"
#include "platform/world/World.h"

using namespace sl;
using namespace sl::audiotest;

namespace {

// Gives each test its own World holding one clip, "half", a 0.5 s tone of 11025 samples at 22050
// Hz. Time moves when a test calls run(), so the playing times checked below depend on counted
// frames and not on how fast the machine is.
class AudioSilent : public ::testing::Test {
protected:
    void SetUp() override {
        registerAudioComponents(reg);
        world = std::make_unique<World>(reg);
        world->audio().addClip("half", tone(0.5f));
    }

    // Each call adds another object and earlier sources stay in the world. Tests hold references
    // from earlier calls while adding more, so a component's address must not change when the
    // world grows.
    AudioSource& source(bool looping) {
        auto& s = world->createObject("Src").addComponent<AudioSource>();
        s.clip = "half";
        s.loop = looping;
        world->activate();
        return s;
    }

    /// Advances the audio clock by `seconds` in 10 ms frames.
    void run(float seconds) {
        // Rounds instead of truncating, so a product just under a whole number, such as 46.99999
        // for 0.47 s, still gives 47 frames.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 100.0f)); ++i) world->frame(0.01f);
    }

    // Declared before the world that is built from it. Members are destroyed in reverse order, so
    // the registry outlives the world.
    ComponentRegistry reg;
    std::unique_ptr<World> world;
};

TEST_F(AudioSilent, OneShotEndsAfterItsDurationAtItsPitch) {
    EXPECT_EQ(world->audio().backend().name(), "silent");
    for (const float pitch : {1.0f, 2.0f, 0.5f}) {
        auto& s = source(false);
        s.setPitch(pitch);
        s.play();
        // Pitch 2 shortens the clip to 0.25 s and pitch 0.5 stretches it to 1 s. At pitch 2 the
        // first check falls at 0.22 s and the second at 0.28 s. The three frames on each side
        // absorb rounding.
        const float length = 0.5f / pitch;
        run(length - 0.03f);
        EXPECT_TRUE(s.isPlaying()) << "pitch " << pitch;
        run(0.06f);
        EXPECT_FALSE(s.isPlaying()) << "pitch " << pitch;
        s.play();
        EXPECT_TRUE(s.isPlaying()) << "play() restarts a finished clip";
        // The source was just restarted and the world is shared by all three passes, so it is
        // silenced before the next pitch adds its own source.
        s.setEnabled(false);
    }
}

TEST_F(AudioSilent, LoopPlaysUntilStoppedAndPauseFreezesTime) {
    auto& looping = source(true);
    auto& once = source(false);
    looping.play();
    once.play();
    run(0.3f);
    world->audio().setPaused(true);
    run(5.0f);
    EXPECT_TRUE(once.isPlaying()) << "no clip time passes while paused";
    world->audio().setPaused(false);
    // Clip time is now 0.3 + 0.15 = 0.45 s, still inside the 0.5 s clip. The next 0.1 s takes it
    // to 0.55 s and ends it. Had the 5 s pause counted, the clip would have ended long before.
    run(0.15f);
    EXPECT_TRUE(once.isPlaying());
    run(0.1f);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looping.isPlaying());
    looping.stop();
    EXPECT_FALSE(looping.isPlaying());
}

TEST_F(AudioSilent, EmptyOrUnknownClipPlaysNothing) {
    world->audio().addClip("empty", AudioClip{});
    auto& s = source(true);
    // Covers a registered clip without samples, a name that was never added and an empty name.
    // play() must accept each one and leave the source not playing.
    for (const char* name : {"empty", "missing", ""}) {
        s.clip = name;
        s.play();
        EXPECT_FALSE(s.isPlaying()) << '"' << name << '"';
    }
}

TEST_F(AudioSilent, VoicesAreHeldOnlyByEnabledSourcesAndBounded) {
    std::vector<AudioSource*> all;
    // Creates ten sources more than there are voices. None has been played when the count is
    // checked, so voices are taken on activation and the last source finds none left.
    for (int i = 0; i < kMaxAudioVoices + 10; ++i) all.push_back(&source(true));
    AudioBackend& dev = world->audio().backend();
    EXPECT_EQ(dev.voiceCount(), kMaxAudioVoices);
    all.back()->play();
    EXPECT_FALSE(all.back()->isPlaying()) << "a source without a voice stays quiet";
    // These first twenty sources hold voices and give them up when disabled. The count then stays
    // 20 below the limit, because the waiting sources claim a voice in play() and not when one
    // becomes free.
    for (int i = 0; i < 20; ++i) all[static_cast<size_t>(i)]->setEnabled(false);
    EXPECT_EQ(dev.voiceCount(), kMaxAudioVoices - 20);
    all.back()->play();
    EXPECT_TRUE(all.back()->isPlaying()) << "a freed voice goes to the next source that plays";
}

TEST(AudioSource, TypeTableOffersFieldsOperationsAndWatchableState) {
    ComponentRegistry reg;
    registerAudioComponents(reg);
    World world(reg);
    world.audio().addClip("hum", tone(0.2f));
    const ComponentType* t = reg.find("AudioSource");
    ASSERT_NE(t, nullptr);
    // The cast is valid because the component was created from the type found under "AudioSource".
    auto& s = static_cast<AudioSource&>(world.createObject("Horn").addComponent(*t));
    world.activate();

    // set() returns an error text that is empty on success. A failed ASSERT leaves only this
    // lambda, so the test itself carries on.
    auto set = [&](const char* name, FieldValue v) {
        const FieldDesc* f = t->field(name);
        ASSERT_NE(f, nullptr) << name;
        ASSERT_FALSE(f->readOnly) << name;
        EXPECT_EQ(f->set(s, v), "") << name;
    };
    // ASSERT needs a function returning void, so a missing field is recorded with EXPECT and a
    // default value is returned instead of following a null pointer.
    auto get = [&](const char* name) {
        const FieldDesc* f = t->field(name);
        EXPECT_NE(f, nullptr) << name;
        return f ? f->get(s) : FieldValue{};
    };
    set("clip", std::string("hum"));
    set("loop", true);
    set("playOnAwake", false);
    set("volume", 1.5f);
    set("pitch", -2.0f);
    // Out-of-range values are accepted and adjusted, not refused: 1.5 reads back as 1, and -2
    // reads back as a positive pitch.
    EXPECT_EQ(std::get<float>(get("volume")), 1.0f);
    EXPECT_GT(std::get<float>(get("pitch")), 0.0f);

    for (const char* watch : {"isPlaying", "currentVolume", "currentPitch"}) {
        ASSERT_NE(t->field(watch), nullptr) << watch;
        EXPECT_TRUE(t->field(watch)->readOnly) << watch;
    }
    EXPECT_FALSE(std::get<bool>(get("isPlaying")));
    ASSERT_TRUE(world.invoke(s, "Play"));
    EXPECT_TRUE(std::get<bool>(get("isPlaying")));
    // One second is five times the 0.2 s clip, so only a looping source can still be playing.
    world.frame(1.0f);
    EXPECT_TRUE(std::get<bool>(get("isPlaying"))) << "looping, set through the table";
    set("volume", 0.4f);
    EXPECT_FLOAT_EQ(std::get<float>(get("currentVolume")), 0.4f);
    set("mute", true);
    // Muting takes the audible volume to zero but playback goes on, as the next check shows.
    EXPECT_EQ(std::get<float>(get("currentVolume")), 0.0f);
    EXPECT_TRUE(std::get<bool>(get("isPlaying")));
    ASSERT_TRUE(world.invoke(s, "Stop"));
    EXPECT_FALSE(std::get<bool>(get("isPlaying")));
}

// The library reads ALSOFT_DRIVERS once per process, so each case opens the device in a fresh
// copy of this test program.
void openDeviceAndExit(const char* drivers, bool expectDevice) {
    setenv("ALSOFT_DRIVERS", drivers, 1);
    Log log;
    log.setEchoToStderr(false);
    log.startCapture();
    auto dev = openOpenAlBackend(log);
    bool ok = false;
    if (expectDevice) {
        ok = dev && dev->name() == "OpenAL Soft" && log.capturedLines().empty();
        if (ok) {
            // A real voice on the real device starts and reports playing.
            AudioClip c = tone(1.0f);
            const int b = dev->uploadClip(c);
            const int v = dev->createVoice();
            dev->play(v, b, true);
            // Zero for either the clip or the voice id counts as failure.
            ok = b && v && dev->isPlaying(v);
        }
    } else {
        ok = !dev && log.capturedLines().size() == 1;
    }
    // The exit status carries the verdict to the parent process, which expects 0.
    std::exit(ok ? 0 : 1);
}

TEST(AudioDevice, NoDeviceGivesNullAndOneLogLine) {
    // The threadsafe style runs the test program again for the child instead of only forking, so
    // the library has not yet read its variable there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(openDeviceAndExit("nosuchdriver", false), ::testing::ExitedWithCode(0), "");
}

TEST(AudioDevice, NullDriverOpensTheRealBackend) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The library's null driver needs no sound hardware, so this also works on a machine without
    // any.
    EXPECT_EXIT(openDeviceAndExit("null", true), ::testing::ExitedWithCode(0), "");
}

}  // namespace
