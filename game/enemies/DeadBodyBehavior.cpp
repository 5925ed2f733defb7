/*
 * Moves a rigid body by overwriting its velocity on every update: zero until Throw sets the flag,
 * then a constant horizontal push along the direction captured in Start. Collisions count only
 * after the throw and once the cooldown, advanced in Update, has ended.
 */
#include "game/enemies/DeadBodyBehavior.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_MESSAGES(DeadBodyBehavior) { m.Op("Throw", &DeadBodyBehavior::Throw); }

void DeadBodyBehavior::Start() { forceDir = transform().forward(); }

void DeadBodyBehavior::Update() {
    if (!soundCooldown.TimerEnded()) soundCooldown.UpdateTimer(engine::Time::deltaTime());
    engine::Rigidbody* body = rb.Get();
    if (!body) {
        missing_.Say(*this, "rb is not set; the body is neither held nor thrown");
        return;
    }
    if (!thrown) {
        body->velocity(engine::Vector3(0));
        return;
    }
    // Vertical speed is passed through so that gravity and the bounce survive the overwrite: with
    // forceDir (0, 0, 1), throwForce 5 and a fall of -2, the result is (0, -2, 5).
    body->velocity({forceDir.x * throwForce, body->velocity().y, forceDir.z * throwForce});
    body->angularVelocity({rotationalForce, 0, 0});
}

void DeadBodyBehavior::OnCollisionEnter(engine::Collision& /*collision*/) {
    if (!thrown || !soundCooldown.TimerEnded()) return;
    // Restarted before the references are checked, so an impact without a sound source still uses
    // up the cooldown.
    soundCooldown.RestartTimer();
    if (engine::AudioSource* source = soundSource.Get()) source->PlayOneShot(source->clip());
    else missing_.Say(*this, "soundSource is not set; impacts make no sound");
    if (engine::Rigidbody* body = rb.Get()) {
        const engine::Vector3 v = body->velocity();
        body->velocity({v.x, bounceForce, v.z});
    }
}

ENGINE_FIELDS(DeadBodyBehavior) {
    f.Field("bounceForce", &T::bounceForce).Unit("units/s");
    f.Field("throwForce", &T::throwForce).Unit("units/s");
    f.Field("rotationalForce", &T::rotationalForce).Unit("1/s");
    f.Field("thrown", &T::thrown);
    f.Field("rb", &T::rb);
    f.Field("soundSource", &T::soundSource);
    f.Field("soundCooldown", &T::soundCooldown).Unit("s");
    f.Field("forceDir", &T::forceDir);
}

}  // namespace game
