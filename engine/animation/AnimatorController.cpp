/*
 * Builds a state machine's data by name and later turns those names into indices. Set-up calls
 * append parameters, layers, states and transitions and raise version_. Resolve() compares that
 * count with resolvedVersion_ and, when they differ, looks up every destination and condition
 * parameter again. A transition may therefore name a state that is added after it, as long as the
 * state exists when Resolve() runs. Mistakes in set-up are logged, and the call still returns
 * something that can be chained on.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Floor in seconds that keeps a clip of zero length from reporting a length of zero.
constexpr float kMinLength = 1e-4f;
}

std::string_view ParameterTypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float: return "Float";
        case AnimatorControllerParameterType::Int: return "Int";
        case AnimatorControllerParameterType::Bool: return "Bool";
        case AnimatorControllerParameterType::Trigger: return "Trigger";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Bool";
}

AnimatorStateTransition& AnimatorStateTransition::AddCondition(AnimatorConditionMode mode, std::string parameter,
                                                               float threshold) {
    // The index stays -1 until Resolve() fills it in. Nothing here raises version_, so a condition
    // chained right after AddTransition() is covered by that call's increment, but one added after
    // a Resolve() needs Changed().
    conditions.push_back({mode, std::move(parameter), threshold, -1});
    return *this;
}

float AnimatorState::ClipLength() const {
    if (!clip) return 1.0f;
    return std::max(clip->length, kMinLength);
}

// Layer 0 exists from the start, so the default layer argument of AddState() and the transition
// calls is valid at once.
AnimatorController::AnimatorController() { AddLayer("Base Layer"); }

AnimatorController& AnimatorController::AddParameter(AnimatorControllerParameter parameter) {
    // On a duplicate name the first parameter keeps its type and default, and version_ is left
    // alone because nothing changed.
    if (FindParameter(parameter.name) >= 0) {
        Log::Error("AnimatorController '" + name + "': Parameter '" + parameter.name + "' already exists.");
        return *this;
    }
    parameters_.push_back(std::move(parameter));
    ++version_;
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string paramName, bool defaultValue) {
    AnimatorControllerParameter p;
    p.name = std::move(paramName);
    p.type = AnimatorControllerParameterType::Bool;
    p.defaultBool = defaultValue;
    return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddFloat(std::string paramName, float defaultValue) {
    AnimatorControllerParameter p;
    p.name = std::move(paramName);
    p.type = AnimatorControllerParameterType::Float;
    p.defaultFloat = defaultValue;
    return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddInt(std::string paramName, int defaultValue) {
    AnimatorControllerParameter p;
    p.name = std::move(paramName);
    p.type = AnimatorControllerParameterType::Int;
    p.defaultInt = defaultValue;
    return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddTrigger(std::string paramName) {
    AnimatorControllerParameter p;
    p.name = std::move(paramName);
    p.type = AnimatorControllerParameterType::Trigger;
    return AddParameter(std::move(p));
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string layerName) {
    // Growing a deque at its end leaves references to its elements valid, so layers, states and
    // transitions handed out earlier can still be edited after more are added.
    layers_.emplace_back();
    layers_.back().name = std::move(layerName);
    ++version_;
    return layers_.back();
}

AnimatorState& AnimatorController::AddState(std::string stateName, std::shared_ptr<AnimationClip> clip, int layer) {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        Log::Error("AnimatorController '" + name + "': Layer " + std::to_string(layer) + " does not exist.");
        // Cleared on each failure so edits made through an earlier failed call don't show up in
        // this one. Both calls return the same object.
        scratchState_ = AnimatorState{};
        return scratchState_;
    }
    auto& states = layers_[static_cast<std::size_t>(layer)].states;
    // Must run before stateName is moved from. A duplicate is logged but still appended, so the
    // caller edits its own new state while lookups by name keep finding the first.
    if (FindState(layer, stateName) >= 0)
        Log::Error("AnimatorController '" + name + "': State '" + stateName + "' already exists.");
    states.emplace_back();
    states.back().name = std::move(stateName);
    states.back().clip = std::move(clip);
    ++version_;
    return states.back();
}

AnimatorStateTransition& AnimatorController::AddTransition(std::string_view from, std::string to, int layer) {
    // The source state must already exist, because the transition is stored inside it. The
    // destination is not checked here; Resolve() reports it if it is still missing. A bad layer
    // takes the same error path as a missing state.
    int s = layer >= 0 && layer < static_cast<int>(layers_.size()) ? FindState(layer, from) : -1;
    if (s < 0) {
        Log::Error("AnimatorController '" + name + "': State '" + std::string(from) + "' could not be found.");
        scratchTransition_ = AnimatorStateTransition{};
        return scratchTransition_;
    }
    auto& list = layers_[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(s)].transitions;
    list.emplace_back();
    list.back().destination = std::move(to);
    ++version_;
    return list.back();
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(std::string to, int layer) {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        Log::Error("AnimatorController '" + name + "': Layer " + std::to_string(layer) + " does not exist.");
        scratchTransition_ = AnimatorStateTransition{};
        return scratchTransition_;
    }
    // These belong to the layer rather than to a state, so no source name is looked up.
    auto& list = layers_[static_cast<std::size_t>(layer)].anyStateTransitions;
    list.emplace_back();
    list.back().destination = std::move(to);
    ++version_;
    return list.back();
}

int AnimatorController::FindParameter(std::string_view paramName) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == paramName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int layer, std::string_view stateName) const {
    // Lets callers pass an unchecked layer and get the same -1 as for a missing name.
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view layerName) const {
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == layerName) return static_cast<int>(i);
    return -1;
}

void AnimatorController::Resolve() {
    // The counters start at 1 and 0, so the first call always does the work; later calls return
    // here until something raises version_.
    if (resolvedVersion_ == version_) return;
    // Recorded before the lookups, so a name that fails is not looked up and logged again on the
    // next call.
    resolvedVersion_ = version_;
    const std::string who = "AnimatorController '" + name + "': ";
    for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
        auto& layer = layers_[static_cast<std::size_t>(li)];
        // Starts from the first state, or -1 in an empty layer. A defaultState that isn't found
        // leaves this value in place: with three states and a misspelt name, the layer enters
        // state 0.
        layer.defaultStateIndex = layer.states.empty() ? -1 : 0;
        if (!layer.defaultState.empty()) {
            int d = FindState(li, layer.defaultState);
            if (d < 0) Log::Error(who + "default State '" + layer.defaultState + "' could not be found.");
            else layer.defaultStateIndex = d;
        }
        // Overwrites the old index even on failure, so a destination renamed to something missing
        // goes from, say, 2 to -1 instead of pointing at the former state.
        auto resolve = [&](AnimatorStateTransition& t, std::string_view from) {
            t.destinationIndex = FindState(li, t.destination);
            if (t.destinationIndex < 0)
                Log::Error(who + "transition from '" + std::string(from) + "': State '" + t.destination +
                           "' could not be found.");
            for (auto& c : t.conditions) {
                // Parameters are shared by all layers, whereas destinations are searched only in
                // the layer li.
                c.parameterIndex = FindParameter(c.parameter);
                if (c.parameterIndex < 0)
                    Log::Error(who + "transition from '" + std::string(from) + "' to '" + t.destination +
                               "': Parameter '" + c.parameter + "' does not exist.");
            }
        };
        for (auto& t : layer.anyStateTransitions) resolve(t, "Any State");
        for (auto& s : layer.states)
            for (auto& t : s.transitions) resolve(t, s.name);
    }
}

}  // namespace engine
