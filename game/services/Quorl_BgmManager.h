#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace game {

/// The framework's switch for its background music (no arguments).
using BGM_Event = engine::Event<>;

/// The framework's background music: loops one clip on a source that survives
/// scene loads and plays on while the listener is paused, and remembers in the
/// stored settings whether music is on. Raising BGM_ON or BGM_OFF switches every
/// manager at once.
class Quorl_BgmManager : public engine::Behaviour {
    ENGINE_TYPE(Quorl_BgmManager)
public:
    /// The first manager; nullptr before one exists or once it is gone.
    static Quorl_BgmManager* instance();

    engine::Ref<engine::AudioSource> _aud;  ///< The music source (looping, ignores listener pause).
    std::shared_ptr<engine::AudioClip>
        _backGroundMusic;  ///< Made the source's clip before the first frame; may be empty.

    /// Stored setting: 1 music on, 0 off. Absent: on.
    static inline const std::string BGM_TYPE = "BGM_TYPE";
    /// Stored setting: volume step 0-10. Absent: 6.
    static inline const std::string BGM_VOLUME_TYPE = "BGM_VOLUME_TYPE";

    /// Every living manager's BGM_Play is subscribed here.
    static BGM_Event& BGM_ON() { return bgmOn_.get(); }
    /// Every living manager's BGM_Stop is subscribed here.
    static BGM_Event& BGM_OFF() { return bgmOff_.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    /// Preparation when the component is added in the editor.
    void Reset() override;

    /// Music on: stores 1 under BGM_TYPE and plays the source from the start of its clip.
    void BGM_Play();
    /// Music off: stores 0 under BGM_TYPE and pauses the source.
    void BGM_Stop();

private:
    /// The source, or a logged error naming the object and the operation.
    engine::AudioSource* Source(const char* operation);

    static engine::StaticValue<engine::Ref<Quorl_BgmManager>> instance_;
    static engine::StaticObject<BGM_Event> bgmOn_;
    static engine::StaticObject<BGM_Event> bgmOff_;
};

}  // namespace game
