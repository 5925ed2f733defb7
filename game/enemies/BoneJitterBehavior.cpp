#include "game/enemies/BoneJitterBehavior.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_MESSAGES(BoneJitterBehavior) { m.Op("StopJitter", &BoneJitterBehavior::StopJitter); }

void BoneJitterBehavior::Start() { StartRoutine(StartUp()); }

engine::Routine BoneJitterBehavior::StartUp() {
    co_await engine::WaitSeconds(0.01f);  // lets the rig settle into its first pose
    if (!jitterOnStart) co_return;
    TakeAxes();
    identityRot = transform().localRotation();
    StartJitter();
}

void BoneJitterBehavior::TakeAxes() { rotAxes = {rotX ? 1.0f : 0.0f, rotY ? 1.0f : 0.0f, rotZ ? 1.0f : 0.0f}; }

void BoneJitterBehavior::StartJitter() {
    // Axes follow the flags whenever twitching starts, so a bone started by its skeleton twitches too.
    TakeAxes();
    // While twitching, the bone's pose is an offset: taking it as the rest would let every restart
    // walk the bone further from its real rest, so a running bone keeps the rest it has.
    if (!isJittering) identityRot = transform().localRotation();
    currentRot = isJittering ? currentRot : identityRot;
    isJittering = true;
    RestartTimer();
}

void BoneJitterBehavior::StopJitter() {
    isJittering = false;
    transform().localRotation(identityRot);
}

void BoneJitterBehavior::RestartTimer() {
    IStartRot = currentRot;
    currentI = 0;
    jitterTimer = Timer(engine::Random::Range(jitterMin, jitterMax));
}

void BoneJitterBehavior::LateUpdate() {
    if (!isJittering) return;
    const float dt = engine::Time::deltaTime();
    if (jitterTimer.TimerEnded()) {
        currentI += dt * rotSpeed;
        currentRot = engine::Slerp(IStartRot, targetRot, engine::Clamp01(currentI));
        if (currentI >= 1) RestartTimer();
    } else {
        jitterTimer.UpdateTimer(dt);
        if (jitterTimer.TimerEnded()) {
            const float x = engine::Random::Range(minRot, maxRot);
            const float y = engine::Random::Range(minRot, maxRot);
            const float z = engine::Random::Range(minRot, maxRot);
            targetRot = engine::Euler(rotAxes.x * x, rotAxes.y * y, rotAxes.z * z) * identityRot;
            if (instant) {
                currentRot = targetRot;
                RestartTimer();
            } else {
                currentI = 0;
                IStartRot = currentRot;
            }
        }
    }
    transform().localRotation(currentRot);
}

ENGINE_FIELDS(BoneJitterBehavior) {
    f.Field("jitterOnStart", &T::jitterOnStart);
    f.Field("jitterMin", &T::jitterMin).Unit("s").Min(0);
    f.Field("jitterMax", &T::jitterMax).Unit("s");
    f.Field("rotSpeed", &T::rotSpeed).Unit("1/s").Min(0);
    f.Field("instant", &T::instant);
    f.Field("rotX", &T::rotX);
    f.Field("rotY", &T::rotY);
    f.Field("rotZ", &T::rotZ);
    f.Field("minRot", &T::minRot).Unit("degrees");
    f.Field("maxRot", &T::maxRot).Unit("degrees");
    f.Field("jitterTimer", &T::jitterTimer);
    f.Field("isJittering", &T::isJittering);
    f.Field("currentI", &T::currentI).Range(0, 1);
    f.Field("IStartRot", &T::IStartRot);
    f.Field("targetRot", &T::targetRot);
    f.Field("currentRot", &T::currentRot);
    f.Field("identityRot", &T::identityRot);
    f.Field("rotAxes", &T::rotAxes);
}

}  // namespace game
