// The world's audio system and the AudioSource component.
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/world/World.h"

namespace sl {

// The negated test also catches not-a-number, since a comparison with it is false: -0.5 and NaN
// give 0, while 1.7 gives 1.
float clampAudioGain(float gain) {
    if (!(gain > 0.0f)) return 0.0f;
    return std::min(gain, 1.0f);
}

float clampAudioPitch(float pitch) {
    if (!(pitch > kMinAudioPitch)) return kMinAudioPitch;
    return std::min(pitch, kMaxAudioPitch);
}

// ---- AudioSystem ----

AudioSystem::AudioSystem() : dev(makeSilentBackend()) {}

// Sources may outlive the system: clearing their back pointers makes their later detach and voice
// calls do nothing. The voices themselves go with the backend.
AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources) {
        s->system = nullptr;
        s->voice = 0;
    }
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) { replaceBackend(std::move(backend), false); }

// Moves the sources to another backend in three stages: note what plays while the old device can
// still be asked, swap, then rebuild. Voice and buffer handles mean nothing to the new backend, so
// both are dropped; the clips stay and are uploaded again when next played.
void AudioSystem::replaceBackend(std::unique_ptr<AudioBackend> backend, bool deviceWasLost) {
    std::vector<AudioSource*> replay;
    for (AudioSource* s : sources) {
        // A lost device stopped everything it played; what was looping is what goes on.
        const bool playing = s->voice && (dev->isPlaying(s->voice) || (deviceWasLost && s->started && s->loop));
        if (playing) replay.push_back(s);
        s->voice = 0;
    }
    // The old backend frees its own voices and buffers.
    dev = backend ? std::move(backend) : makeSilentBackend();
    buffers.clear();
    // The pause is passed on before any voice starts, so that sounds restarted below begin paused
    // if the audio is.
    dev->setPaused(isPaused);
    for (AudioSource* s : sources) {
        if (!s->isActiveAndEnabled()) continue;
        s->ensureVoice();
        // This starts the clip from its beginning; the position reached on the old backend is not
        // carried over.
        if (std::find(replay.begin(), replay.end(), s) != replay.end()) s->play();
    }
}

void AudioSystem::keepDevice(std::function<std::unique_ptr<AudioBackend>()> reopen, Log& log) {
    reopenDevice = std::move(reopen);
    deviceLog = &log;
    sinceDeviceCheck = 0.0f;
}

// Moves between three states: watching, lost (silent backend in place, trying reopenDevice) and
// confirming (a device taken back, awaiting its first check). With frames of 0.1 s a device in use
// is checked on the third call, as 0.3 passes 0.25.
void AudioSystem::watchDevice(float dt) {
    if (!reopenDevice) return;
    sinceDeviceCheck += dt;
    // A quarter of a second to notice the loss; a try a second to get a device back.
    if (sinceDeviceCheck < (lostDevice ? 1.0f : 0.25f)) return;
    sinceDeviceCheck = 0.0f;
    if (!lostDevice) {
        if (!dev->lost()) {
            // A device taken back is said to be back once it has stayed for a check.
            if (confirmingDevice) deviceLog->line("audio: the sound device is back (" + dev->name() + ")");
            confirmingDevice = false;
            return;
        }
        // One that went again at once (the server still starting) goes back to waiting quietly.
        if (!confirmingDevice)
            deviceLog->line("audio: the sound device (" + dev->name() +
                            ") was lost; the game plays on silently and takes it back when it returns");
        lostDevice = true;
        confirmingDevice = false;
        replaceBackend(makeSilentBackend(), true);
        return;
    }
    std::unique_ptr<AudioBackend> fresh = reopenDevice();
    if (!fresh || fresh->lost()) return;
    lostDevice = false;
    confirmingDevice = true;
    // The silent backend in use can still say what is playing, so the lost-device rule for loops
    // is not needed here.
    replaceBackend(std::move(fresh), false);
}

void AudioSystem::addClip(const std::string& name, AudioClip clip) {
    clips[name] = std::move(clip);
    // A voice may still hold the old buffer; the backend keeps it until it goes.
    buffers.erase(name);
}

int AudioSystem::buffer(const std::string& name) {
    if (const auto it = buffers.find(name); it != buffers.end()) return it->second;
    const auto c = clips.find(name);
    if (c == clips.end()) return 0;
    // A failed upload is remembered as 0 too, so an empty or refused clip is not uploaded again on
    // each play; addClip() or a backend change clears the entry.
    const int b = dev->uploadClip(c->second);
    buffers[name] = b;
    return b;
}

const AudioClip* AudioSystem::clip(const std::string& name) const {
    const auto it = clips.find(name);
    return it == clips.end() ? nullptr : &it->second;
}

void AudioSystem::setPaused(bool on) {
    isPaused = on;
    dev->setPaused(on);
}

void AudioSystem::setMasterVolume(float v) {
    const float m = clampAudioGain(v);
    if (m == master) return;
    master = m;
    for (AudioSource* s : sources) s->apply();
}

void AudioSystem::setMuted(bool on) {
    if (on == isMuted) return;
    isMuted = on;
    for (AudioSource* s : sources) s->apply();
}

void AudioSystem::advance(float dt) {
    dev->advance(dt);
    watchDevice(dt);
}

void AudioSystem::attach(AudioSource& source) {
    if (std::find(sources.begin(), sources.end(), &source) == sources.end()) sources.push_back(&source);
    source.system = this;
}

void AudioSystem::detach(AudioSource& source) {
    // The voice goes first, because releaseVoice() reaches the backend through source.system.
    source.releaseVoice();
    sources.erase(std::remove(sources.begin(), sources.end(), &source), sources.end());
    source.system = nullptr;
}

// ---- AudioSource ----

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    if (system) system->detach(*this);
}

void AudioSource::awake() { world().audio().attach(*this); }

void AudioSource::onEnable() {
    ensureVoice();
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    // Voices are only held by enabled sources, which keeps their number bounded.
    releaseVoice();
}

// Takes a voice if the source has none. Forgetting the sent values makes apply() send gain and
// pitch to the new voice. When the backend has no voice to give, voice stays 0 and the next play()
// tries again.
void AudioSource::ensureVoice() {
    if (!system || voice) return;
    voice = system->backend().createVoice();
    sentValid = false;
    started = false;
    apply();
}

void AudioSource::releaseVoice() {
    if (!system || !voice) return;
    system->backend().destroyVoice(voice);
    voice = 0;
    sentValid = false;
    started = false;
}

void AudioSource::play() {
    if (!system || !isActiveAndEnabled()) return;
    ensureVoice();
    if (!voice) return;
    const int b = system->buffer(clip);
    if (!b) {
        // An unknown or unusable clip silences the previous one instead of letting it play on
        // under the new name.
        stop();
        return;
    }
    apply();
    system->backend().play(voice, b, loop);
    started = true;
}

// started stays true after a one-shot runs out, so it means that a stop may be needed, not that
// the voice is sounding; isPlaying() asks the backend for that.
void AudioSource::stop() {
    if (system && voice && started) system->backend().stop(voice);
    started = false;
}

bool AudioSource::isPlaying() const { return system && voice && system->backend().isPlaying(voice); }

void AudioSource::setVolume(float v) {
    volume = clampAudioGain(v);
    apply();
}

void AudioSource::setPitch(float p) {
    pitch = clampAudioPitch(p);
    apply();
}

void AudioSource::setMute(bool m) {
    mute = m;
    apply();
}

void AudioSource::setLevels(float v, float p, bool m) {
    volume = clampAudioGain(v);
    pitch = clampAudioPitch(p);
    mute = m;
    apply();
}

void AudioSource::setLoop(bool l) {
    loop = l;
    if (system && voice) system->backend().setLoop(voice, l);
}

float AudioSource::effectiveVolume() const { return mute ? 0.0f : clampAudioGain(volume); }

float AudioSource::effectivePitch() const { return clampAudioPitch(pitch); }

// Sends gain and pitch to the voice if either changed: volume 0.5 under a master of 0.5 goes out
// as 0.25. Without a voice nothing is sent, and ensureVoice() calls this again once there is one.
// Code that writes the public volume, pitch or mute fields directly is heard only at the next
// call.
void AudioSource::apply() {
    if (!system || !voice) return;
    const float gain = effectiveVolume() * system->outputGain(), p = effectivePitch();
    if (sentValid && gain == sentGain && p == sentPitch) return;
    system->backend().setGainPitch(voice, gain, p);
    sentValid = true;
    sentGain = gain;
    sentPitch = p;
}

// loop, mute, volume and pitch are written through their setters, so that a change reaches a live
// voice at once. clip is a plain field and takes effect at the next play().
void registerAudioComponents(ComponentRegistry& registry) {
    registry.add<AudioSource>("AudioSource", [](TypeBuilder<AudioSource>& b) {
        b.field("clip", &AudioSource::clip)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .property<bool>("loop", [](const AudioSource& s) { return s.loop; },
                            [](AudioSource& s, const bool& v) { s.setLoop(v); })
            .property<bool>("mute", [](const AudioSource& s) { return s.mute; },
                            [](AudioSource& s, const bool& v) { s.setMute(v); })
            .property<float>("volume", [](const AudioSource& s) { return s.volume; },
                             [](AudioSource& s, const float& v) { s.setVolume(v); })
            .property<float>("pitch", [](const AudioSource& s) { return s.pitch; },
                             [](AudioSource& s, const float& v) { s.setPitch(v); })
            .property<bool>("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
            .property<float>("currentVolume", [](const AudioSource& s) { return s.effectiveVolume(); })
            .property<float>("currentPitch", [](const AudioSource& s) { return s.effectivePitch(); })
            .op("Play", &AudioSource::Play)
            .op("Stop", &AudioSource::Stop);
    });
}

}  // namespace sl
