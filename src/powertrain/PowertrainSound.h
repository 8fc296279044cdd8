#pragma once
// What the powertrain sounds like this step (PowertrainSim's sound stage, PowertrainSound.cpp).

namespace sl {

/// One sound source's state for this step.
struct VoiceLevel {
    bool mute = true;
    float volume = 0.0f;
    float pitch = 1.0f;
};

/// Sound levels of the engine layers, starter, gear whine and transfer whine.
struct PowertrainSound {
    VoiceLevel eng[4];
    VoiceLevel crk;
    VoiceLevel trn;
    float trfVolume = 0.0f;  ///< transfer whine (its mute flag is left alone)
    float trfPitch = 1.0f;
};

}  // namespace sl
