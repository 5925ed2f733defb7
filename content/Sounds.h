#pragma once
// The game's sounds: WAV files under the content folder's "sounds", written by
// the sound tool at build time (content/tools/SoundSynth.cpp).

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace content {

/// The clip "sounds/<name>.wav" under the content folder (16-bit PCM, mono or
/// stereo). A missing or malformed file is a logged error and gives a silent
/// clip of a second, so the game plays on.
std::shared_ptr<engine::AudioClip> LoadSound(std::string_view name);

/// Decodes a RIFF/WAVE file of 16-bit PCM samples; nullptr (and why, in error)
/// when the bytes are not one.
std::shared_ptr<engine::AudioClip> DecodeWav(std::string_view name, std::string_view bytes, std::string& error);

}  // namespace content
