/*
 * Drives pointer interaction with the interface once per frame. In the Input phase the layout is
 * synced, then touches are handled, then the mouse, and each change of a pointer goes through
 * Press, Move or Release. These ray-cast the pointer's position, bring the hover chain up to date
 * and call the handlers found on the element or its ancestors. The ray cast walks the root
 * canvases in drawing order and sorts the hits topmost first. What must last from press to release
 * is kept per pointer, with objects held by Ref because a handler may destroy them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Dispatch.h"
#include "engine/core/Profile.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// A component takes events while it is enabled on an active object and not on its way out.
bool Eligible(Component* c) {
    if (c->IsDestroyPending()) return false;
    if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
    // A component that is not a Behaviour has no enabled state to ask, so the activity of its
    // object decides.
    return c->gameObject().activeInHierarchy();
}

// Climbs from start itself towards the root and stops at the first object with an eligible H. A
// disabled handler does not stop the climb, so the event goes on to an ancestor. A null start
// gives null.
template <typename H>
SceneObject* FindHandler(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->parentObject())
        for (auto& c : o->components())
            if (dynamic_cast<H*>(c.get()) && Eligible(c.get())) return o;
    return nullptr;
}

// Calls every eligible handler on the object. Handlers may destroy anything,
// so they are held by Ref and checked again before each call.
template <typename H, typename F>
void Execute(SceneObject* target, std::string_view what, F&& call) {
    if (!target) return;
    // The list is complete before the first call, so a handler may add or remove components
    // without upsetting the loop, and one added now is not called for this event.
    std::vector<Ref<Component>> handlers;
    for (auto& c : target->components())
        if (dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    for (auto& ref : handlers) {
        Component* c = ref.Get();
        if (!c || !Eligible(c)) continue;
        H* h = dynamic_cast<H*>(c);
        Guarded(c, what, [&] { call(*h); });
    }
}

// Returns the object the event went to, which its own handler may have destroyed by then, so
// callers test the Ref before relying on it.
template <typename H, typename F>
Ref<SceneObject> ExecuteHierarchy(SceneObject* start, std::string_view what, F&& call) {
    Ref<SceneObject> target(FindHandler<H>(start));
    Execute<H>(target.Get(), what, call);
    return target;
}

bool Contains(const std::vector<Ref<SceneObject>>& list, const Ref<SceneObject>& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// Top down, so each element is placed once from its already placed parent.
void EventSystem::SyncTree(SceneObject& o, const void* parentLayout, bool canvasAbove) {
    // The untyped pointer is a RectTransform::Layout or null in every call.
    const auto* parent = static_cast<const RectTransform::Layout*>(parentLayout);
    RectTransform* rt = RectTransform::Find(o);
    const Canvas* canvas = rt ? rt->canvasOnObject() : o.GetComponent<Canvas>();
    RectTransform::Layout mine;
    // Stays null for an object without a RectTransform; its children are then placed as if their
    // parent had no size.
    const RectTransform::Layout* forChildren = nullptr;
    if (rt) {
        mine = rt->SyncWithParent(parent, canvasAbove, canvas);
        forChildren = &mine;
    }
    // Inactive objects are placed as well, unlike in Walk, which stops at them.
    for (auto& child : o.children()) SyncTree(*child, forChildren, canvasAbove || canvas);
}

EventSystem::EventSystem(Runtime& runtime) : Service(runtime) { runtime.Subscribe(FramePhase::Input, *this); }

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->GetService<EventSystem>() : nullptr;
}

void EventSystem::RegisterCanvas(Canvas& canvas) {
    Ref<Canvas> ref(canvas);
    // Registering a canvas twice keeps the one entry and its place in the list.
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) canvases_.push_back(ref);
}

void EventSystem::UnregisterCanvas(Canvas& canvas) {
    Ref<Canvas> ref(canvas);
    std::erase(canvases_, ref);
}

std::vector<Canvas*> EventSystem::RootCanvases() {
    // Dead entries go first, so Get in the loop below cannot return null.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c.IsAlive(); });
    std::vector<Canvas*> roots;
    for (auto& ref : canvases_) {
        Canvas* c = ref.Get();
        if (c->isActiveAndEnabled() && !c->IsDestroyPending() && c->isRootCanvas()) roots.push_back(c);
    }
    return roots;
}

void EventSystem::UpdateLayout() {
    for (Canvas* c : RootCanvases()) SyncTree(c->gameObject(), nullptr, false);
}

void EventSystem::Walk(SceneObject& o, WalkState& walk, int sortingOrder, InstanceId canvasId, bool isRoot,
                       const void* parentLayout) {
    // An inactive or dying object takes its whole subtree out of the ray cast and uses up no
    // depth.
    if (!o.activeInHierarchy() || o.IsDestroyPending()) return;
    RectTransform* rt = RectTransform::Find(o);
    const Canvas* canvas = rt ? rt->canvasOnObject() : o.GetComponent<Canvas>();
    Graphic* graphic = rt ? rt->graphicOnObject() : nullptr;
    // The root canvas is left out here: RootCanvases has checked that it is enabled, and
    // RaycastAll has passed in its sorting order and id.
    if (canvas && !isRoot) {
        if (!canvas->enabled()) return;  // a switched-off canvas hides everything on it
        // Without its own sorting, a nested canvas keeps the order and id from above, so its
        // elements compete by depth with those around it.
        if (canvas->overrideSorting()) {
            sortingOrder = canvas->sortingOrder();
            canvasId = canvas->GetInstanceID();
        }
    }
    // Every visited object takes a number, hit or not, and parents come before children: a parent
    // at 4 with two childless children gives them 5 and 6.
    const int depth = walk.order++;
    // Placing the element on the way down keeps the whole walk linear in the number of elements.
    RectTransform::Layout mine;
    const RectTransform::Layout* forChildren = nullptr;
    if (rt) {
        // The walk starts at a root canvas, so everything but the root has a canvas above it.
        mine = rt->SyncWithParent(static_cast<const RectTransform::Layout*>(parentLayout), !isRoot, canvas);
        forChildren = &mine;
        Vector2 local;
        // Local space has the pivot at its origin: a size of 100 x 40 with pivot (0.5, 0) starts
        // at (-50, 0). Testing enabled() is enough below, since the object's activity was checked
        // on entry.
        const Vector2 min = -mine.pivot * mine.size;
        if (graphic && graphic->raycastTarget() && graphic->enabled() && !graphic->IsDestroyPending() &&
            rt->ToLocal(walk.point, local) && Rect(min.x, min.y, mine.size.x, mine.size.y).Contains(local)) {
            RaycastResult r;
            r.gameObject = &o;
            r.graphic = graphic;
            r.sortingOrder = sortingOrder;
            r.depth = depth;
            r.screenPosition = walk.point;
            hits_.push_back({r, canvasId});
        }
    }
    // Children are tested even when the parent was missed, because they may reach outside its
    // rectangle.
    for (auto& child : o.children()) Walk(*child, walk, sortingOrder, canvasId, false, forChildren);
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    ENGINE_PROFILE_ZONE("pointer ray casts");
    results.clear();
    // The scratch list keeps its memory between casts; it must be emptied here or hits of the last
    // cast would come back.
    hits_.clear();
    WalkState walk{eventData.position};
    for (Canvas* c : RootCanvases()) Walk(c->gameObject(), walk, c->sortingOrder(), c->GetInstanceID(), true, nullptr);
    // Equal sorting orders: the canvas made later is drawn over the earlier one.
    std::stable_sort(hits_.begin(), hits_.end(), [](const Hit& a, const Hit& b) {
        // All three keys sort downwards, and a later key counts only when the earlier ones are
        // equal: sorting order 1 at depth 2 comes before sorting order 0 at depth 9.
        if (a.result.sortingOrder != b.result.sortingOrder) return a.result.sortingOrder > b.result.sortingOrder;
        if (a.canvasId != b.canvasId) return a.canvasId > b.canvasId;
        return a.result.depth > b.result.depth;
    });
    results.reserve(hits_.size());
    for (std::size_t i = 0; i < hits_.size(); ++i) {
        results.push_back(hits_[i].result);
        results.back().index = static_cast<int>(i);
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPosition) {
    PointerEventData data;
    data.position = screenPosition;
    std::vector<RaycastResult> results;
    RaycastAll(data, results);
    return results;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // An element destroyed since the pointer's last event no longer counts as being under it.
    return it != pointers_.end() && it->second.data.pointerEnter.IsAlive();
}

const PointerEventData* EventSystem::GetPointerEventData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

// Casts at data.position, so callers set that first. With no hit, the stored result is replaced by
// an invalid one and null is returned.
SceneObject* EventSystem::RaycastPointer(PointerEventData& data) {
    std::vector<RaycastResult> results;
    RaycastAll(data, results);
    data.pointerCurrentRaycast = results.empty() ? RaycastResult{} : results.front();
    return data.pointerCurrentRaycast.gameObject.Get();
}

void EventSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    // Runs even when no pointer does anything, so elements are in place before the rest of the
    // frame whether or not a ray cast follows.
    UpdateLayout();
    // Read before ProcessTouches, whose handlers may inject input: the mouse is judged by the
    // touches the phase began with.
    bool touches = !runtime().input().touches().empty();
    ProcessTouches();
    ProcessMouse(touches);
}

void EventSystem::ProcessTouches() {
    // A copy: handlers may inject input, which must not move the list under us.
    const std::vector<Touch> touches = runtime().input().touches();
    std::vector<int> seen;
    for (const Touch& t : touches) {
        seen.push_back(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began: {
                // Creates the entry on the finger's first touch. Entries are not erased when it
                // lifts, so the pointer's data can still be asked for afterwards.
                Pointer& p = pointers_[t.fingerId];
                p.touch = true;
                p.data.pointerId = t.fingerId;
                if (p.pressed) Release(p, p.data.position, false);  // its end was never reported
                Press(p, t.position, InputButton::Left);
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary: {
                auto it = pointers_.find(t.fingerId);
                // Movement of a finger that is not pressed, for example one already let go as
                // missing, is dropped.
                if (it != pointers_.end() && it->second.pressed) Move(it->second, t.position);
                break;
            }
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                // A cancelled touch (the system took it) lets go without clicking.
                auto it = pointers_.find(t.fingerId);
                if (it != pointers_.end() && it->second.pressed)
                    Release(it->second, t.position, t.phase == TouchPhase::Ended);
                break;
            }
        }
    }
    // A pressed finger absent from this frame's list is let go at its last position without a
    // click; otherwise it would stay pressed until that id was used again. The touch flag keeps
    // mouse pointers out of this.
    for (auto& [id, p] : pointers_)
        if (p.touch && p.pressed && std::find(seen.begin(), seen.end(), id) == seen.end())
            Release(p, p.data.position, false);
}

void EventSystem::ProcessMouse(bool touchesThisFrame) {
    InputState& in = runtime().input();
    const Vector2 mp = in.mousePosition();
    // The first frame only notes where the mouse is: a mouse that never moved
    // (a phone) must not hover over whatever sits at its resting point.
    const bool moved = mouseSeen_ && mp != lastMousePosition_;
    mouseSeen_ = true;
    lastMousePosition_ = mp;

    for (int b = 0; b < 3; ++b) {
        const int id = -1 - b;
        // A back end that also turns the mouse into touches reports the same press
        // twice; as on phones, touches win and the mouse press is dropped.
        if (in.mouseDown(b) && !touchesThisFrame) {
            Pointer& p = pointers_[id];
            p.data.pointerId = id;
            // A second press without a release between ends the first one without a click.
            if (p.pressed) Release(p, mp, false);
            Press(p, mp, static_cast<InputButton>(b));
            continue;
        }
        auto it = pointers_.find(id);
        if (it == pointers_.end() || !it->second.pressed) continue;
        // Moving before releasing lets a quick drag pass its threshold and receive OnDrag before
        // the drop.
        if (moved) Move(it->second, mp);
        // The held test also ends a press that went down and up within one frame: the press branch
        // skipped this line then, so the release follows a frame later.
        if (in.mouseUp(b) || !in.mouseHeld(b)) Release(it->second, mp, true);
    }

    if (moved) {
        // Hovering without a press belongs to the left button's pointer. While that button is
        // down, Move has done the work already.
        Pointer& p = pointers_[-1];
        p.data.pointerId = -1;
        if (!p.pressed) {
            // Taken before the old position is overwritten.
            p.data.delta = mp - p.data.position;
            p.data.position = mp;
            UpdateHover(p.data, RaycastPointer(p.data));
        }
    }
}

void EventSystem::Press(Pointer& p, const Vector2& position, InputButton button) {
    PointerEventData& d = p.data;
    d.button = button;
    d.delta = Vector2(0);
    d.position = position;
    d.pressPosition = position;
    d.eligibleForClick = true;
    d.dragging = false;
    // Set anew before OnPointerDown, so a handler that clears it does so for this press only.
    d.useDragThreshold = true;
    // Held by Ref, because the hover and press handlers called below may destroy the element.
    Ref<SceneObject> over(RaycastPointer(d));
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    UpdateHover(d, over.Get());

    if (button == InputButton::Left) {
        // The selectable pressed last is selected; a press anywhere else clears it.
        Selectable* chosen = nullptr;
        // The nearest eligible Selectable ends the climb even if it is not interactable; the
        // selection is then cleared, not passed to one further up. Right and middle presses leave
        // the selection alone.
        for (SceneObject* o = over.Get(); o && !chosen; o = o->parentObject())
            for (auto& c : o->components()) {
                auto* s = dynamic_cast<Selectable*>(c.get());
                if (s && Eligible(s)) {
                    chosen = s;
                    break;
                }
            }
        selected_ = chosen && chosen->interactable() ? &chosen->gameObject() : nullptr;
    }

    p.pressed = true;
    Ref<SceneObject> pressTarget = ExecuteHierarchy<IPointerDownHandler>(
        over.Get(), "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // Looked up after the press handlers have run, so a click handler they disabled is not chosen.
    Ref<SceneObject> clickTarget(FindHandler<IPointerClickHandler>(over.Get()));
    // An object that answers only clicks thus still counts as pressed, which the double-click
    // count below relies on.
    if (!pressTarget.IsAlive()) pressTarget = clickTarget;

    const float now = static_cast<float>(runtime().time().unscaledTime);
    // With a doubleClickTime of 0.3, presses on one object at 1.0, 1.2 and 1.6 seconds count 1, 2
    // and 1, as the last gap is 0.4. lastPress is kept apart because Release clears pointerPress.
    if (pressTarget.IsAlive() && pressTarget == p.lastPress && now - d.clickTime < doubleClickTime) ++d.clickCount;
    else d.clickCount = 1;
    d.clickTime = now;
    p.lastPress = pressTarget;

    d.pointerPress = pressTarget;
    d.rawPointerPress = over;
    d.pointerClick = clickTarget;
    d.pointerDrag = FindHandler<IDragHandler>(over.Get());
}

void EventSystem::Move(Pointer& p, const Vector2& position) {
    PointerEventData& d = p.data;
    d.delta = position - d.position;
    // A stationary finger stops here, so OnDrag comes only with real movement.
    if (!d.IsPointerMoving()) return;
    d.position = position;
    UpdateHover(d, RaycastPointer(d));

    if (!d.pointerDrag.IsAlive()) return;
    if (!d.dragging) {
        // Measured in a straight line from the press, not summed over moves: with 10 pixels, a
        // press at (100, 100) does not drag at (106, 106), about 8.5 away, but does at (108, 108),
        // about 11.3 away.
        const float threshold = d.useDragThreshold ? pixelDragThreshold : 0.0f;
        if (glm::distance(position, d.pressPosition) < threshold) return;
        Execute<IBeginDragHandler>(d.pointerDrag.Get(), "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        // A drag taken by another object than the pressed one ends that press: no click.
        if (!(d.pointerPress == d.pointerDrag)) {
            // When a button lies in a draggable list, the button gets its OnPointerUp here.
            // Clearing pointerPress below keeps Release from sending it a second one.
            Execute<IPointerUpHandler>(d.pointerPress.Get(), "OnPointerUp",
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress = {};
            d.rawPointerPress = {};
        }
    }
    // The move that starts a drag also falls through to here, so OnBeginDrag is followed by OnDrag
    // at once.
    Execute<IDragHandler>(d.pointerDrag.Get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(Pointer& p, const Vector2& position, bool allowClick) {
    PointerEventData& d = p.data;
    d.delta = position - d.position;
    d.position = position;
    Ref<SceneObject> over(RaycastPointer(d));

    Execute<IPointerUpHandler>(d.pointerPress.Get(), "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Read after the up handlers, so a click target they destroyed comes back as null and gets no
    // click.
    SceneObject* clickTarget = d.pointerClick.Get();
    if (allowClick && d.eligibleForClick && clickTarget && FindHandler<IPointerClickHandler>(over.Get()) == clickTarget)
        Execute<IPointerClickHandler>(clickTarget, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging) {
        // The receiver of the drop runs first, while the dragged object has not yet had its
        // OnEndDrag.
        ExecuteHierarchy<IDropHandler>(over.Get(), "OnDrop", [&](IDropHandler& h) { h.OnDrop(d); });
        Execute<IEndDragHandler>(d.pointerDrag.Get(), "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }

    // Cleared only now, so the handlers above could still read what was pressed and dragged.
    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress = {};
    d.rawPointerPress = {};
    d.pointerClick = {};
    d.pointerDrag = {};
    p.pressed = false;
    // A lifted finger is over nothing; the mouse stays where it is.
    UpdateHover(d, p.touch ? nullptr : over.Get());
}

void EventSystem::UpdateHover(PointerEventData& d, SceneObject* over) {
    std::vector<Ref<SceneObject>> chain;
    for (SceneObject* o = over; o; o = o->parentObject()) chain.emplace_back(o);
    d.pointerEnter = over;
    // An unchanged chain sends nothing. Otherwise only the differences count: going from a
    // button's label to its icon exits the label and enters the icon, and the button itself hears
    // nothing.
    if (chain == d.hovered) return;
    std::vector<Ref<SceneObject>> old = std::move(d.hovered);
    // Stored before any handler runs, so handlers already see the new chain. Exits come before
    // enters, innermost object first in both.
    d.hovered = chain;
    for (auto& r : old)
        if (!Contains(chain, r))
            Execute<IPointerExitHandler>(r.Get(), "OnPointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    for (auto& r : chain)
        if (!Contains(old, r))
            Execute<IPointerEnterHandler>(r.Get(), "OnPointerEnter",
                                          [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

}  // namespace engine
