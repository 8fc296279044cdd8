// The silent backend: no device, but voices keep their playing state and a clock, so a game
// run headless sees one-shot sounds end when they would have.
#include <unordered_map>

#include "platform/audio/Audio.h"

namespace sl {
namespace {

class SilentBackend : public AudioBackend {
public:
    std::string name() const override { return "silent"; }

    int uploadClip(const AudioClip& clip) override {
        if (clip.samples.empty() || clip.sampleRate <= 0) return 0;
        const int id = nextBuffer++;
        durations[id] = clip.duration();
        return id;
    }

    int createVoice() override {
        if (static_cast<int>(voices.size()) >= kMaxAudioVoices) return 0;
        const int id = nextVoice++;
        voices[id] = Voice{};
        return id;
    }

    void destroyVoice(int voice) override { voices.erase(voice); }

    void play(int voice, int buffer, bool loop) override {
        Voice* v = find(voice);
        const auto d = durations.find(buffer);
        if (!v || d == durations.end()) return;
        v->playing = true;
        v->loop = loop;
        v->elapsed = 0.0;
        v->duration = d->second;
    }

    void stop(int voice) override {
        if (Voice* v = find(voice)) v->playing = false;
    }

    bool isPlaying(int voice) const override {
        const auto it = voices.find(voice);
        return it != voices.end() && it->second.playing;
    }

    void setGainPitch(int voice, float, float pitch) override {
        if (Voice* v = find(voice)) v->pitch = clampAudioPitch(pitch);
    }

    void setLoop(int voice, bool loop) override {
        if (Voice* v = find(voice)) v->loop = loop;
    }

    void setPaused(bool on) override { paused = on; }

    int voiceCount() const override { return static_cast<int>(voices.size()); }

    void advance(float dt) override {
        if (paused || !(dt > 0.0f)) return;
        for (auto& [id, v] : voices) {
            if (!v.playing || v.loop) continue;
            // Clip time runs at the voice's pitch.
            v.elapsed += static_cast<double>(dt) * v.pitch;
            if (v.elapsed >= v.duration) v.playing = false;
        }
    }

private:
    struct Voice {
        bool playing = false;
        bool loop = false;
        float pitch = 1.0f;
        double elapsed = 0.0;
        double duration = 0.0;
    };

    Voice* find(int voice) {
        const auto it = voices.find(voice);
        return it == voices.end() ? nullptr : &it->second;
    }

    // Hashed: a running game sets some voice's levels every step.
    std::unordered_map<int, Voice> voices;
    std::unordered_map<int, float> durations;
    int nextVoice = 1;
    int nextBuffer = 1;
    bool paused = false;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace sl
