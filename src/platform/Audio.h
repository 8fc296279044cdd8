#pragma once
// Audio: clips (sample buffers), a device backend (OpenAL Soft, loopback or silent) and sound
// sources as components.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace sl {

class Log;

/// Mono 16-bit PCM samples.
struct AudioClip {
    int sampleRate = 44100;
    std::vector<int16_t> samples;
};

/// What a device backend must implement. Voices are small handles.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// A human-readable name ("OpenAL Soft", "silent", "loopback").
    virtual std::string name() const = 0;
    /// Uploads a clip; returns a buffer handle (0 = failed).
    virtual int uploadClip(const AudioClip& clip) = 0;
    /// Makes a voice; returns its handle (0 = failed).
    virtual int createVoice() = 0;
    /// Frees a voice.
    virtual void destroyVoice(int voice) = 0;
    /// Starts (or restarts) a buffer on a voice.
    virtual void play(int voice, int buffer, bool loop) = 0;
    /// Stops a voice.
    virtual void stop(int voice) = 0;
    /// Whether a voice is playing (paused counts as playing).
    virtual bool isPlaying(int voice) const = 0;
    /// Sets a voice's gain (0..1) and pitch (> 0).
    virtual void setGainPitch(int voice, float gain, float pitch) = 0;
    /// Pauses or resumes every voice.
    virtual void setPaused(bool paused) = 0;
};

/// Opens the default OpenAL Soft device; nullptr when there is none.
std::unique_ptr<AudioBackend> openOpenAlBackend(Log& log);
/// A backend that plays nothing but keeps the playing state of its voices over time.
std::unique_ptr<AudioBackend> makeSilentBackend();

/// The audio of one world: the backend, the clip library and the global pause.
class AudioSystem {
public:
    /// Starts with the silent backend.
    AudioSystem();
    ~AudioSystem();
    /// Replaces the backend (sources re-create their voices).
    void setBackend(std::unique_ptr<AudioBackend> backend);
    /// The backend.
    AudioBackend& backend() { return *dev; }
    /// Adds a clip under a name (clips made before or after sources exist).
    void addClip(const std::string& name, AudioClip clip);
    /// The backend buffer of a clip, 0 when unknown.
    int buffer(const std::string& name);
    /// The clip of that name, or nullptr.
    const AudioClip* clip(const std::string& name) const;
    /// Pauses or resumes every source.
    void setPaused(bool paused);
    /// Whether audio is paused.
    bool paused() const { return isPaused; }
    /// Advances silent voices' clocks by dt seconds (the silent backend ends one-shot clips).
    void advance(float dt);

private:
    std::unique_ptr<AudioBackend> dev;
    std::map<std::string, AudioClip> clips;
    std::map<std::string, int> buffers;
    bool isPaused = false;
};

/// A sound source on a scene object.
class AudioSource : public Component {
public:
    std::string clip;      ///< clip name in the world's audio library
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    float volume = 1.0f;
    float pitch = 1.0f;

    AudioSource();
    ~AudioSource() override;

    /// Starts the clip from its beginning.
    void play();
    /// Stops it.
    void stop();
    /// Whether it is playing.
    bool isPlaying() const;
    /// Sets the volume (0..1, clamped).
    void setVolume(float v);
    /// Sets the pitch (> 0; a non-positive pitch is clamped to a small positive value).
    void setPitch(float p);
    /// Mutes or unmutes.
    void setMute(bool m);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void apply();
    int voice = 0;
};

class ComponentRegistry;
/// Registers AudioSource with its fields and operations.
void registerAudioComponents(ComponentRegistry& registry);

}  // namespace sl
