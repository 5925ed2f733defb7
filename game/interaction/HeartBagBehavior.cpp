/*
 * Steps a heart's effects up as the links of a chain are used. Start subscribes IncreaseBeatSpeed
 * to each link and records the panic level to begin from; each call then turns the use count into
 * a progress x and sets every effect from it. KillEffects keeps the count, so a later use carries
 * on from there. An unset reference is logged and the other effects still run.
 */
#include "game/interaction/HeartBagBehavior.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/math/Math.h"

namespace game {

ENGINE_MESSAGES(HeartBagBehavior) {
    m.Op("KillEffects", &HeartBagBehavior::KillEffects).Op("IncreaseBeatSpeed", &HeartBagBehavior::IncreaseBeatSpeed);
}

void HeartBagBehavior::Start() {
    for (std::size_t i = 0; i < chains.size(); ++i) {
        InteractableChain* link = chains[i].Get();
        if (!link) {
            engine::Log::Error("HeartBagBehavior on '" + name() + "': chain link " + std::to_string(i) +
                               " is missing; its uses cannot step the bag");
            // A missing link still counts in chains.size(): with four entries and one missing, a
            // single use of each of the others reaches only x = 0.75.
            continue;
        }
        // Bound to this bag, so a use after the bag is gone runs nothing.
        link->OnInteract.Add(
            *this, [this] { IncreaseBeatSpeed(); }, "IncreaseBeatSpeed");
    }
    // Taken once, because each step interpolates from this level and not from the heart's current
    // panic; otherwise the steps would compound.
    if (HeartBeatBehavior* h = heart.Get()) heartBeatStartLevel = h->panicLevel;
    else ReportMissing("heart");
}

void HeartBagBehavior::KillEffects() {
    if (HeartBeatBehavior* h = heart.Get()) h->panicLevel = 0;
    else ReportMissing("heart");
    if (engine::AudioSource* s = bleedingSource.Get()) s->Stop();
    else ReportMissing("bleedingSource");
    if (engine::ParticleSystem* p = bloodEffect.Get()) p->Stop();
    else ReportMissing("bloodEffect");
}

void HeartBagBehavior::IncreaseBeatSpeed() {
    // The count itself is not capped; uses beyond the number of links only hold x at 1.
    currIncrement += 1;
    // No links counts as done (x = 1) rather than a division by zero.
    const float x =
        chains.empty() ? 1.0f : engine::Clamp01(static_cast<float>(currIncrement) / static_cast<float>(chains.size()));

    // With four links and the default settings, the second use gives x = 0.5: speed 2, volume 0.6
    // and 0.6 s between spurts. A start level of 0.2 gives panic 0.6.
    if (engine::Animator* a = heartBeatAnimator.Get()) a->speed(engine::Lerp(1.0f, maxBeatSpeed, x));
    else ReportMissing("heartBeatAnimator");
    if (HeartBeatBehavior* h = heart.Get()) h->panicLevel = engine::Lerp(heartBeatStartLevel, 1.0f, x);
    else ReportMissing("heart");
    if (engine::AudioSource* s = bleedingSource.Get()) s->volume(engine::Lerp(bleedingMinVolume, bleedingMaxVolume, x));
    else ReportMissing("bleedingSource");

    engine::ParticleSystem* p = bloodEffect.Get();
    if (!p) {
        ReportMissing("bloodEffect");
        return;
    }
    // The system is stopped while its burst interval changes and played again below, so a use
    // after KillEffects starts the spurts again. Without a burst it is still restarted, only with
    // no interval set.
    p->Stop();
    if (p->bursts.empty())
        engine::Log::Error("HeartBagBehavior on '" + name() + "': bloodEffect on '" + p->name() +
                           "' has no burst to pace");
    else p->bursts[0].repeatInterval = engine::Lerp(bloodEffectMinDur, bloodEffectMaxDur, x);
    p->Play();
}

void HeartBagBehavior::ReportMissing(const char* field) const {
    engine::Log::Error("HeartBagBehavior on '" + name() + "': no " + field + " is set");
}

ENGINE_FIELDS(HeartBagBehavior) {
    f.Field("heart", &T::heart);
    f.Field("bleedingSource", &T::bleedingSource);
    f.Field("bleedingMinVolume", &T::bleedingMinVolume).Range(0, 1);
    f.Field("bleedingMaxVolume", &T::bleedingMaxVolume).Range(0, 1);
    f.Field("bloodEffect", &T::bloodEffect);
    f.Field("bloodEffectMinDur", &T::bloodEffectMinDur).Unit("s").Min(0.0001);
    f.Field("bloodEffectMaxDur", &T::bloodEffectMaxDur).Unit("s").Min(0.0001);
    f.Field("heartBeatAnimator", &T::heartBeatAnimator);
    f.Field("maxBeatSpeed", &T::maxBeatSpeed).Min(0);
    f.Field("chains", &T::chains);
    f.Field("currIncrement", &T::currIncrement);
    f.Field("heartBeatStartLevel", &T::heartBeatStartLevel);
}

}  // namespace game
