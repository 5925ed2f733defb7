#include "game/player/SlideStopper.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"

namespace game {

void SlideStopper::Start() {
    IterationTrigger::Start();
    stoppedTime.Active(false);
}

void SlideStopper::Activate(engine::Collider&) {
    if (!maxSpeed) {
        engine::Log::Error("SlideStopper on '" + name() + "': maxSpeed is not set, so nothing is braked");
        return;
    }
    // Entered again while braking or holding: the value now is already lowered, and
    // taking it as the speed to restore would leave the slide slow for good.
    if (!stopping && !stoppedTime.Active()) oldSpeed = maxSpeed->Value();
    stopping = true;
}

void SlideStopper::Update() {
    if (!maxSpeed) return;  // Activate names the fault
    const float dt = engine::Time::deltaTime();
    if (stopping) {
        maxSpeed->SetValue(engine::MoveTowards(maxSpeed->Value(), target, stoppingSpeed * dt));
        if (maxSpeed->Value() == target) {
            stoppedTime.Active(true);
            stopping = false;
        }
    }
    if (stoppedTime.Active()) {
        if (!stoppedTime.TimerEnded()) {
            stoppedTime.UpdateTimer(dt);
            return;
        }
        if (infin) return;
        maxSpeed->SetValue(oldSpeed);
        stoppedTime.Active(false);
    }
}

ENGINE_FIELDS(SlideStopper) {
    f.Field("stoppingSpeed", &T::stoppingSpeed).Unit("1/s").Min(0);
    f.Field("target", &T::target).Unit("units").Min(0);
    f.Field("maxSpeed", &T::maxSpeed);
    f.Field("stoppedTime", &T::stoppedTime);
    f.Field("oldSpeed", &T::oldSpeed);
    f.Field("stopping", &T::stopping);
    f.Field("infin", &T::infin);
}

}  // namespace game
