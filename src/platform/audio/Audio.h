#pragma once
// Audio: clips (sample buffers), a device backend (OpenAL Soft, loopback or silent) and sound
// sources as components.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace sl {

class Log;
class AudioSource;

/// Mono 16-bit PCM samples.
struct AudioClip {
    int sampleRate = 44100;
    std::vector<int16_t> samples;
    /// Length in seconds at pitch 1 (0 for an empty or malformed clip).
    float duration() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

/// Lowest pitch handed to a device: a pitch of zero or below would stall or be refused.
inline constexpr float kMinAudioPitch = 0.0001f;
/// Highest pitch handed to a device.
inline constexpr float kMaxAudioPitch = 255.0f;
/// Most voices one backend keeps at a time; createVoice() fails beyond it.
inline constexpr int kMaxAudioVoices = 256;

/// Clamps a volume to 0..1 (not-a-number counts as 0).
float clampAudioGain(float gain);
/// Clamps a pitch to kMinAudioPitch..kMaxAudioPitch (not-a-number counts as the minimum).
float clampAudioPitch(float pitch);

/// What a device backend must implement. Voices and buffers are small non-zero handles; the
/// backend owns all of them and frees them when it goes.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// A human-readable name ("OpenAL Soft", "silent", "loopback").
    virtual std::string name() const = 0;
    /// Uploads a clip; returns a buffer handle (0 = failed, also for an empty clip).
    virtual int uploadClip(const AudioClip& clip) = 0;
    /// Makes a voice; returns its handle (0 = failed, e.g. kMaxAudioVoices reached).
    virtual int createVoice() = 0;
    /// Frees a voice.
    virtual void destroyVoice(int voice) = 0;
    /// Starts (or restarts) a buffer on a voice. While paused it starts out paused.
    virtual void play(int voice, int buffer, bool loop) = 0;
    /// Stops a voice.
    virtual void stop(int voice) = 0;
    /// Whether a voice is playing (paused counts as playing).
    virtual bool isPlaying(int voice) const = 0;
    /// Sets a voice's gain (clamped to 0..1) and pitch (clamped to a small positive minimum).
    virtual void setGainPitch(int voice, float gain, float pitch) = 0;
    /// Changes whether a voice loops, without restarting it.
    virtual void setLoop(int voice, bool loop) = 0;
    /// Pauses every playing voice, or resumes the ones the pause caught.
    virtual void setPaused(bool paused) = 0;
    /// Number of live voices.
    virtual int voiceCount() const = 0;
    /// Moves the backend's own clock by dt seconds (only the silent backend keeps one).
    virtual void advance(float /*dt*/) {}
    /// Whether the device has gone away (a sound server that stopped, a headset pulled out):
    /// it plays nothing any more, and only a new backend brings the sound back.
    virtual bool lost() const { return false; }
};

/// A backend that renders on demand instead of to a device (tests, offline recording).
class LoopbackBackend : public AudioBackend {
public:
    /// Mixes the next `frames` mono frames synchronously and returns them.
    virtual std::vector<int16_t> renderSamples(int frames) = 0;
    /// The output sample rate.
    virtual int sampleRate() const = 0;
};

/// Opens the default OpenAL Soft device; nullptr, and one line in the log, when there is none.
std::unique_ptr<AudioBackend> openOpenAlBackend(Log& log);
/// Opens an OpenAL Soft loopback device rendering mono at sampleRate; nullptr if unsupported.
std::unique_ptr<LoopbackBackend> openLoopbackBackend(int sampleRate = 44100);
/// A backend that plays nothing but keeps the playing state of its voices over time.
std::unique_ptr<AudioBackend> makeSilentBackend();

/// The audio of one world: the backend, the clip library, the sources and the global pause.
class AudioSystem {
public:
    /// Starts with the silent backend.
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    /// Replaces the backend; live sources get new voices and those that were playing restart.
    /// A null backend stands for the silent one.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    /// Watches the backend for a lost device (checked from advance()): once lost, one log line,
    /// the silent backend in its place (the looping sounds go on there, unheard), and reopen()
    /// asked about once a second for a device; the first that is not lost takes over and the
    /// sounds playing then start on it, and once it has stayed a quarter of a second, one log
    /// line says so (one that goes again at once only sends the sound back to waiting).
    /// reopen() returns nullptr while there is none. The log must outlive the audio.
    void keepDevice(std::function<std::unique_ptr<AudioBackend>()> reopen, Log& log);
    /// Whether the device was lost and not yet got back.
    bool deviceLost() const { return lostDevice; }
    /// The backend.
    AudioBackend& backend() { return *dev; }
    /// Adds (or replaces) a clip under a name; clips may come before or after their sources.
    void addClip(const std::string& name, AudioClip clip);
    /// The backend buffer of a clip, uploaded on first use; 0 when unknown or empty.
    int buffer(const std::string& name);
    /// The clip of that name, or nullptr.
    const AudioClip* clip(const std::string& name) const;
    /// Pauses or resumes every source.
    void setPaused(bool paused);
    /// Whether audio is paused.
    bool paused() const { return isPaused; }
    /// Sets the master volume (0..1, clamped) that every source's gain is multiplied by.
    void setMasterVolume(float v);
    /// The master volume.
    float masterVolume() const { return master; }
    /// Silences every source, or gives the sound back, leaving every volume as it is (the
    /// window away from the player).
    void setMuted(bool muted);
    /// Whether setMuted silenced the sound.
    bool muted() const { return isMuted; }
    /// What every source's gain is multiplied by: the master volume, 0 while muted.
    float outputGain() const { return isMuted ? 0.0f : master; }
    /// Advances silent voices' clocks by dt seconds (the silent backend ends one-shot clips), and
    /// watches the device (keepDevice).
    void advance(float dt);

    /// Records a created source so that a backend change reaches it (AudioSource calls it).
    void attach(AudioSource& source);
    /// Forgets a source that is going away; frees its voice.
    void detach(AudioSource& source);

private:
    void replaceBackend(std::unique_ptr<AudioBackend> backend, bool deviceWasLost);
    void watchDevice(float dt);

    std::unique_ptr<AudioBackend> dev;
    std::map<std::string, AudioClip> clips;
    std::map<std::string, int> buffers;
    std::vector<AudioSource*> sources;
    bool isPaused = false;
    bool isMuted = false;
    float master = 1.0f;
    std::function<std::unique_ptr<AudioBackend>()> reopenDevice;
    Log* deviceLog = nullptr;
    bool lostDevice = false;
    bool confirmingDevice = false;  // a device taken back, not yet said to be back
    float sinceDeviceCheck = 0.0f;
};

/// A sound source on a scene object.
class AudioSource : public Component {
public:
    std::string clip;      ///< clip name in the world's audio library
    bool loop = false;         ///< start over at the end of the clip
    bool playOnAwake = false;  ///< play when created and whenever enabled again
    bool mute = false;         ///< keep playing at gain 0
    float volume = 1.0f;       ///< 0..1
    float pitch = 1.0f;        ///< playback speed factor, > 0

    AudioSource();
    ~AudioSource() override;

    /// Starts the clip from its beginning; does nothing while disabled or inactive.
    void play();
    /// Stops it.
    void stop();
    /// Whether it is playing.
    bool isPlaying() const;
    /// Sets the volume (0..1, clamped).
    void setVolume(float v);
    /// Sets the pitch (> 0; a non-positive pitch is clamped to a small positive value).
    void setPitch(float p);
    /// Mutes or unmutes; a muted source keeps playing at gain 0.
    void setMute(bool m);
    /// Sets volume, pitch and mute together, with at most one device update.
    void setLevels(float volume, float pitch, bool mute);
    /// Sets whether the clip loops, at once.
    void setLoop(bool l);
    /// The source's gain (0 while muted); the device gets it times the master volume.
    float effectiveVolume() const;
    /// The pitch handed to the device.
    float effectivePitch() const;

    /// Scene operation: play().
    void Play() { play(); }
    /// Scene operation: stop().
    void Stop() { stop(); }

    /// Joins the world's audio system.
    void awake() override;
    /// Takes a voice; starts the clip when playOnAwake.
    void onEnable() override;
    /// Stops the clip and gives the voice back.
    void onDisable() override;

private:
    friend class AudioSystem;
    void apply();
    void ensureVoice();
    void releaseVoice();
    AudioSystem* system = nullptr;
    int voice = 0;
    // What the voice was last given, so that an unchanged setting costs no device call.
    bool sentValid = false;
    float sentGain = 0.0f;
    float sentPitch = 0.0f;
    // Whether play() started the voice since it was made or last stopped: a voice that was
    // never started cannot be playing, so stopping it needs no device call.
    bool started = false;
};

class ComponentRegistry;
/// Registers AudioSource with its fields and operations.
void registerAudioComponents(ComponentRegistry& registry);

}  // namespace sl
