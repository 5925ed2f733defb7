#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;
class RenderTarget;

/// A component with an enabled flag and the lifecycle hooks. Hooks are called
/// by the runtime through its fault-isolating dispatcher.
///
/// Order: Awake when added to an active object (or when the object first
/// becomes active), then OnEnable if enabled; Start once before the first
/// Update, in the next frame for components made during a frame; OnDisable on
/// disable or deactivation; OnDestroy at the end of the frame Destroy was called.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void enabled(bool value);
    /// Enabled, on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    std::string_view TypeName() const override { return "Behaviour"; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collision& /*collision*/) {}
    virtual void OnAnimatorIK(int /*layer*/) {}
    virtual void OnRenderImage(RenderTarget& /*source*/, RenderTarget& /*destination*/) {}

    /// Starts a routine owned by this behaviour; it runs at once up to its first wait.
    /// Refused (with a logged error) on a behaviour whose object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// Calls the operation declared by this name in Messages after the given game time.
    void Invoke(std::string operation, float seconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view operation);
    bool IsInvoking(std::string_view operation) const;

    bool hasAwoken() const { return awoken_; }
    /// Which hooks the concrete type overrides (HookBits); the renderer reads kHookRenderImage.
    std::uint8_t hookMask() const { return hookMask_; }
    bool hasStarted() const { return started_; }

protected:
    Behaviour() : Component(ObjectKind::Behaviour) {}

private:
    friend class Runtime;
    friend class SceneObject;
    friend class Destroyer;
    friend class RoutineScheduler;
    /// Brings OnEnable/OnDisable in line with enabled and active-in-hierarchy.
    void SyncEnabledState();

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableState_ = false;  // OnEnable called without a matching OnDisable
    bool destroyedHookRun_ = false;
    int createdFrame_ = 0;
    // Places in the runtime's dispatch lists, -1 when not listed.
    std::int32_t updateIndex_ = -1;
    std::int32_t lateUpdateIndex_ = -1;
    std::int32_t fixedUpdateIndex_ = -1;
    std::uint8_t hookMask_ = 0;  // which frame hooks the concrete type overrides
    int liveRoutines_ = 0;
};

/// The component as a Behaviour, nullptr when it is none (a dynamic_cast without the type walk).
inline Behaviour* AsBehaviour(Component* c) {
    return c && c->kind() == ObjectKind::Behaviour ? static_cast<Behaviour*>(c) : nullptr;
}

}  // namespace engine
