/*
 * Plays a controller's state machine on one object and writes the result to components and bones.
 * Each call to Advance undoes the previous IK rotations, moves every layer's cursors while queuing
 * clip events, sends those events, then writes curve values and runs the IK callbacks. Public
 * calls go through Sync first where they need layers or parameters, so the run state in values_
 * and layers_ matches the controller by index. Events and IK callbacks run outside code that may
 * destroy this animator or swap its controller, hence the Ref and shared_ptr guards around them.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationService.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
using ParamType = AnimatorControllerParameterType;

// A step longer than this many cycles fires each event at most this often.
constexpr float kMaxEventCycles = 4;

// Bool and Trigger share the b slot of ParamValue, so either accessor family may use either type.
// Float and Int never mix: SetFloat on an Int parameter is an error, not a conversion.
bool Compatible(ParamType have, ParamType want) {
    auto boolish = [](ParamType t) { return t == ParamType::Bool || t == ParamType::Trigger; };
    return have == want || (boolish(have) && boolish(want));
}
}  // namespace

// An info without a state has an empty name and matches nothing, not even an empty query. For the
// qualified form the exact length is checked first: "Base.Run" needs 4 + 1 + 3 = 8 characters,
// which keeps the index of the dot in range and stops prefix and suffix from overlapping.
bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    if (name.empty()) return false;
    if (stateName == name) return true;
    // "Layer.state"
    return stateName.size() == layerName.size() + 1 + name.size() && stateName.starts_with(layerName) &&
           stateName[layerName.size()] == '.' && stateName.ends_with(name);
}

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Awake() {
    // Without a current Runtime the animator is not registered here, and advances only if
    // something calls Advance directly.
    if (Runtime* rt = Runtime::Current()) rt->GetService<AnimationService>().Register(*this);
}

void Animator::OnDisable() {
    if (!keepAnimatorStateOnDisable) Rebind();
}

void Animator::Error(std::string_view what) const { Log::Error("Animator on '" + name() + "': " + std::string(what)); }

// ---- Controller binding ----

void Animator::runtimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    // The new controller must be in place before Rebind, which builds the run state from
    // controller_.
    controller_ = std::move(controller);
    Rebind();
}

// Forgets all run state and lets Sync rebuild it from the defaults. nextSerial_ is deliberately
// left running: the new layers get serials no earlier layer had, so events queued before the
// rebind are dropped by DispatchEvents.
void Animator::Rebind() {
    values_.clear();
    layers_.clear();
    boundVersion_ = 0;
    Sync();
}

// Brings values_ and layers_ up to the controller's current version. It is cheap when nothing
// changed, so callers run it before every access rather than tracking edits to the controller.
// With no controller both lists end up empty.
void Animator::Sync() {
    if (!controller_) {
        values_.clear();
        layers_.clear();
        return;
    }
    if (boundVersion_ == controller_->version()) return;
    controller_->Resolve();
    // Read after Resolve, so a version change made by resolving is not mistaken for a new edit on
    // the next call.
    boundVersion_ = controller_->version();
    // Parameters, layers and states are only ever appended, so what is bound keeps its index.
    const auto& params = controller_->parameters();
    // Starts at the values already bound, so a parameter added at run time gets its default while
    // the existing ones keep what was set on them.
    for (std::size_t i = values_.size(); i < params.size(); ++i) {
        ParamValue v;
        v.f = params[i].defaultFloat;
        v.i = params[i].defaultInt;
        // A trigger starts unset whatever default the controller holds for it.
        v.b = params[i].type == ParamType::Trigger ? false : params[i].defaultBool;
        values_.push_back(v);
    }
    const auto& layers = controller_->layers();
    // New layers come with state -1, which is what the loop below uses to tell them from layers
    // already playing.
    layers_.resize(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers_[i].current.state < 0) EnterDefault(layers_[i], layers[i]);
}

// Starts the layer at time 0 with its entry events due. The new serial invalidates events still
// queued for the state it leaves.
void Animator::EnterDefault(LayerRun& run, const AnimatorControllerLayer& layer) {
    run.current = Cursor{layer.defaultStateIndex, 0, true};
    run.inTransition = false;
    run.serial = ++nextSerial_;
}

int Animator::layerCount() const {
    // Binding is lazy, so even const queries may have to build the run state first; the cast is
    // confined to that.
    const_cast<Animator*>(this)->Sync();
    return static_cast<int>(layers_.size());
}

// ---- Parameters ----

int Animator::Param(std::string_view paramName, AnimatorControllerParameterType want) const {
    // Turns a name into an index that is valid in both the controller's parameters and values_, or
    // logs the reason and returns -1. Syncing first is what guarantees values_ is long enough for
    // a parameter that was just added. Setters ignore -1 and getters return false or zero.
    auto* self = const_cast<Animator*>(this);
    self->Sync();
    if (!controller_) {
        Error("no AnimatorController is assigned.");
        return -1;
    }
    int i = controller_->FindParameter(paramName);
    if (i < 0) {
        Error("Parameter '" + std::string(paramName) + "' does not exist.");
        return -1;
    }
    ParamType have = controller_->parameters()[static_cast<std::size_t>(i)].type;
    if (!Compatible(have, want)) {
        Error("Parameter '" + std::string(paramName) + "' is a " + std::string(ParameterTypeName(have)) + ", not a " +
              std::string(ParameterTypeName(want)) + ".");
        return -1;
    }
    return i;
}

void Animator::SetBool(std::string_view paramName, bool value) {
    if (int i = Param(paramName, ParamType::Bool); i >= 0) values_[static_cast<std::size_t>(i)].b = value;
}
bool Animator::GetBool(std::string_view paramName) const {
    int i = Param(paramName, ParamType::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
void Animator::SetFloat(std::string_view paramName, float value) {
    if (int i = Param(paramName, ParamType::Float); i >= 0) values_[static_cast<std::size_t>(i)].f = value;
}
float Animator::GetFloat(std::string_view paramName) const {
    int i = Param(paramName, ParamType::Float);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}
void Animator::SetInteger(std::string_view paramName, int value) {
    if (int i = Param(paramName, ParamType::Int); i >= 0) values_[static_cast<std::size_t>(i)].i = value;
}
int Animator::GetInteger(std::string_view paramName) const {
    int i = Param(paramName, ParamType::Int);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}
// Only raises the flag; transitions are tested in Advance. Layers share the parameters and run in
// index order, so a transition in layer 0 that takes the trigger leaves it unset for layer 1 in
// the same update.
void Animator::SetTrigger(std::string_view paramName) {
    if (int i = Param(paramName, ParamType::Trigger); i >= 0) values_[static_cast<std::size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view paramName) {
    if (int i = Param(paramName, ParamType::Trigger); i >= 0) values_[static_cast<std::size_t>(i)].b = false;
}

// ---- States ----

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Sync();
    if (!controller_) {
        Error("no AnimatorController is assigned.");
        return;
    }
    const int count = static_cast<int>(layers_.size());
    // s stays -1 unless a layer has the state, so one check below covers both the search over all
    // layers and the lookup in a given one.
    int li = layer, s = -1;
    if (layer < 0) {
        for (li = 0; li < count; ++li)
            if ((s = controller_->FindState(li, stateName)) >= 0) break;
    } else if (layer >= count) {
        Error("Layer " + std::to_string(layer) + " does not exist.");
        return;
    } else {
        s = controller_->FindState(layer, stateName);
    }
    if (s < 0) {
        Error("State '" + std::string(stateName) + "' could not be found.");
        return;
    }
    LayerRun& run = layers_[static_cast<std::size_t>(li)];
    // A NaN or infinite start time would spoil every later time computation, so it becomes 0. The
    // entered flag makes events exactly at the landing time count in the next step.
    run.current = Cursor{s, std::isfinite(normalizedTime) ? normalizedTime : 0.0f, true};
    run.inTransition = false;
    // Events collected for the state being left carry the old serial and are skipped from here on,
    // even when Play is called from within an event handler.
    run.serial = ++nextSerial_;
}

// Builds the snapshot by copying, so it stays valid after the layer moves on. A cursor without a
// valid state gives a default info with an empty name.
AnimatorStateInfo Animator::InfoOf(int layer, const Cursor& cursor) const {
    AnimatorStateInfo info;
    const auto& l = controller_->layers()[static_cast<std::size_t>(layer)];
    if (cursor.state < 0 || cursor.state >= static_cast<int>(l.states.size())) return info;
    const AnimatorState& s = l.states[static_cast<std::size_t>(cursor.state)];
    info.name = s.name;
    info.layerName = l.name;
    info.normalizedTime = cursor.time;
    info.speed = s.speed;
    info.loop = s.Loops();
    // The length is in play time: a 4 second clip at speed 2 or -2 reports 2 seconds. Speed 0
    // would divide by zero, so the plain clip length is given instead.
    info.length = s.speed != 0 ? s.ClipLength() / std::abs(s.speed) : s.ClipLength();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const_cast<Animator*>(this)->Sync();
    if (!controller_) {
        Error("no AnimatorController is assigned.");
        return {};
    }
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        Error("Layer " + std::to_string(layer) + " does not exist.");
        return {};
    }
    return InfoOf(layer, layers_[static_cast<std::size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    const_cast<Animator*>(this)->Sync();
    if (!controller_) {
        Error("no AnimatorController is assigned.");
        return {};
    }
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        Error("Layer " + std::to_string(layer) + " does not exist.");
        return {};
    }
    // next keeps old contents after a transition ends, so it may be read only while inTransition
    // is set.
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    return run.inTransition ? InfoOf(layer, run.next) : AnimatorStateInfo{};
}

// Unlike the state info getters, a layer out of range or a missing controller simply answers false
// without logging.
bool Animator::IsInTransition(int layer) const {
    const_cast<Animator*>(this)->Sync();
    return layer >= 0 && layer < static_cast<int>(layers_.size()) &&
           layers_[static_cast<std::size_t>(layer)].inTransition;
}

// ---- The update ----

void Animator::Advance(float deltaTime) {
    // Comes before everything else, even the controller check, so last update's IK rotations are
    // withdrawn when the controller is gone, and new ones do not build up on top of old ones.
    RestoreBones();
    Sync();
    if (!controller_) return;
    std::shared_ptr<AnimatorController> keep = controller_;  // an event may swap the controller
    const float step = deltaTime * std::max(speed_, 0.0f);
    // Events are only queued while the layers move and are sent once all layers have settled, so
    // no handler can change layers_ or the controller in the middle of this loop.
    pending_.clear();
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        const AnimatorControllerLayer& layer = keep->layers()[li];
        if (layer.states.empty()) continue;
        LayerRun& run = layers_[li];
        // Catches a layer that was bound before it had any states and so never got a valid cursor.
        if (run.current.state < 0 || run.current.state >= static_cast<int>(layer.states.size()))
            EnterDefault(run, layer);
        const int l = static_cast<int>(li);
        // Parameters set this frame act before time moves; exit times crossed by the step act after.
        if (!run.inTransition) TryTransition(run, layer);
        // Steps whatever is current now: if the test above fired a transition without duration,
        // that is already the destination.
        Step(run.current, layer.states[static_cast<std::size_t>(run.current.state)], step, l, run.serial);
        if (run.inTransition) {
            // Both sides of a transition advance by the full step, so the destination has the
            // right time when it takes over and no leftover needs carrying across.
            Step(run.next, layer.states[static_cast<std::size_t>(run.next.state)], step, l, run.serial);
            run.elapsed += step;
            if (run.elapsed >= run.duration) {
                // Copies time and the entered flag along with the state, so the destination plays
                // on without a jump. The serial stays the same, because events already queued by
                // either state in this step are still wanted.
                run.current = run.next;
                run.inTransition = false;
            }
        }
        if (!run.inTransition) TryTransition(run, layer);
    }

    // Handlers may destroy, disable or rebind this animator. Members can be touched again only
    // after the Ref confirms it lives, and the second Sync makes layers_ match whatever controller
    // is assigned by then.
    Ref<Animator> self(this);
    DispatchEvents();
    if (!self || !isActiveAndEnabled()) return;
    Sync();
    if (!controller_) return;
    ApplyCurves();
    RunIKPass();
}

// Reduces the parameter to one number, with Bool and Trigger as 1 or 0, and tests that. An index
// that is not bound fails in every mode, including IfNot and NotEqual.
bool Animator::Holds(const AnimatorCondition& c) const {
    if (c.parameterIndex < 0 || c.parameterIndex >= static_cast<int>(values_.size())) return false;
    const ParamValue& v = values_[static_cast<std::size_t>(c.parameterIndex)];
    const ParamType type = controller_->parameters()[static_cast<std::size_t>(c.parameterIndex)].type;
    const float x = type == ParamType::Float ? v.f
                    : type == ParamType::Int ? static_cast<float>(v.i)
                                             : (v.b ? 1.0f : 0.0f);
    switch (c.mode) {
        case AnimatorConditionMode::If: return x != 0;
        case AnimatorConditionMode::IfNot: return x == 0;
        case AnimatorConditionMode::Greater: return x > c.threshold;
        case AnimatorConditionMode::Less: return x < c.threshold;
        case AnimatorConditionMode::Equals:
            // Integers are compared as integers against the rounded threshold, so large values are
            // not blurred by conversion to float. A threshold of 2.5 rounds to 3.
            return type == ParamType::Int ? v.i == static_cast<int>(std::lround(c.threshold)) : x == c.threshold;
        case AnimatorConditionMode::NotEqual:
            return type == ParamType::Int ? v.i != static_cast<int>(std::lround(c.threshold)) : x != c.threshold;
    }
    return false;
}

// Decides whether a transition may leave now: the exit time, if used, must be reached and all
// conditions must hold. It changes nothing; consuming triggers is left to Fire.
bool Animator::CanFire(const AnimatorStateTransition& t, const LayerRun& run, const AnimatorState& from) const {
    if (t.destinationIndex < 0) return false;
    if (!t.hasExitTime && t.conditions.empty()) return false;  // would fire every frame: ignored
    if (t.hasExitTime) {
        const float nt = run.current.time;
        // A looping source with an exit time below one may leave in any cycle once past that fraction.
        const bool reached =
            from.Loops() && t.exitTime < 1 ? nt >= t.exitTime && nt - std::floor(nt) >= t.exitTime : nt >= t.exitTime;
        // With exit time 0.75 a looping state at 2.8 may leave (fraction 0.8) but at 2.5 may not.
        // An exit time of 1 or more, or a state that does not loop, only needs the total time to
        // have got that far.
        if (!reached) return false;
    }
    for (const auto& c : t.conditions)
        if (!Holds(c)) return false;
    return true;
}

// Fires at most one transition. Any-state transitions come before the state's own, and within each
// list the first that can fire wins, so list order is priority.
bool Animator::TryTransition(LayerRun& run, const AnimatorControllerLayer& layer) {
    const AnimatorState& from = layer.states[static_cast<std::size_t>(run.current.state)];
    for (const auto& t : layer.anyStateTransitions) {
        // Without this, an any-state transition whose conditions stay true would restart its own
        // destination again and again.
        if (!t.canTransitionToSelf && t.destinationIndex == run.current.state) continue;
        if (CanFire(t, run, from)) {
            Fire(t, run, layer);
            return true;
        }
    }
    for (const auto& t : from.transitions) {
        if (CanFire(t, run, from)) {
            Fire(t, run, layer);
            return true;
        }
    }
    return false;
}

void Animator::Fire(const AnimatorStateTransition& t, LayerRun& run, const AnimatorControllerLayer& layer) {
    // The transition that fires takes the triggers it tested.
    for (const auto& c : t.conditions)
        if (c.parameterIndex >= 0 &&
            controller_->parameters()[static_cast<std::size_t>(c.parameterIndex)].type == ParamType::Trigger)
            values_[static_cast<std::size_t>(c.parameterIndex)].b = false;
    const AnimatorState& from = layer.states[static_cast<std::size_t>(run.current.state)];
    // A relative duration is a fraction of the source clip: 0.25 of a 2 second clip gives 0.5
    // seconds. The source's speed is not taken into account.
    const float duration = t.hasFixedDuration ? t.duration : t.duration * from.ClipLength();
    Cursor dest{t.destinationIndex, t.offset, true};
    // Without a duration there is nothing to blend, and ApplyCurves would have no progress to
    // compute, so the layer switches at once.
    if (duration <= 0) {
        run.current = dest;
        run.inTransition = false;
    } else {
        run.next = dest;
        run.inTransition = true;
        run.elapsed = 0;
        run.duration = duration;
    }
}

// Moves a cursor and queues the events it passes. Time is normalized and not wrapped: dt 0.5 at
// speed 2 on a 4 second clip adds 0.25, and a looping state keeps counting past 1. A negative
// speed moves it backwards.
void Animator::Step(Cursor& cursor, const AnimatorState& state, float dt, int layer, unsigned serial) {
    const float rate = dt * state.speed;
    if (rate == 0) return;  // time stands still: entry events stay due
    const float len = state.ClipLength();
    // Kept before the move, since the events due are those between the old and the new time.
    const float from = cursor.time;
    cursor.time += rate / len;
    if (state.clip && !state.clip->events().empty())
        CollectEvents(*state.clip, len, state.Loops(), from * len, cursor.time * len, cursor.entered, layer, serial);
    // Only the first step that actually moves includes its starting point; otherwise an event on a
    // step boundary would fire at the end of one step and again at the start of the next.
    cursor.entered = false;
}

// Queues the events between two play times in the order they are passed, forwards or backwards.
// For a looping 2 second clip stepping from 1.5 to 2.75, an event at 0.5 is due in cycle 1, at
// 2.5.
void Animator::CollectEvents(const AnimationClip& clip, float len, bool loops, float from, float to, bool inclusiveFrom,
                             int layer, unsigned serial) {
    const auto& events = clip.events();
    auto push = [&](const AnimationEvent& e) { pending_.push_back({layer, serial, e}); };
    const bool forward = to > from;
    if (!loops) {
        from = std::clamp(from, 0.0f, len);
        to = std::clamp(to, 0.0f, len);
        // A non-looping state past its end still advances its cursor; clamping makes both ends
        // equal, so its final events do not repeat.
        if (from == to) return;
    } else if (std::abs(to - from) > kMaxEventCycles * len) {
        // Keeps the most recent part of an overlong step: from 0 to 10 with a length of 1 becomes
        // 6 to 10.
        from = to - (forward ? 1.0f : -1.0f) * kMaxEventCycles * len;
        inclusiveFrom = true;
    }
    // Events happen at e.time + k * len in play time (k = 0 only without looping);
    // the step covers (from, to], or [from, to] on entering the state.
    // At the entry point the end of the cycle before and the start of the one
    // entered coincide; only the cycle entered counts.
    const int kEntry = !loops    ? 0
                       : forward ? static_cast<int>(std::floor(from / len))
                                 : static_cast<int>(std::ceil(from / len)) - 1;
    auto due = [&](float u, int k) {
        if (u == from) return inclusiveFrom && k == kEntry;
        return forward ? u > from && u <= to : u < from && u >= to;
    };
    const float lo = std::min(from, to), hi = std::max(from, to);
    // One cycle earlier than lo itself, because an event at the very end of a cycle falls on the
    // start of the following one. The due test discards whatever this adds in excess.
    const int k0 = loops ? static_cast<int>(std::floor(lo / len)) - 1 : 0;
    const int k1 = loops ? static_cast<int>(std::floor(hi / len)) : 0;
    if (forward) {
        for (int k = k0; k <= k1; ++k)
            for (const auto& e : events)
                if (due(static_cast<float>(k) * len + e.time, k)) push(e);
    } else {
        for (int k = k1; k >= k0; --k)
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (due(static_cast<float>(k) * len + it->time, k)) push(*it);
    }
}

void Animator::DispatchEvents() {
    if (pending_.empty()) return;
    std::vector<PendingEvent> events;
    // Takes the queue out first: a handler that calls Advance clears and refills pending_, which
    // must not disturb the loop below.
    events.swap(pending_);
    Ref<Animator> self(this);
    for (const PendingEvent& e : events) {
        if (!self) return;
        // A jump made by an earlier event drops what the old state still had due.
        const auto layer = static_cast<std::size_t>(e.layer);
        // The layer may be gone altogether if an earlier handler assigned a controller with fewer
        // layers, so the index is checked before the serial.
        if (layer >= layers_.size() || layers_[layer].serial != e.serial) continue;
        Guarded(this, "animation event", [&] { Messages::Send(gameObject(), e.event.operation, e.event.argument); });
    }
    if (self && pending_.empty()) {
        events.clear();
        pending_.swap(events);  // keep the buffer
    }
}

// ---- Curves ----

Animator::ClipTargets& Animator::TargetsFor(const std::shared_ptr<AnimationClip>& clip) {
    for (auto& c : clipTargets_) {
        if (c.clip != clip) continue;
        if (c.version != clip->version()) {
            c.version = clip->version();
            // An edited clip may have different curves at the same indexes, so all targets are
            // looked up again and may report errors anew.
            c.targets.assign(clip->curves().size(), CurveTarget{});
        }
        return c;
    }
    clipTargets_.push_back({clip, clip->version(), std::vector<CurveTarget>(clip->curves().size())});
    return clipTargets_.back();
}

// Fills in the component and field a curve drives and keeps them while the component lives. A
// failed lookup is retried at each sample, so an object added later is picked up, but the error is
// logged once only.
bool Animator::Resolve(CurveTarget& target, const AnimationCurveBinding& binding, const AnimationClip& clip) {
    if (target.component.Get()) return true;
    SceneObject* object = &gameObject();
    if (!binding.path.empty()) {
        Transform* t = transform().Find(binding.path);
        object = t ? &t->gameObject() : nullptr;
    }
    const AnimatedFields::Field* field = nullptr;
    Component* c = object ? AnimatedFields::FindOn(*object, binding.typeName, binding.field, &field) : nullptr;
    if (!c) {
        if (!target.reported) {
            target.reported = true;
            const std::string what = binding.typeName.empty() ? binding.field : binding.typeName + "." + binding.field;
            Error("clip '" + clip.name + "' animates '" + what + "' on '" +
                  (binding.path.empty() ? name() : binding.path) + "', which has no such animated field.");
        }
        return false;
    }
    target.component = Ref<Component>(c);
    target.field = field;
    return true;
}

// Evaluates the state's curves into samples_. The first blendFrom entries belong to the
// transition's source: a field found there moves towards the new value by weight, so 2 and 6 at
// 0.25 give 3. Other fields are appended at full value.
void Animator::SampleState(const Cursor& cursor, const AnimatorState& state, float weight, std::size_t blendFrom) {
    if (!state.clip || state.clip->curves().empty()) return;
    const AnimationClip& clip = *state.clip;
    ClipTargets& targets = TargetsFor(state.clip);
    const float len = state.ClipLength();
    float t = cursor.time * len;
    // Wraps or clamps the unwrapped time into the clip: with a length of 2, play time 3.5 becomes
    // 1.5, and so does -0.5.
    t = state.Loops() ? t - std::floor(t / len) * len : std::clamp(t, 0.0f, len);
    const auto& curves = clip.curves();
    for (std::size_t i = 0; i < curves.size(); ++i) {
        CurveTarget& target = targets.targets[i];
        if (!Resolve(target, curves[i], clip)) continue;
        Component* c = target.component.Get();
        const float value = curves[i].curve.Evaluate(t);
        auto same = std::find_if(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(blendFrom),
                                 [&](const Sample& s) { return s.component == c && s.field == target.field; });
        if (same != samples_.begin() + static_cast<std::ptrdiff_t>(blendFrom))
            same->value += (value - same->value) * weight;
        else samples_.push_back({c, target.field, value});
    }
}

void Animator::ApplyCurves() {
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        const AnimatorControllerLayer& layer = controller_->layers()[li];
        const LayerRun& run = layers_[li];
        if (run.current.state < 0 || run.current.state >= static_cast<int>(layer.states.size())) continue;
        samples_.clear();
        SampleState(run.current, layer.states[static_cast<std::size_t>(run.current.state)], 1, 0);
        if (run.inTransition) {
            // A field both states drive blends by the transition's progress; one only one drives follows it.
            const float w = run.duration > 0 ? std::clamp(run.elapsed / run.duration, 0.0f, 1.0f) : 1.0f;
            // The size is taken before the call adds anything, so it marks where the source's
            // samples end.
            SampleState(run.next, layer.states[static_cast<std::size_t>(run.next.state)], w, samples_.size());
        }
        // Later layers write over earlier ones.
        for (const Sample& s : samples_) s.field->set(*s.component, s.value);
    }
    samples_.clear();
}

// ---- Inverse kinematics ----

void Animator::RunIKPass() {
    const auto& layers = controller_->layers();
    if (std::none_of(layers.begin(), layers.end(), [](const auto& l) { return l.ikPass && !l.states.empty(); })) return;
    // The handlers are the object's behaviours that answer OnAnimatorIK, listed again only when its components change.
    SceneObject& object = gameObject();
    if (ikReceiversVersion_ != object.componentsVersion()) {
        ikReceiversVersion_ = object.componentsVersion();
        ikReceivers_.clear();
        for (auto& c : object.components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b != this && (b->hookMask() & kHookAnimatorIK))
                ikReceivers_.emplace_back(*b);
    }
    if (ikReceivers_.empty()) return;
    // A copy for the pass, so a callback that reaches this animator cannot disturb it.
    const std::vector<Ref<Behaviour>> receivers = ikReceivers_;
    // A callback may assign another controller; the pass finishes on the one it started with.
    std::shared_ptr<AnimatorController> keep = controller_;
    Ref<Animator> self(this);
    for (std::size_t li = 0; li < keep->layers().size(); ++li) {
        const AnimatorControllerLayer& layer = keep->layers()[li];
        if (!layer.ikPass || layer.states.empty()) continue;
        // Each pass starts without goals.
        lookWeight_ = 0, lookBody_ = 0, lookHead_ = 1, lookEyes_ = 0, lookClamp_ = 0.5f;
        boneOverrides_.clear();
        inIKPass_ = true;
        for (const auto& r : receivers) {
            Behaviour* b = r.Get();
            // Checked for each call, since an earlier callback may have destroyed or disabled a
            // later receiver.
            if (!b || !b->hasStarted() || !b->isActiveAndEnabled()) continue;
            const int l = static_cast<int>(li);
            Guarded(b, "OnAnimatorIK", [b, l] { b->OnAnimatorIK(l); });
            // Must come before any member is touched, including the flag below, as the callback
            // may have destroyed this animator.
            if (!self) return;
        }
        inIKPass_ = false;
        ApplyIK();
    }
}

// Warns once in the animator's lifetime, whichever call comes first, so a misplaced call in a
// per-frame update does not flood the log.
void Animator::WarnOutsidePass(std::string_view call) {
    if (inIKPass_ || warnedOutsidePass_) return;
    warnedOutsidePass_ = true;
    Log::Warning("Animator on '" + name() + "': " + std::string(call) +
                 " only takes effect when called from OnAnimatorIK.");
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
    WarnOutsidePass("SetLookAtWeight");
    lookWeight_ = Clamp01(weight);
    lookBody_ = Clamp01(bodyWeight);
    lookHead_ = Clamp01(headWeight);
    lookEyes_ = Clamp01(eyesWeight);
    lookClamp_ = Clamp01(clampWeight);
}

void Animator::SetLookAtPosition(const Vector3& position) {
    WarnOutsidePass("SetLookAtPosition");
    lookPosition_ = position;
}

void Animator::SetBoneLocalRotation(HumanBodyBones bone, const Quaternion& rotation) {
    WarnOutsidePass("SetBoneLocalRotation");
    const int i = static_cast<int>(bone);
    if (i < 0 || i >= kHumanBoneCount) {
        Error("'" + std::string(HumanBoneName(bone)) + "' is not a bone.");
        return;
    }
    if (!bones_[static_cast<std::size_t>(i)]) {
        // Logged once per bone until SetBoneTransform is called for it, since callbacks usually
        // repeat the request every frame.
        if (!unmappedReported_[static_cast<std::size_t>(i)]) {
            unmappedReported_[static_cast<std::size_t>(i)] = true;
            Error("bone '" + std::string(HumanBoneName(bone)) + "' is not mapped to a transform.");
        }
        return;
    }
    // One entry per bone, so the last rotation set in a pass wins.
    for (auto& o : boneOverrides_)
        if (o.first == bone) {
            o.second = rotation;
            return;
        }
    boneOverrides_.emplace_back(bone, rotation);
}

Ref<Transform> Animator::GetBoneTransform(HumanBodyBones bone) const {
    const int i = static_cast<int>(bone);
    if (i < 0 || i >= kHumanBoneCount) return {};
    return bones_[static_cast<std::size_t>(i)];
}

void Animator::SetBoneTransform(HumanBodyBones bone, Transform* boneTransform) {
    const int i = static_cast<int>(bone);
    if (i < 0 || i >= kHumanBoneCount) {
        Error("'" + std::string(HumanBoneName(bone)) + "' is not a bone.");
        return;
    }
    bones_[static_cast<std::size_t>(i)] = Ref<Transform>(boneTransform);
    // Changing the mapping, even to null, lets a missing bone be reported again.
    unmappedReported_[static_cast<std::size_t>(i)] = false;
}

// Walks the descendants, not the object itself, and maps parents before their children. A bone
// found replaces an earlier mapping, while one with no match keeps the mapping it had. The lambda
// receives itself as an argument in order to recurse.
int Animator::MapBonesByName() {
    std::bitset<kHumanBoneCount> mapped;
    auto walk = [&](auto&& self, const Transform& t) -> void {
        for (int c = 0; c < t.childCount(); ++c) {
            Transform* child = t.GetChild(c);
            if (auto bone = HumanBoneFromName(child->gameObject().name())) {
                const auto b = static_cast<std::size_t>(*bone);
                if (!mapped[b]) {
                    mapped[b] = true;
                    SetBoneTransform(*bone, child);
                }
            }
            self(self, *child);
        }
    };
    walk(walk, transform());
    bonesByName_ = true;
    return static_cast<int>(mapped.count());
}

bool Animator::isHuman() const {
    // Counts living transforms only: a mapping whose object was destroyed does not make this true.
    return std::any_of(bones_.begin(), bones_.end(), [](const Ref<Transform>& b) { return b.IsAlive(); });
}

// Records the bone's rotation before its first change in an update and returns the entry's index.
// Later changes reuse that entry, so the original stays the pose from before any IK. An index is
// returned because growing the vector would invalidate a reference.
std::size_t Animator::RememberBone(Transform& bone) {
    Ref<Transform> ref(bone);
    for (std::size_t i = 0; i < restores_.size(); ++i)
        if (restores_[i].bone == ref) return i;
    restores_.push_back({ref, bone.localRotation(), bone.localRotation()});
    return restores_.size() - 1;
}

void Animator::RestoreBones() {
    // Only bones still as the pass left them: a write since (a later script) wins.
    for (auto it = restores_.rbegin(); it != restores_.rend(); ++it)
        if (Transform* t = it->bone.Get(); t && t->localRotation() == it->applied) t->localRotation(it->original);
    restores_.clear();
}

void Animator::ApplyIK() {
    // Overrides set the pose first; the look-at then turns from it.
    for (const auto& [bone, rotation] : boneOverrides_) {
        Transform* t = bones_[static_cast<std::size_t>(bone)].Get();
        if (!t) continue;
        const std::size_t r = RememberBone(*t);
        t->localRotation(rotation);
        // Read back from the transform rather than taken from the input, because RestoreBones
        // compares for equality with what the transform really holds.
        restores_[r].applied = t->localRotation();
    }
    boneOverrides_.clear();

    if (lookWeight_ <= 0) return;
    // Clamp 0 allows 180 degrees, 0.5 allows 90, and 1 allows none, in which case the look-at is
    // skipped.
    const float maxDegrees = (1 - lookClamp_) * 180.0f;
    if (maxDegrees <= 0) return;
    const float body = lookBody_ * lookWeight_;
    if (body > 0) {
        std::array<Transform*, 3> spine{};
        std::size_t count = 0;
        for (HumanBodyBones b : {HumanBodyBones::Spine, HumanBodyBones::Chest, HumanBodyBones::UpperChest})
            if (Transform* t = bones_[static_cast<std::size_t>(b)].Get()) spine[count++] = t;
        // Each spine bone takes an equal share, so together they turn by the body weight.
        const float n = static_cast<float>(count);
        // The bones turn one after another, each closing the same part of the angle still left.
        // For body 0.5 over two bones the share is about 0.293, leaving 0.707 * 0.707 = 0.5.
        // Dividing the limit by n keeps the whole spine within maxDegrees.
        const float share = count ? 1 - std::pow(1 - body, 1 / n) : 0;
        for (std::size_t i = 0; i < count; ++i) LookAtWith(*spine[i], share, maxDegrees / n);
    }
    // Head and eyes come after the spine, so they measure their remaining angle from where the
    // turned spine has carried them.
    if (Transform* head = bones_[static_cast<std::size_t>(HumanBodyBones::Head)].Get())
        LookAtWith(*head, lookHead_ * lookWeight_, maxDegrees);
    for (HumanBodyBones b : {HumanBodyBones::LeftEye, HumanBodyBones::RightEye})
        if (Transform* eye = bones_[static_cast<std::size_t>(b)].Get())
            LookAtWith(*eye, lookEyes_ * lookWeight_, maxDegrees);
}

// Turns the bone part of the way towards the look-at position. At 120 degrees off, with a limit of
// 90 and fraction 0.5, it turns 45. A target at the bone itself, or already faced, is left alone,
// since there is no direction to take or the division by angle would break down.
void Animator::LookAtWith(Transform& bone, float fraction, float maxDegrees) {
    if (fraction <= 0) return;
    const Vector3 to = lookPosition_ - bone.position();
    if (SqrMagnitude(to) < 1e-10f) return;
    // A bone faces along its +Z.
    const Vector3 facing = bone.rotation() * kVectorForward;
    const float angle = Angle(facing, to);
    if (angle < 1e-4f) return;
    const float turn = std::min(angle, maxDegrees) * fraction;
    const Quaternion full = FromToRotation(facing, Normalized(to));
    // Slerp takes a fraction of the full rotation, so the turn in degrees is divided by the full
    // angle: 45 / 120 = 0.375.
    const Quaternion partial = Slerp(kQuaternionIdentity, full, turn / angle);
    const std::size_t r = RememberBone(bone);
    // The turn was computed from world directions, so it is multiplied on the left of the world
    // rotation.
    bone.rotation(partial * bone.rotation());
    restores_[r].applied = bone.localRotation();
}

ENGINE_FIELDS(Animator) {
    f.Field("updateMode", &T::updateMode).Names({"Normal", "UnscaledTime"});
    f.Field("keepAnimatorStateOnDisable", &T::keepAnimatorStateOnDisable);
    // The setter stores a negative speed unchanged; Advance is where it is treated as 0.
    f.Property("speed", &T::speed, &T::speed).Min(0);
    f.Property("runtimeAnimatorController", &T::runtimeAnimatorController, &T::runtimeAnimatorController);
    // Setting this runs the name mapping when true and does nothing when false, so it cannot be
    // used to clear a mapping.
    f.Property("bonesByName", &T::bonesByName, &T::bonesByName);
}

}  // namespace engine
