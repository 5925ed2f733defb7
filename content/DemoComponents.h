#pragma once
// Small components of the demo's own scenes.

#include "engine/core/Engine.h"

namespace content {

/// The title's play button: asks for the start placement, fades out, then loads the first level.
class DemoPlayButton : public engine::Behaviour {
    ENGINE_TYPE(DemoPlayButton)
public:
    void Start() override;
    void Play();

private:
    engine::Routine PlayRoutine();
    bool started_ = false;
};

/// Fades the user-interface root's fader in when its level starts.
class FadeInOnStart : public engine::Behaviour {
    ENGINE_TYPE(FadeInOnStart)
public:
    void Start() override;
};

}  // namespace content
