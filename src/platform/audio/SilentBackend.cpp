// The silent backend: no device, but voices keep their playing state and a clock, so a game
// run headless sees one-shot sounds end when they would have.
#include <unordered_map>
#include <utility>
#include <vector>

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
        if (count >= kMaxAudioVoices) return 0;
        // Handles are slots, reused once freed (as a device reuses its sources).
        size_t slot = slots.size();
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
        } else {
            slots.emplace_back();
        }
        slots[slot] = Voice{};
        slots[slot].alive = true;
        ++count;
        return static_cast<int>(slot) + 1;
    }

    void destroyVoice(int voice) override {
        Voice* v = find(voice);
        if (!v) return;
        if (v->listed) std::erase(running, voice);
        *v = Voice{};
        freeSlots.push_back(static_cast<size_t>(voice - 1));
        --count;
    }

    void play(int voice, int buffer, bool loop) override {
        Voice* v = find(voice);
        const auto d = durations.find(buffer);
        if (!v || d == durations.end()) return;
        v->playing = true;
        v->loop = loop;
        v->elapsed = 0.0;
        v->duration = d->second;
        listIfRunning(voice, *v);
    }

    void stop(int voice) override {
        if (Voice* v = find(voice)) v->playing = false;
    }

    bool isPlaying(int voice) const override {
        const Voice* v = find(voice);
        return v && v->playing;
    }

    void setGainPitch(int voice, float, float pitch) override {
        if (Voice* v = find(voice)) v->pitch = clampAudioPitch(pitch);
    }

    void setLoop(int voice, bool loop) override {
        if (Voice* v = find(voice)) {
            v->loop = loop;
            listIfRunning(voice, *v);
        }
    }

    void setPaused(bool on) override { paused = on; }

    int voiceCount() const override { return count; }

    void advance(float dt) override {
        if (paused || !(dt > 0.0f)) return;
        // Only one-shot voices that play have a clock running; looping and stopped ones (most,
        // in a drive) are passed over. A voice leaves the list once it is not running.
        size_t kept = 0;
        for (const int id : running) {
            Voice* v = find(id);
            if (!v || !v->playing || v->loop) {
                if (v) v->listed = false;
                continue;
            }
            // Clip time runs at the voice's pitch.
            v->elapsed += static_cast<double>(dt) * v->pitch;
            if (v->elapsed >= v->duration) {
                v->playing = false;
                v->listed = false;
                continue;
            }
            running[kept++] = id;
        }
        running.resize(kept);
    }

private:
    struct Voice {
        bool alive = false;   // the slot holds a voice
        bool playing = false;
        bool loop = false;
        bool listed = false;  // in `running`
        float pitch = 1.0f;
        double elapsed = 0.0;
        double duration = 0.0;
    };

    void listIfRunning(int id, Voice& v) {
        if (v.listed || !v.playing || v.loop) return;
        v.listed = true;
        running.push_back(id);
    }

    // A running game sets some voice's levels every step: a handle is its slot's index plus one.
    const Voice* find(int voice) const {
        const size_t i = static_cast<size_t>(voice) - 1;
        return voice > 0 && i < slots.size() && slots[i].alive ? &slots[i] : nullptr;
    }
    Voice* find(int voice) { return const_cast<Voice*>(std::as_const(*this).find(voice)); }

    std::vector<Voice> slots;
    std::vector<size_t> freeSlots;
    int count = 0;
    std::unordered_map<int, float> durations;
    std::vector<int> running;  // voices that may be playing once through, each listed once
    int nextBuffer = 1;
    bool paused = false;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace sl
