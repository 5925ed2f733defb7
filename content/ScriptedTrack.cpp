/*
 * Plays the game from the title into the second level by feeding touches to the runtime's input,
 * one phase at a time. Each Step first lifts the fingers whose taps are over, then looks up the
 * level manager and player afresh and acts for the current phase. Next moves to the following
 * phase and stamps its time and frame, from which waits and drags are measured. Step is meant to
 * run once a frame until it returns false, since the look drag counts frames.
 */
#include "content/ScriptedTrack.h"

#include <algorithm>

#include "content/Demo.h"
#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/ui/UI.h"
#include "game/flow/LevelManager.h"
#include "game/player/PlayerMovement.h"

namespace content {

using namespace engine;

namespace {

// Returns (-1, -1) when no such object exists; Tap takes a negative x to mean there is nothing to
// touch.
Vector2 CenterOf(const std::string& objectName) {
    SceneObject* o = FindSceneObject(objectName);
    if (!o) return {-1, -1};
    Rect r = RectTransform::Of(*o).screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace

bool ScriptedTrack::Step() {
    double now = Time::timeAsDouble();
    InputState& in = rt_.input();
    // Erasing yields the next entry, so the loop advances by itself only when it keeps one.
    for (auto it = releases_.begin(); it != releases_.end();) {
        if (it->second <= now) {
            in.TouchUp(it->first);
            it = releases_.erase(it);
        } else {
            ++it;
        }
    }
    auto* manager = game::LevelManager::Instance();
    auto* player = FindObjectOfType<game::PlayerMovement>();
    switch (phase_) {
        case 0:  // the title: wait for the fade-in, then tap play
            // Compares the clock itself, as no Next has stamped a phase start yet.
            if (now >= 1.2) {
                Tap(kPlayFinger, "PlayButton", 0.05);
                Next();
            }
            break;
        case 1:  // wait for the first level
            if (manager && manager->fullyLoaded() && SceneManager::GetSceneByName(kLevel1).isLoaded() && player &&
                Since() > 0.4) {
                Vector2 knob = CenterOf("Knob");
                // Kept as the origin: later moves are offsets from this point, not from the last
                // touch.
                stickRest_ = knob;
                in.TouchDown(kStickFinger, knob);
                note_("input: stick pushed forward");
                lookStart_ = CenterOf("LookPad");
                in.TouchDown(kLookFinger, lookStart_);
                note_("input: look pad dragged right, then back");
                Next();
            }
            break;
        case 2: {  // walking on; the look drag goes right for 10 frames and back for 10
            double t = Since();
            // The push grows over a tenth of a second, then holds: 75 at 0.05 s, 150 from 0.1 s
            // on.
            in.TouchMove(kStickFinger, stickRest_ + Vector2(0, static_cast<float>(std::min(1.0, t / 0.1) * 150.0)));
            // Offsets run 120 at frame 10, 60 at frame 15 and 0 at frame 20, so the drag ends
            // where it began; frame 21 lifts the finger.
            int step = Time::frameCount() - phaseFrame_;
            if (step <= 10) in.TouchMove(kLookFinger, lookStart_ + Vector2(12.0f * step, 0));
            else if (step <= 20) in.TouchMove(kLookFinger, lookStart_ + Vector2(12.0f * (20 - step), 0));
            else if (step == 21) in.TouchUp(kLookFinger);
            if (player && player->transform().position().z > 44 && !flashlightPressed_) {
                Tap(kButtonFinger, "Button_F", 0.05);
                flashlightPressed_ = true;
            }
            // At most two pulls, starting over 1.5 s apart; each is held 0.4 s, so the finger is
            // up before the next.
            if (player && player->IsState(game::PlayerMovement::MoveState::crawling) && pulls_ < 2 &&
                now - lastPull_ > 1.5) {
                Tap(kPullFinger, "Button_Space", 0.4);
                lastPull_ = now;
                ++pulls_;
            }
            if (manager && manager->fullyLoaded() && SceneManager::GetSceneByName(kLevel2).isLoaded()) Next();
            break;
        }
        case 3:  // a last stretch in the second level, then let go
            if (Since() > 1.0) {
                in.TouchUp(kStickFinger);
                note_("input: stick released");
                Next();
            }
            break;
        case 4:
            // The phase no longer advances, so further calls keep returning false.
            if (Since() > 0.5) return false;
            break;
    }
    return true;
}

// Does not wait: the release is queued and a later Step lifts the finger.
void ScriptedTrack::Tap(int finger, const std::string& target, double hold) {
    Vector2 p = CenterOf(target);
    if (p.x < 0) {
        note_("input: no '" + target + "' on screen to tap");
        return;
    }
    rt_.input().TouchDown(finger, p);
    releases_.emplace_back(finger, Time::timeAsDouble() + hold);
    note_("input: tap " + target);
}
void ScriptedTrack::Next() {
    ++phase_;
    phaseStart_ = Time::timeAsDouble();
    phaseFrame_ = Time::frameCount();
}
double ScriptedTrack::Since() const { return Time::timeAsDouble() - phaseStart_; }

}  // namespace content
