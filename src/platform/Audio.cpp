// Placeholder until the audio layer lands.
#include "platform/Audio.h"
#include "platform/ComponentType.h"

namespace sl {
namespace {
// Each upload and each voice gets the same handle, 1, because 0 means failure in the AudioBackend
// contract. No state is kept per voice, so isPlaying answers false even right after play.
class Silent : public AudioBackend {
public:
    std::string name() const override { return "silent"; }
    int uploadClip(const AudioClip&) override { return 1; }
    int createVoice() override { return 1; }
    void destroyVoice(int) override {}
    void play(int, int, bool) override {}
    void stop(int) override {}
    bool isPlaying(int) const override { return false; }
    void setGainPitch(int, float, float) override {}
    void setPaused(bool) override {}
};
}  // namespace
std::unique_ptr<AudioBackend> makeSilentBackend() { return std::make_unique<Silent>(); }
AudioSystem::AudioSystem() : dev(makeSilentBackend()) {}
AudioSystem::~AudioSystem() = default;
void AudioSystem::advance(float) {}
void AudioSystem::addClip(const std::string& name, AudioClip clip) { clips[name] = std::move(clip); }
// Looks up with find, since operator[] would insert an empty clip for an unknown name. The pointer
// stays valid while other clips are added, as std::map does not move its nodes.
const AudioClip* AudioSystem::clip(const std::string& name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : &it->second;
}
// Takes ownership and destroys the previous backend. Check for nullptr before passing one in,
// because backend() dereferences dev unconditionally.
void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) { dev = std::move(backend); }
void AudioSystem::setPaused(bool p) { isPaused = p; }
std::unique_ptr<AudioBackend> openOpenAlBackend(Log&) { return nullptr; }
AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;
void AudioSource::awake() {}
void AudioSource::onEnable() {}
void AudioSource::onDisable() {}
void registerAudioComponents(ComponentRegistry&) {}
}  // namespace sl
