#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Diagnostics: logs the audio output's buffer length and buffer count once.
class AudioBufferSizeHandler : public engine::Behaviour {
    ENGINE_TYPE(AudioBufferSizeHandler)
public:
    void Start() override;
};

}  // namespace game
