// A sound device that goes away and comes back: the real OpenAL mixer's loopback device, made to
// disconnect as a device does when its sound server stops (from then on it plays nothing and
// says it is lost). The game plays on silently, says so once, and takes the next device when
// there is one, with its looping sounds playing again at the volumes they had; muting for a
// window away from the player silences the mixer without touching a volume.
#include <gtest/gtest.h>

#include <memory>

#include "AudioTestKit.h"
#include "platform/core/Log.h"
#include "platform/world/World.h"

using namespace sl;
using namespace sl::audiotest;

namespace {

constexpr int kSettle = 512;

/// A loopback device that can be disconnected: afterwards it renders nothing, its voices have
/// stopped, and lost() says so, as OpenAL Soft does with a device whose output failed.
class DisconnectingLoopback : public LoopbackBackend {
public:
    explicit DisconnectingLoopback(std::unique_ptr<LoopbackBackend> device) : dev(std::move(device)) {}
    void disconnect() { gone = true; }

    std::string name() const override { return dev->name(); }
    int uploadClip(const AudioClip& clip) override { return dev->uploadClip(clip); }
    int createVoice() override { return dev->createVoice(); }
    void destroyVoice(int voice) override { dev->destroyVoice(voice); }
    void play(int voice, int buffer, bool loop) override {
        if (!gone) dev->play(voice, buffer, loop);
    }
    void stop(int voice) override { dev->stop(voice); }
    bool isPlaying(int voice) const override { return !gone && dev->isPlaying(voice); }
    void setGainPitch(int voice, float gain, float pitch) override { dev->setGainPitch(voice, gain, pitch); }
    void setLoop(int voice, bool loop) override { dev->setLoop(voice, loop); }
    void setPaused(bool paused) override { dev->setPaused(paused); }
    int voiceCount() const override { return dev->voiceCount(); }
    bool lost() const override { return gone || dev->lost(); }
    std::vector<int16_t> renderSamples(int frames) override {
        std::vector<int16_t> out = dev->renderSamples(frames);
        if (gone) std::fill(out.begin(), out.end(), int16_t{0});
        return out;
    }
    int sampleRate() const override { return dev->sampleRate(); }

private:
    std::unique_ptr<LoopbackBackend> dev;
    bool gone = false;
};

class AudioDeviceLoss : public ::testing::Test {
protected:
    void SetUp() override {
        registerAudioComponents(reg);
        log.setEchoToStderr(false);
        log.startCapture();
        world = std::make_unique<World>(reg, WorldServices{&log, nullptr});
        first = fresh();
        ASSERT_NE(first, nullptr) << "OpenAL Soft offers no loopback device";
        world->audio().addClip("tone", tone(1.0f));
        world->audio().addClip("blip", tone(0.05f));
        world->audio().setBackend(std::unique_ptr<AudioBackend>(first));
        world->audio().keepDevice(
            [this]() -> std::unique_ptr<AudioBackend> {
                ++tries;
                if (!deviceThere) return nullptr;
                second = fresh();
                return std::unique_ptr<AudioBackend>(second);
            },
            log);
    }
    static DisconnectingLoopback* fresh() {
        auto dev = openLoopbackBackend(kRate);
        return dev ? new DisconnectingLoopback(std::move(dev)) : nullptr;
    }
    AudioSource& source(const std::string& clip, bool looping, float volume) {
        auto& s = world->createObject("Src" + std::to_string(count++)).addComponent<AudioSource>();
        s.clip = clip;
        s.loop = looping;
        s.volume = volume;
        return s;
    }
    static double level(LoopbackBackend& dev) {
        dev.renderSamples(kSettle);
        return rms(dev.renderSamples(2048));
    }

    ComponentRegistry reg;
    Log log;
    std::unique_ptr<World> world;
    DisconnectingLoopback* first = nullptr;   // owned by the world's audio while it is its device
    DisconnectingLoopback* second = nullptr;
    bool deviceThere = false;
    int tries = 0;
    int count = 0;
};

TEST_F(AudioDeviceLoss, TheGamePlaysOnSilentlyAndTakesTheDeviceBackWhenItReturns) {
    auto& engine = source("tone", true, 0.5f);
    auto& blip = source("blip", false, 1.0f);
    world->activate();
    world->audio().setMasterVolume(0.8f);
    engine.play();
    const double before = level(*first);
    ASSERT_GT(before, 0.1);

    first->disconnect();
    EXPECT_EQ(peak(first->renderSamples(1024)), 0) << "a lost device plays nothing";
    world->audio().advance(0.3f);
    ASSERT_TRUE(world->audio().deviceLost());
    ASSERT_EQ(log.capturedLines().size(), 1u);
    EXPECT_EQ(log.capturedLines()[0],
              "audio: the sound device (loopback) was lost; the game plays on silently and takes it back when it returns");
    EXPECT_EQ(world->audio().backend().name(), "silent");
    // Meanwhile the game goes on as with sound: the engine's loop still plays, a one-shot can start.
    EXPECT_TRUE(engine.isPlaying());
    blip.play();
    EXPECT_TRUE(blip.isPlaying());

    // No device yet: a try a second, none of them said in the log.
    for (int i = 0; i < 3; ++i) world->audio().advance(1.0f);
    EXPECT_EQ(tries, 3);
    EXPECT_TRUE(world->audio().deviceLost());
    EXPECT_EQ(log.capturedLines().size(), 1u);

    deviceThere = true;
    world->audio().advance(1.0f);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(world->audio().deviceLost());
    EXPECT_EQ(&world->audio().backend(), second);
    world->audio().advance(0.3f);
    ASSERT_EQ(log.capturedLines().size(), 2u);
    EXPECT_EQ(log.capturedLines()[1], "audio: the sound device is back (loopback)");
    // The loop sounds again as loud as it was: its volume and the master volume kept.
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_NEAR(level(*second) / before, 1.0, 0.02);
    EXPECT_FLOAT_EQ(world->audio().masterVolume(), 0.8f);
    EXPECT_EQ(tries, 4);
}

TEST_F(AudioDeviceLoss, ADeviceThatGoesAgainAtOnceIsNotCalledBack) {
    auto& engine = source("tone", true, 0.5f);
    world->activate();
    engine.play();
    first->disconnect();
    world->audio().advance(0.3f);
    ASSERT_TRUE(world->audio().deviceLost());
    deviceThere = true;
    world->audio().advance(1.0f);
    ASSERT_NE(second, nullptr);
    second->disconnect();  // the server still starting: the new device fails before the next check
    world->audio().advance(0.3f);
    EXPECT_TRUE(world->audio().deviceLost());
    EXPECT_EQ(world->audio().backend().name(), "silent");
    EXPECT_TRUE(engine.isPlaying());
    ASSERT_EQ(log.capturedLines().size(), 1u) << "only the first loss is said";
    world->audio().advance(1.0f);
    world->audio().advance(0.3f);
    ASSERT_EQ(log.capturedLines().size(), 2u);
    EXPECT_EQ(log.capturedLines()[1], "audio: the sound device is back (loopback)");
    EXPECT_GT(level(*second), 0.1);
}

// Muted, the mixer renders silence while every source plays on; unmuted it sounds as before.
TEST_F(AudioDeviceLoss, MutingSilencesTheMixerAndKeepsEveryVolume) {
    auto& engine = source("tone", true, 0.5f);
    world->activate();
    world->audio().setMasterVolume(0.6f);
    engine.play();
    const double before = level(*first);
    ASSERT_GT(before, 0.1);
    world->audio().setMuted(true);
    EXPECT_EQ(peak((first->renderSamples(kSettle), first->renderSamples(2048))), 0);
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_FLOAT_EQ(engine.volume, 0.5f);
    EXPECT_FLOAT_EQ(world->audio().masterVolume(), 0.6f);
    // A volume set while muted is the one heard afterwards.
    engine.setVolume(0.25f);
    EXPECT_EQ(peak((first->renderSamples(kSettle), first->renderSamples(2048))), 0);
    world->audio().setMuted(false);
    EXPECT_NEAR(level(*first) / before, 0.5, 0.02);
}

}  // namespace
