/*
 * Drives the crawl meter by watching the player each frame. Update hides the meter unless the
 * player is crawling, compares this frame's pull with the last one to spot an early release, and
 * then moves the slider toward the cooldown's progress. The player reference is refreshed through
 * the level manager's load event, and the widgets are checked one by one, so a missing one
 * disables only its own part.
 */
#include "game/player/CrawlMeterHandler.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "engine/ui/UITweens.h"
#include "game/flow/LevelManager.h"

namespace game {

ENGINE_MESSAGES(CrawlMeterHandler) {
    m.Op("ToggleActive", &CrawlMeterHandler::ToggleActive).Op("UpdatePlayer", &CrawlMeterHandler::UpdatePlayer);
}

// Walks from this object up through its parents. Hiding a slider found on that path would also
// deactivate this component, and its Update could then not show the meter again.
bool CrawlMeterHandler::SliderHidable(engine::Slider& s) const {
    for (const engine::Transform* t = &transform(); t; t = t->parent())
        if (t == &s.transform()) return false;
    return true;
}

void CrawlMeterHandler::ToggleActive(bool val) {
    // Recorded even when the slider is missing or cannot be hidden, so isActive holds the
    // requested state.
    isActive = val;
    engine::Slider* s = slider.Get();
    if (!s || !SliderHidable(*s)) return;  // named once in Start
    s->gameObject().SetActive(val);
}

void CrawlMeterHandler::UpdatePlayer() { player = engine::FindObjectOfType<PlayerMovement>(); }

void CrawlMeterHandler::Start() {
    std::string missing;
    auto need = [&](bool present, const char* what) {
        if (!present) missing += missing.empty() ? what : std::string(", ") + what;
    };
    need(slider.IsAlive(), "slider");
    need(fill.IsAlive(), "fill");
    need(holdText.IsAlive(), "holdText");
    need(timer != nullptr, "timer");
    if (!missing.empty())
        engine::Log::Error("CrawlMeterHandler on '" + name() + "': missing " + missing + "; those parts do nothing");
    if (engine::Slider* s = slider.Get(); s && !SliderHidable(*s))
        engine::Log::Error("CrawlMeterHandler on '" + name() +
                           "': the slider sits on this object or above it, so the meter is never hidden");

    ToggleActive(false);
    // Found, never made: a bare manager with no levels would do more harm than a meter that is not refreshed.
    LevelManager* manager = LevelManager::Instance();
    if (!manager) manager = engine::FindObjectOfType<LevelManager>();
    if (manager) manager->OnLevelLoaded.Add(this, &CrawlMeterHandler::UpdatePlayer);
    else
        engine::Log::Warning(
            "CrawlMeterHandler on '" + name() +
            "': no LevelManager in the loaded scenes, so the player is not looked up after level loads");
    // Covers a player that is already loaded, for whom no further load event may come.
    UpdatePlayer();
}

void CrawlMeterHandler::OnDestroy() {
    // A bound handler would be dropped anyway; this keeps the manager's list short.
    if (LevelManager* manager = LevelManager::Instance())
        manager->OnLevelLoaded.Remove(this, &CrawlMeterHandler::UpdatePlayer);
}

void CrawlMeterHandler::EarlyRelease() {
    // The count is raised before the test: with failsToBlink at 3, releases one to three only
    // count, and the fourth blinks the hint and resets the count to 0.
    if (++failsInRow > failsToBlink) {
        failsInRow = 0;
        if (BlinkText* hint = holdText.Get()) hint->Blink();
    }
    // Each loop is one leg: 2 loops of 0.2 seconds go to red and back in 0.4 seconds, while an odd
    // number ends on red.
    if (engine::Image* image = fill.Get())
        colorTween =
            engine::DOColor(*image, engine::Color::red(), redBounceDur).SetLoops(numBounces, engine::LoopType::Yoyo);
}

void CrawlMeterHandler::Update() {
    PlayerMovement* p = player.Get();
    if (!p || !p->IsState(PlayerMovement::MoveState::crawling)) {
        // Cleared so that a pull cut short by leaving the crawl is not taken for an early release
        // when crawling resumes.
        wasPulling = false;
        ToggleActive(false);
        return;
    }
    ToggleActive(true);

    // A release is a pull that was on last frame and is off now. With curvePeak at 0.5, letting go
    // at 0.3 counts as early and at 0.5 does not. Releases during a running flash are not counted.
    if (wasPulling && !p->isPulling() && !colorTween.IsActive() && p->crawlCurveValue() < curvePeak) EarlyRelease();

    if (engine::Slider* s = slider.Get(); s && timer) {
        const Timer& cooldown = timer->timer;
        // A cooldown of no length has always ended; dividing would give the slider NaN.
        const float progress = cooldown.Duration() > 0 ? cooldown.CurrentDuration() / cooldown.Duration() : 1.0f;
        // The slider trails its goal at a limited speed: a cooldown at 0.5 of 2 seconds gives a
        // goal of 0.25. A sliderUpdateSpeed of 0 leaves it where it is.
        s->value(engine::MoveTowards(s->value(), progress, sliderUpdateSpeed * engine::Time::deltaTime()));
    }

    // Stored last, because the release test above needs the previous frame's value.
    wasPulling = p->isPulling();
}

ENGINE_FIELDS(CrawlMeterHandler) {
    f.Field("slider", &T::slider);
    f.Field("fill", &T::fill);
    f.Field("holdText", &T::holdText);
    f.Field("timer", &T::timer);
    f.Field("sliderUpdateSpeed", &T::sliderUpdateSpeed).Unit("units/s").Min(0);
    f.Field("curvePeak", &T::curvePeak).Range(0, 1);
    f.Field("redBounceDur", &T::redBounceDur).Unit("s").Min(0);
    f.Field("failsToBlink", &T::failsToBlink).Min(0);
    f.Field("numBounces", &T::numBounces).Min(1);
    f.Field("failsInRow", &T::failsInRow);
    f.Field("isActive", &T::isActive);
    f.Field("wasPulling", &T::wasPulling);
    f.Field("player", &T::player);
}

}  // namespace game
