// AudioSource on the real OpenAL mixer, rendered through the loopback device.
#include <gtest/gtest.h>

#include "AudioTestKit.h"
#include "platform/world/World.h"

using namespace sl;
using namespace sl::audiotest;

namespace {

// The mixer ramps gain changes over a short stretch; measure after it.
constexpr int kSettle = 512;

// Time passes for the mixer only as samples are rendered, so these tests measure durations in
// frames and never wait on a clock.
class AudioLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        registerAudioComponents(reg);
        world = std::make_unique<World>(reg);
        auto dev = openLoopbackBackend(kRate);
        ASSERT_NE(dev, nullptr) << "OpenAL Soft offers no loopback device";
        // Taken before the move, since the audio owns the device from then on. The pointer holds
        // only until another backend is set; a test that switches must point it at the new device
        // before rendering through it.
        loop = dev.get();
        world->audio().setBackend(std::move(dev));
        world->audio().addClip("tone", tone(1.0f));
        world->audio().addClip("short", tone(0.25f));
    }

    // The counter keeps object names distinct. Clip and loop are written straight to the fields,
    // so callers create the source before it goes live or before they call play().
    AudioSource& source(const std::string& clip, bool looping, GameObject* parent = nullptr) {
        auto& s = world->createObject("Src" + std::to_string(count++), parent).addComponent<AudioSource>();
        s.clip = clip;
        s.loop = looping;
        return s;
    }

    /// Renders and drops the gain ramp, then returns the level of the next stretch.
    double level(int frames = 2048) {
        loop->renderSamples(kSettle);
        return rms(loop->renderSamples(frames));
    }

    /// Frames rendered until the source stops, in chunks; -1 if it is still playing after max.
    int framesUntilStopped(const AudioSource& s, int max) {
        // The check comes before each chunk, so the result is a multiple of 64 and rounds up: a
        // voice that ends after 100 frames is reported as 128. Tests allow a few chunks of slack
        // for this.
        constexpr int chunk = 64;
        for (int done = 0; done < max; done += chunk) {
            if (!s.isPlaying()) return done;
            loop->renderSamples(chunk);
        }
        return -1;
    }

    ComponentRegistry reg;
    std::unique_ptr<World> world;
    LoopbackBackend* loop = nullptr;
    int count = 0;
};

TEST_F(AudioLoopback, LoopingClipSoundsUntilStoppedThenRendersSilence) {
    auto& s = source("tone", true);
    world->activate();
    EXPECT_EQ(peak(loop->renderSamples(1024)), 0) << "nothing plays before play()";
    s.play();
    // Two seconds of a one-second clip: it must still be sounding after wrapping around.
    loop->renderSamples(2 * kRate);
    EXPECT_TRUE(s.isPlaying());
    // A sine of amplitude A has an RMS of A / sqrt(2), so a tone at half of full scale measures
    // about 0.354.
    EXPECT_NEAR(level(), 0.5 / std::sqrt(2.0), 0.02);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    loop->renderSamples(kSettle);
    EXPECT_EQ(peak(loop->renderSamples(2048)), 0);
}

TEST_F(AudioLoopback, VolumeScalesAmplitudeAndMuteSilencesWhileStillPlaying) {
    auto& s = source("tone", true);
    world->activate();
    s.play();
    // Later levels are compared with this one as ratios, which keeps the clip's own amplitude out
    // of the expectations.
    const double full = level();
    ASSERT_GT(full, 0.3);
    for (float v : {0.5f, 0.25f, 0.1f}) {
        s.setVolume(v);
        EXPECT_NEAR(level() / full, v, 0.01) << "volume " << v;
    }
    s.setVolume(3.0f);  // clamped to full scale
    EXPECT_NEAR(level() / full, 1.0, 0.01);
    s.setMute(true);
    loop->renderSamples(kSettle);
    EXPECT_EQ(peak(loop->renderSamples(2048)), 0);
    EXPECT_TRUE(s.isPlaying());
    // Unmuting returns to the clamped volume, so the ratio is 1 and not 3.
    s.setMute(false);
    EXPECT_NEAR(level() / full, 1.0, 0.01);
}

TEST_F(AudioLoopback, PitchSetsHowLongAOneShotClipPlays) {
    // The short clip lasts a quarter of a second. Playing time is its length divided by the pitch:
    // half as many frames at pitch 2, twice as many at 0.5.
    const int clipFrames = kRate / 4;
    struct Case {
        float pitch;
        int expected;
    };
    for (const Case c : {Case{1.0f, clipFrames}, Case{2.0f, clipFrames / 2}, Case{0.5f, clipFrames * 2}}) {
        auto& s = source("short", false);
        world->activate();
        s.setPitch(c.pitch);
        s.play();
        // The limit is twice the longest expected time, so a clip that plays too long gives -1 and
        // fails instead of hanging the test.
        const int frames = framesUntilStopped(s, 4 * clipFrames);
        EXPECT_NEAR(frames, c.expected, 2 * 64 + 64) << "pitch " << c.pitch;
        // Each round makes its own source; this one is switched off so it takes no part in the
        // next.
        s.setEnabled(false);
    }
}

TEST_F(AudioLoopback, NonPositivePitchIsClampedNotRefused) {
    auto& s = source("tone", true);
    world->activate();
    s.play();
    // OpenAL has no negative pitch, so the source has to raise the value before the device sees
    // it. The field itself must show the raised value, and the voice must go on playing.
    for (float p : {0.0f, -1.0f}) {
        s.setPitch(p);
        EXPECT_GT(s.pitch, 0.0f);
        EXPECT_TRUE(s.isPlaying()) << "pitch " << p;
    }
    s.setPitch(1.0f);
    EXPECT_GT(level(), 0.3) << "the voice survived a bad pitch";
}

TEST_F(AudioLoopback, GlobalPauseSilencesHoldsPositionAndResumes) {
    auto& looping = source("tone", true);
    auto& once = source("short", false);
    auto& idle = source("short", false);
    world->activate();
    looping.play();
    once.play();
    loop->renderSamples(kRate / 8);  // half of the one-shot clip
    world->audio().setPaused(true);
    loop->renderSamples(kSettle);
    // A whole second is rendered while paused, four times the one-shot's length. Had its position
    // moved on, it would have ended here.
    EXPECT_EQ(peak(loop->renderSamples(kRate)), 0);
    EXPECT_TRUE(looping.isPlaying());
    EXPECT_TRUE(once.isPlaying()) << "a paused clip does not run out";
    EXPECT_FALSE(idle.isPlaying()) << "resuming must not start what was not playing";

    world->audio().setPaused(false);
    EXPECT_FALSE(idle.isPlaying());
    const int rest = framesUntilStopped(once, kRate);
    // Half the clip was played before the pause, so kRate / 8 frames remain. Starting over on
    // resume would take about kRate / 4.
    EXPECT_NEAR(rest, kRate / 8, 3 * 64);
    EXPECT_TRUE(looping.isPlaying());
    EXPECT_GT(level(), 0.3);
}

TEST_F(AudioLoopback, PlayWhilePausedStartsOnResume) {
    auto& s = source("tone", true);
    world->activate();
    world->audio().setPaused(true);
    // The source counts as playing from this call on, although nothing is heard until the pause
    // ends.
    s.play();
    EXPECT_TRUE(s.isPlaying());
    loop->renderSamples(kSettle);
    EXPECT_EQ(peak(loop->renderSamples(2048)), 0);
    world->audio().setPaused(false);
    EXPECT_GT(level(), 0.3);
}

TEST_F(AudioLoopback, DisabledOrInactiveSourceNeverPlays) {
    enum class Off { Component, Object, Parent };
    world->activate();
    for (const Off how : {Off::Component, Off::Object, Off::Parent}) {
        auto& parent = world->createObject("Parent" + std::to_string(count++));
        // The parent is off while the source is set up, so playOnAwake is already true when
        // switching the parent on wakes the source.
        parent.setActive(false);
        auto& s = source("tone", true, &parent);
        s.playOnAwake = true;
        parent.setActive(true);
        ASSERT_TRUE(s.isPlaying()) << "playOnAwake starts it on creation";
        // Three ways to be off: the component itself, its object, or only an object above it. Each
        // must stop the sound and make a later play() do nothing.
        switch (how) {
            case Off::Component: s.setEnabled(false); break;
            case Off::Object: s.gameObject().setActive(false); break;
            case Off::Parent: parent.setActive(false); break;
        }
        EXPECT_FALSE(s.isPlaying());
        s.play();
        EXPECT_FALSE(s.isPlaying()) << "play() while off does nothing";
        loop->renderSamples(kSettle);
        EXPECT_EQ(peak(loop->renderSamples(2048)), 0) << static_cast<int>(how);
        parent.setActive(false);  // keep it out of the next round
    }
}

TEST_F(AudioLoopback, SwitchingBackendRestartsWhatWasPlaying) {
    // This replaces the fixture's device, so loop is not used again until it points at the new one
    // below.
    world->audio().setBackend(makeSilentBackend());
    auto& playing = source("tone", true);
    auto& stopped = source("tone", true);
    world->activate();
    playing.play();
    ASSERT_TRUE(playing.isPlaying());

    auto dev = openLoopbackBackend(kRate);
    ASSERT_NE(dev, nullptr);
    loop = dev.get();
    world->audio().setBackend(std::move(dev));
    // Both sources get a voice on the new device, but only the one that was playing is started on
    // it.
    EXPECT_EQ(loop->voiceCount(), 2);
    EXPECT_TRUE(playing.isPlaying());
    EXPECT_FALSE(stopped.isPlaying());
    EXPECT_GT(level(), 0.3);
    stopped.play();
    EXPECT_TRUE(stopped.isPlaying()) << "a source that was stopped still has a working voice";
}

TEST_F(AudioLoopback, ClipAddedAfterSourceIsFoundAtPlay) {
    auto& s = source("later", true);
    world->activate();
    s.play();
    EXPECT_FALSE(s.isPlaying()) << "an unknown clip plays nothing";
    // The clip's name is looked up when play() is called. Adding the clip does not start the
    // source by itself, so play() is called again.
    world->audio().addClip("later", tone(0.5f));
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_GT(level(), 0.3);
}

TEST_F(AudioLoopback, SameCallsRenderTheSameSamples) {
    auto render = [&]() {
        // A new device for each run, so no mixer state or play position carries over from the
        // first to the second.
        auto dev = openLoopbackBackend(kRate);
        LoopbackBackend* d = dev.get();
        world->audio().setBackend(std::move(dev));
        auto& s = source("tone", true);
        world->activate();
        s.setPitch(1.3f);
        s.setVolume(0.7f);
        s.play();
        std::vector<int16_t> out = d->renderSamples(4096);
        // Without this the first run's source would still be playing and would be mixed into the
        // second run's samples.
        s.setEnabled(false);
        return out;
    };
    const auto a = render();
    const auto b = render();
    // Two silent buffers would be equal as well, so the first must contain sound for the
    // comparison to mean anything.
    EXPECT_GT(peak(a), 0);
    EXPECT_EQ(a, b);
}

}  // namespace
