#pragma once
// The game's sound clips, synthesised at start-up: four engine layers, starter, gear and
// transfer whine, shift clunks, gear grind, ignition and handbrake clicks.
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace sl {

/// Sample rate of every synthesised clip.
inline constexpr int kSynthRate = 44100;
/// Firing frequency (Hz) of engine layer 0..3 at pitch 1: a six-cylinder at about 840, 1200,
/// 1560 and 2040 rpm. Each loop holds a whole number of engine cycles.
inline constexpr int kEngineLayerHz[4] = {42, 60, 78, 102};

/// The names of every synthesised clip.
std::vector<std::string> soundClipNames();
/// Synthesises one clip by name (empty for an unknown name).
AudioClip synthesizeClip(const std::string& name);
/// Synthesises every clip and adds it to the audio library.
void addSynthesizedSounds(AudioSystem& audio);

}  // namespace sl
