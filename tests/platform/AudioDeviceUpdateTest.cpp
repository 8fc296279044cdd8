// What a source hands its device: settings that change reach it in one call, unchanged ones and
// stopping a voice that never started do not reach it at all.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AudioTestKit.h"
#include "platform/world/World.h"

using namespace sl;
using namespace sl::audiotest;

namespace {

/// The silent backend, with a record of the level and stop calls it was given.
class RecordingBackend : public AudioBackend {
public:
    // One recorded setGainPitch call, in the order received. The gain is what the device is given,
    // with mute and master volume already worked in, so it can differ from the source's own
    // volume.
    struct Level {
        int voice;
        float gain, pitch;
    };
    // Both records live outside the backend, because the backend itself is moved into the world's
    // audio and the tests still need to read them afterwards.
    std::vector<Level>* levels;
    int* stops;

    RecordingBackend(std::vector<Level>& l, int& s) : levels(&l), stops(&s) {}
    std::string name() const override { return "recording"; }
    int uploadClip(const AudioClip& clip) override { return inner->uploadClip(clip); }
    int createVoice() override { return inner->createVoice(); }
    void destroyVoice(int voice) override { inner->destroyVoice(voice); }
    void play(int voice, int buffer, bool loop) override { inner->play(voice, buffer, loop); }
    // Counted before forwarding and whatever the voice is doing, so a stop for a voice that has
    // already run out counts too.
    void stop(int voice) override {
        ++*stops;
        inner->stop(voice);
    }
    bool isPlaying(int voice) const override { return inner->isPlaying(voice); }
    void setGainPitch(int voice, float gain, float pitch) override {
        levels->push_back({voice, gain, pitch});
        inner->setGainPitch(voice, gain, pitch);
    }
    void setLoop(int voice, bool loop) override { inner->setLoop(voice, loop); }
    void setPaused(bool paused) override { inner->setPaused(paused); }
    int voiceCount() const override { return inner->voiceCount(); }
    // Must be forwarded: the inner backend is the one that knows which voices are playing, and a
    // one-shot there ends only as time is passed on to it.
    void advance(float dt) override { inner->advance(dt); }

private:
    std::unique_ptr<AudioBackend> inner = makeSilentBackend();
};

class AudioDeviceUpdates : public ::testing::Test {
protected:
    void SetUp() override {
        registerAudioComponents(reg);
        world = std::make_unique<World>(reg);
        world->audio().setBackend(std::make_unique<RecordingBackend>(levels, stops));
        world->audio().addClip("short", tone(0.05f));
        source = &world->createObject("Src").addComponent<AudioSource>();
        source->clip = "short";
        world->activate();
        // Creating and activating the source may already have reached the device. Emptying both
        // records last lets each test count from zero.
        levels.clear();
        stops = 0;
    }

    ComponentRegistry reg;
    std::unique_ptr<World> world;
    std::vector<RecordingBackend::Level> levels;
    int stops = 0;
    AudioSource* source = nullptr;
};

TEST_F(AudioDeviceUpdates, OnlyChangedLevelsReachTheDeviceAndBothGoInOneCall) {
    source->setLevels(0.5f, 1.5f, false);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_FLOAT_EQ(levels[0].gain, 0.5f);
    EXPECT_FLOAT_EQ(levels[0].pitch, 1.5f);

    // Each of these repeats a value already in force, through the joint setter and through the
    // single ones.
    source->setLevels(0.5f, 1.5f, false);
    source->setVolume(0.5f);
    source->setPitch(1.5f);
    source->setMute(false);
    EXPECT_EQ(levels.size(), 1u) << "nothing changed";

    // Only the pitch changes, yet the record holds the old gain of 0.5 as well: the device call
    // carries both.
    source->setPitch(2.0f);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_FLOAT_EQ(levels[1].gain, 0.5f);
    EXPECT_FLOAT_EQ(levels[1].pitch, 2.0f);

    // Mute is handed on as gain 0. The volumes set meanwhile are kept in the source, so unmuting
    // sends 0.9, the last one set, not 0.7.
    source->setLevels(0.7f, 2.0f, true);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[2].gain, 0.0f) << "muted";
    source->setVolume(0.9f);
    EXPECT_EQ(levels.size(), 3u) << "a muted source's volume does not change what the device plays";
    source->setMute(false);
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_FLOAT_EQ(levels[3].gain, 0.9f);
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.9f);
}

TEST_F(AudioDeviceUpdates, ANewVoiceGetsTheLevelsEvenWhenTheyAreUnchanged) {
    source->setLevels(0.3f, 0.8f, false);
    ASSERT_EQ(levels.size(), 1u);
    // Going off and on again gives the source a new voice that knows nothing of earlier calls. The
    // check for unchanged levels must not hold back 0.3 and 0.8 here, or the new voice would play
    // at the wrong level.
    source->setEnabled(false);
    source->setEnabled(true);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_FLOAT_EQ(levels[1].gain, 0.3f);
    EXPECT_FLOAT_EQ(levels[1].pitch, 0.8f);

    // A backend change gives every source a fresh voice, which must hear the levels again.
    std::vector<RecordingBackend::Level> after;
    int afterStops = 0;
    world->audio().setBackend(std::make_unique<RecordingBackend>(after, afterStops));
    ASSERT_EQ(after.size(), 1u);
    EXPECT_FLOAT_EQ(after[0].gain, 0.3f);
    EXPECT_FLOAT_EQ(after[0].pitch, 0.8f);
}

TEST_F(AudioDeviceUpdates, StoppingReachesTheDeviceOnlyForAVoiceThatWasStarted) {
    source->stop();
    EXPECT_EQ(stops, 0) << "never started";
    source->play();
    ASSERT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(source->isPlaying());
    source->stop();
    EXPECT_EQ(stops, 1) << "already stopped";

    // A one-shot that ran out is still stopped on the device: only the device knows it ended.
    source->play();
    // 0.2 s outlasts the 0.05 s clip, so the voice ends by itself without a stop call.
    world->frame(0.2f);
    EXPECT_FALSE(source->isPlaying());
    source->stop();
    EXPECT_EQ(stops, 2);

    // A looping voice stopped and started again stops again.
    source->setLoop(true);
    source->play();
    // The same 0.2 s is four times the clip's length; only looping keeps the voice playing.
    world->frame(0.2f);
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_EQ(stops, 3);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace

TEST_F(AudioDeviceUpdates, TheMasterVolumeScalesWhatEverySourceHandsTheDevice) {
    source->setLevels(0.8f, 1.0f, false);
    ASSERT_EQ(levels.size(), 1u);
    // The device gets source volume times master volume: 0.8 * 0.5 = 0.4, then 0.6 * 0.5 = 0.3
    // below.
    world->audio().setMasterVolume(0.5f);
    ASSERT_EQ(levels.size(), 2u) << "a live source hears the change at once";
    EXPECT_FLOAT_EQ(levels[1].gain, 0.4f);
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.8f) << "the source's own volume is unchanged";
    source->setVolume(0.6f);
    EXPECT_FLOAT_EQ(levels.back().gain, 0.3f);
    world->audio().setMasterVolume(0.5f);
    world->audio().setMasterVolume(7.0f);
    EXPECT_FLOAT_EQ(world->audio().masterVolume(), 1.0f) << "clamped";
    EXPECT_FLOAT_EQ(levels.back().gain, 0.6f);
    // The four are 0.8, 0.4, 0.3 and 0.6. Setting the master volume to 0.5 a second time added
    // none.
    EXPECT_EQ(levels.size(), 4u);
}
