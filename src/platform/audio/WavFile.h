#pragma once
// Sound clips as WAV files: mono 16-bit PCM, the one kind the game writes and reads (its
// synthesised sounds, made at build time).
#include <string>

#include "platform/audio/Audio.h"

namespace sl {

/// Writes a clip as a mono 16-bit WAV file; "" on success, else the reason.
std::string writeWav(const AudioClip& clip, const std::string& path);
/// Reads a mono 16-bit PCM WAV file; an empty clip when the file is missing, damaged or of
/// another kind (why says which, when given).
AudioClip readWav(const std::string& path, std::string* why = nullptr);

}  // namespace sl
