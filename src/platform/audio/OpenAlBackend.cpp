// OpenAL Soft backends: the default playback device and the loopback device that renders on
// demand. Both share one voice implementation; each keeps its own context and makes it current
// before touching AL, so several backends (several worlds) can live in one process.
// In a browser page OpenAL is emscripten's, on WebAudio: playback only, no loopback device.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"

namespace sl {
namespace {

// Base is AudioBackend or LoopbackBackend, so both kinds of device share this code. A handle is
// the OpenAL name cast to int. The object owns the device and context it is given, and methods
// that take a voice do nothing for a handle they do not know.
template <class Base>
class AlBackend : public Base {
public:
    AlBackend(ALCdevice* device, ALCcontext* context, std::string backendName)
        : dev(device), ctx(context), label(std::move(backendName)) {
#ifndef __EMSCRIPTEN__
        tellsDisconnect = alcIsExtensionPresent(dev, "ALC_EXT_disconnect") == ALC_TRUE;
#endif
    }

    ~AlBackend() override {
        // Tear-down runs from the inside out: OpenAL will not delete a buffer that a source still
        // uses, a context should not be current when it is destroyed, and a device cannot be
        // closed while it has contexts.
        use();
        for (ALuint s : voices) {
            alSourceStop(s);
            alDeleteSources(1, &s);
        }
        if (!bufferIds.empty()) alDeleteBuffers(static_cast<ALsizei>(bufferIds.size()), bufferIds.data());
        if (alcGetCurrentContext() == ctx) alcMakeContextCurrent(nullptr);
        alcDestroyContext(ctx);
        alcCloseDevice(dev);
    }

    std::string name() const override { return label; }

    int uploadClip(const AudioClip& clip) override {
        if (clip.samples.empty() || clip.sampleRate <= 0) return 0;
        use();
        // OpenAL keeps an error until it is read, so an old one is cleared here; otherwise the
        // check below would blame this call for it.
        alGetError();
        ALuint b = 0;
        alGenBuffers(1, &b);
        if (alGetError() != AL_NO_ERROR) return 0;
        alBufferData(b, AL_FORMAT_MONO16, clip.samples.data(),
                     static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b);
            return 0;
        }
        bufferIds.push_back(b);
        return static_cast<int>(b);
    }

    int createVoice() override {
        if (static_cast<int>(voices.size()) >= kMaxAudioVoices) return 0;
        use();
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return 0;
        // A plain, unspatialised voice: at the listener, no distance attenuation.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        voices.push_back(s);
        return static_cast<int>(s);
    }

    void destroyVoice(int voice) override {
        const auto it = std::find(voices.begin(), voices.end(), id(voice));
        if (it == voices.end()) return;
        use();
        // The id is copied because erase() invalidates the iterator. Dropping it from pausedIds
        // keeps a later resume from being handed a deleted source, for which alSourcePlayv would
        // start none of the list.
        const ALuint s = *it;
        alSourceStop(s);
        alDeleteSources(1, &s);
        voices.erase(it);
        forgetPaused(s);
    }

    void play(int voice, int buffer, bool loop) override {
        if (!known(voice) || buffer <= 0) return;
        use();
        const ALuint s = id(voice);
        // A buffer can only be changed on a stopped source.
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, buffer);
        alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcePlay(s);
        // Only a playing source can be paused, so during a global pause a voice is started and
        // paused at once, then listed for the resume. The search keeps a voice restarted during
        // the pause from being listed twice.
        if (paused) {
            alSourcePause(s);
            if (std::find(pausedIds.begin(), pausedIds.end(), s) == pausedIds.end()) pausedIds.push_back(s);
        }
    }

    void stop(int voice) override {
        if (!known(voice)) return;
        use();
        alSourceStop(id(voice));
        // Otherwise a voice stopped during a pause would start again at the resume.
        forgetPaused(id(voice));
    }

    bool isPlaying(int voice) const override {
        if (!known(voice)) return false;
        use();
        ALint state = AL_STOPPED;
        alGetSourcei(id(voice), AL_SOURCE_STATE, &state);
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    void setGainPitch(int voice, float gain, float pitch) override {
        if (!known(voice)) return;
        use();
        alSourcef(id(voice), AL_GAIN, clampAudioGain(gain));
        alSourcef(id(voice), AL_PITCH, clampAudioPitch(pitch));
    }

    void setLoop(int voice, bool loop) override {
        if (!known(voice)) return;
        use();
        alSourcei(id(voice), AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }

    void setPaused(bool on) override {
        // A repeated pause must end here: the caught voices are already paused rather than
        // playing, so the list would be rebuilt without them and the resume would leave them
        // silent.
        if (on == paused) return;
        paused = on;
        use();
        if (on) {
            pausedIds.clear();
            for (ALuint s : voices) {
                ALint state = AL_STOPPED;
                alGetSourcei(s, AL_SOURCE_STATE, &state);
                // Voices that have finished or never started are left out, as playing them at the
                // resume would start them from the beginning.
                if (state == AL_PLAYING) pausedIds.push_back(s);
            }
#ifdef __EMSCRIPTEN__
            // Emscripten's alSourcePausev and alSourcePlayv take the ids for sources (a page
            // error, or nothing paused): one source at a time there.
            for (ALuint s : pausedIds) alSourcePause(s);
#else
            if (!pausedIds.empty()) alSourcePausev(static_cast<ALsizei>(pausedIds.size()), pausedIds.data());
#endif
        } else {
#ifdef __EMSCRIPTEN__
            for (ALuint s : pausedIds) alSourcePlay(s);
#else
            if (!pausedIds.empty()) alSourcePlayv(static_cast<ALsizei>(pausedIds.size()), pausedIds.data());
#endif
            pausedIds.clear();
        }
    }

    int voiceCount() const override { return static_cast<int>(voices.size()); }

    // OpenAL Soft marks a device disconnected when its output fails for good (the sound server
    // went away, the card was unplugged); it never comes back, a new device has to be opened.
    bool lost() const override {
#ifdef __EMSCRIPTEN__
        return false;
#else
        // The connected state may be asked only where the extension exists; elsewhere the device
        // counts as present. connected starts out true, so a query that writes nothing does not
        // report a loss.
        if (!tellsDisconnect) return false;
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(dev, ALC_CONNECTED, 1, &connected);
        return connected == ALC_FALSE;
#endif
    }

protected:
    ALCdevice* device() const { return dev; }

private:
    static ALuint id(int voice) { return static_cast<ALuint>(voice); }
    bool known(int voice) const {
        // Zero and negatives are refused before the cast, which would turn -1 into a huge unsigned
        // id.
        return voice > 0 && std::find(voices.begin(), voices.end(), id(voice)) != voices.end();
    }
    // The current context is shared by the whole process and AL calls act on whichever is current,
    // so a method must call this before its first AL call.
    void use() const {
        if (alcGetCurrentContext() != ctx) alcMakeContextCurrent(ctx);
    }
    void forgetPaused(ALuint s) { pausedIds.erase(std::remove(pausedIds.begin(), pausedIds.end(), s), pausedIds.end()); }

    ALCdevice* dev;
    ALCcontext* ctx;
    std::string label;
    std::vector<ALuint> voices;
    std::vector<ALuint> bufferIds;
    std::vector<ALuint> pausedIds;  // the voices a global pause caught, to resume
    bool paused = false;
    bool tellsDisconnect = false;  // ALC_EXT_disconnect: the device says when it is gone
};

#ifndef __EMSCRIPTEN__
class AlLoopback : public AlBackend<LoopbackBackend> {
public:
    AlLoopback(ALCdevice* device, ALCcontext* context, int outRate, int outChannels)
        : AlBackend<LoopbackBackend>(device, context, "loopback"), rate(outRate), channels(outChannels) {}

    // Renders interleaved float frames and averages each frame's channels into one sample. In
    // stereo, frame 2 reads mix[4] and mix[5]; values of 0.5 and 0.3 average 0.4 and give 13107.
    // Rendering names its device directly, so use() is not needed.
    std::vector<int16_t> renderSamples(int frames) override {
        if (frames <= 0) return {};
        std::vector<float> mix(static_cast<size_t>(frames) * static_cast<size_t>(channels));
        alcRenderSamplesSOFT(device(), mix.data(), frames);
        std::vector<int16_t> out(static_cast<size_t>(frames));
        for (size_t i = 0; i < out.size(); ++i) {
            float v = 0.0f;
            for (int c = 0; c < channels; ++c) v += mix[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            // Clamping comes before scaling, since a loud mix may pass 1 and would not fit 16
            // bits: 1.5 would become 49151.
            v = std::clamp(v / static_cast<float>(channels), -1.0f, 1.0f);
            out[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
        }
        return out;
    }

    int sampleRate() const override { return rate; }

private:
    int rate;
    int channels;
};
#endif

}  // namespace

// The null name asks for the default device. If the context is refused the device is closed before
// returning; on success the backend takes over both.
std::unique_ptr<AudioBackend> openOpenAlBackend(Log& log) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        log.line("audio: no sound device could be opened; the game runs without sound");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        log.line("audio: the sound device refused a context; the game runs without sound");
        return nullptr;
    }
    return std::make_unique<AlBackend<AudioBackend>>(device, context, "OpenAL Soft");
}

std::unique_ptr<LoopbackBackend> openLoopbackBackend(int sampleRate) {
#ifdef __EMSCRIPTEN__
    (void)sampleRate;
    return nullptr;
#else
    // The extension is checked first because the loopback functions can only be relied on when it
    // is present.
    if (sampleRate <= 0 || !alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device) return nullptr;
    // Float output: integer output would be dithered, and silence must render as zeros.
    int channels = 1;
    ALCenum layout = ALC_MONO_SOFT;
    // Mono is asked for first. A device that cannot render it falls back to stereo, which
    // renderSamples() averages down, so callers get mono samples either way.
    if (!alcIsRenderFormatSupportedSOFT(device, sampleRate, layout, ALC_FLOAT_SOFT)) {
        channels = 2;
        layout = ALC_STEREO_SOFT;
        if (!alcIsRenderFormatSupportedSOFT(device, sampleRate, layout, ALC_FLOAT_SOFT)) {
            alcCloseDevice(device);
            return nullptr;
        }
    }
    // Pairs of name and value, closed by 0. HRTF and the output limiter are turned off so that
    // neither alters the rendered samples.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, layout, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                            ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                            ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<AlLoopback>(device, context, sampleRate, channels);
#endif
}

}  // namespace sl
