/*
 * Plays a monster's scream and keeps the timer that tells others whether it is still screaming.
 * Scream() restarts that timer and plays the profile, and Update runs it down. With interval
 * screaming on, the same timer also spaces the screams: when it ends, Update swaps in one of
 * random length and screams again.
 */
#include "game/enemies/ScreamBehavior.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

namespace game {

ENGINE_MESSAGES(ScreamBehavior) {
    m.Op("Scream", &ScreamBehavior::Scream).Op("SetSourceSpatial", &ScreamBehavior::SetSourceSpatial);
}

void ScreamBehavior::Awake() { source = GetComponent<engine::AudioSource>(); }

void ScreamBehavior::Scream() {
    // Restarted before the source is looked up, so the scream's timing runs even when there is
    // nothing to play it.
    screamDuration.RestartTimer();
    if (engine::AudioSource* s = source.Get()) profile.Play(*s);
    else MissingSource("the scream is silent");
}

void ScreamBehavior::SetSourceSpatial(float spatial) {
    if (engine::AudioSource* s = source.Get()) s->spatialBlend(spatial);
    else MissingSource("its spatial blend is not set");
}

void ScreamBehavior::Update() {
    if (!screamDuration.TimerEnded()) screamDuration.UpdateTimer();
    // Tested after the timer has moved on, so a timer that ends in this frame brings the next
    // scream in the same frame.
    if (screamOnInterval && screamDuration.TimerEnded()) {
        // A fresh timer each interval: no end callback, no automatic restart.
        screamDuration = Timer(engine::Random::Range(minScreamInterval, maxScreamInterval));
        Scream();
    }
}

bool ScreamBehavior::MissingSource(const char* consequence) {
    noSource_.SayKeyed(*this, "source", std::string("no AudioSource on its object, so ") + consequence);
    return false;
}

ENGINE_FIELDS(ScreamBehavior) {
    f.Field("source", &T::source);
    f.Field("profile", &T::profile);
    f.Field("screamDuration", &T::screamDuration);
    f.Field("screamOnInterval", &T::screamOnInterval);
    f.Field("minScreamInterval", &T::minScreamInterval).Unit("s").Min(0);
    f.Field("maxScreamInterval", &T::maxScreamInterval).Unit("s");
}

}  // namespace game
