/*
 * Swaps a scene object for a copy of a template when the slide counter reaches a given step.
 * CheckReplace, registered by name, compares the counter with the first profile's step; once the
 * set-up holds, it records the step, destroys activeObj and instantiates the template under
 * parent.
 */
#include "game/scripting/ObjectIterations.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace game {

ENGINE_MESSAGES(ObjectIterations) { m.Op("CheckReplace", &ObjectIterations::CheckReplace); }

void ObjectIterations::CheckReplace() {
    if (allIterations.empty()) return;
    const Profile& first = allIterations.front();
    const std::string who = "ObjectIterations on '" + name() + "': ";
    Iteration* step = first.iteration.Get();
    if (!step) {
        engine::Log::Error(who + "the first profile has no iteration");
        return;
    }
    if (!slideCounter) {
        engine::Log::Error(who + "slideCounter is not set");
        return;
    }
    const int v = step->iteraton;
    // With a step of 3, a call at counter 2 does nothing, the first at 3 replaces, and later ones
    // at 3 stop here because lastReplace is then 3.
    if (slideCounter->Iteration() != v || v == lastReplace) return;
    // Checked before anything changes, so a broken set-up neither removes activeObj nor uses up the step.
    engine::Transform* at = parent.Get();
    if (!first.gObject || !at) {
        engine::Log::Error(who + (first.gObject ? "parent is not set" : "the first profile has no gObject template"));
        return;
    }

    engine::Log::Info("replacing");
    lastReplace = slideCounter->Iteration();
    // An activeObj that is unset or already gone is skipped, and the copy is still made.
    if (engine::SceneObject* old = activeObj.Get()) engine::Destroy(old);
    if (engine::SceneObject* copy = engine::Instantiate(*first.gObject, at)) copy->transform().position(at->position());
}

ObjectIterations::~ObjectIterations() = default;

ENGINE_FIELDS(ObjectIterations::Profile) { f.Field("iteration", &T::iteration).Field("gObject", &T::gObject); }

ENGINE_FIELDS(ObjectIterations) {
    f.Field("allIterations", &T::allIterations);
    f.Field("slideCounter", &T::slideCounter);
    f.Field("parent", &T::parent);
    f.Field("activeObj", &T::activeObj);
    f.Field("lastReplace", &T::lastReplace);
}

}  // namespace game
