// Weak stand-ins for the two platform calls the controller makes whose layers have not landed
// yet; the layers' own definitions replace them as soon as they are linked. Delete this file
// once the audio and physics layers are in.
#include "platform/Audio.h"
#include "platform/Physics.h"

namespace sl {
__attribute__((weak)) void AudioSystem::setPaused(bool on) { isPaused = on; }
__attribute__((weak)) void RigidBody::setVelocity(Vec2) {}
}  // namespace sl
