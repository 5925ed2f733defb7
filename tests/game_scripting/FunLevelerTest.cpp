// The fun meter: the shared score, the trigger volumes that raise and re-arm,
// its slider and its particle bursts.

#include <memory>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "game/core/Multiplier.h"
#include "game/scripting/FunLevelEffect.h"
#include "game/scripting/FunLeveler.h"
#include "game/scripting/FunSlider.h"
#include "game/scripting/FunStat.h"
#include "game/scripting/LevelerActivator.h"

#include "EngineTest.h"

using engine::Color;
using game::FunStat;

namespace {

class FunMeterTest : public testing_support::EngineTest {
protected:
    // The meter shared by every component in a test, with a top of 5. SetUp subscribes to it
    // first, so changes counts each time its listeners are told.
    std::shared_ptr<FunStat> fun = std::make_shared<FunStat>(5);
    int changes = 0;

    void SetUp() override {
        EngineTest::SetUp();
        fun->OnLevelChange.Add([this] { ++changes; });
    }
    engine::Collider& Visitor() { return *Make("Visitor").AddComponent<engine::BoxCollider>(); }
    // Builds a multiplier that scales by factor for the given number of uses.
    std::shared_ptr<game::Multiplier> Multi(float factor, int uses) {
        auto m = std::make_shared<game::Multiplier>();
        m->multiplier = factor;
        m->totalIterations = uses;
        return m;
    }
};

TEST_F(FunMeterTest, IncreasesRunTheCallbacksAndStopOnceAtTheTop) {
    struct Step {
        float val;
        float want;
        // Total number of notices expected so far. The loop binds it as told, because the name
        // changes would hide the fixture's own counter.
        int changes;
    };
    // 4.5 + 1 passes the top uncapped; from then on nothing counts and nothing is told.
    for (auto [val, want, told] : {Step{2, 2, 1}, Step{2.5f, 4.5f, 2}, Step{1, 5.5f, 3}, Step{1, 5.5f, 3}}) {
        fun->IncreaseLevel(val);
        EXPECT_FLOAT_EQ(fun->currentLevel(), want) << val;
        EXPECT_EQ(changes, told) << val;
    }
    // Exactly at the top counts as reached.
    FunStat exact(2);
    exact.IncreaseLevel(2);
    exact.IncreaseLevel(1);
    EXPECT_FLOAT_EQ(exact.currentLevel(), 2);

    // The reset must clear the level and drop the multiplier, yet keep the top at 5 and run no
    // callback.
    fun->SetMultiplier(Multi(2, 3));
    fun->ResetState();
    EXPECT_EQ(fun->currentLevel(), 0);
    EXPECT_EQ(fun->activeMultiplier(), nullptr);
    EXPECT_EQ(fun->maxLevel(), 5);
    EXPECT_EQ(changes, 3) << "a reset tells no one";
}

TEST_F(FunMeterTest, AMultiplierScalesItsUsesThenIsDropped) {
    // Factor 2 for three uses: each 0.25 counts as 0.5, giving 0.5, 1.0 and 1.5. The fourth
    // increase is plain again and gives 1.75.
    auto multi = Multi(2, 3);
    fun->SetMultiplier(multi);
    for (float want : {0.5f, 1.0f, 1.5f}) {
        fun->IncreaseLevel(0.25f);
        EXPECT_FLOAT_EQ(fun->currentLevel(), want);
    }
    EXPECT_EQ(fun->activeMultiplier(), nullptr) << "dropped after the use that ended it";
    EXPECT_EQ(multi->currIterations, 3);
    fun->IncreaseLevel(0.25f);
    EXPECT_FLOAT_EQ(fun->currentLevel(), 1.75f) << "the fourth counts once";

    // An increase ignored at the top spends no use.
    FunStat full(1);
    full.IncreaseLevel(1);
    auto spare = Multi(3, 2);
    full.SetMultiplier(spare);
    full.IncreaseLevel(1);
    // The meter is already at its top of 1, so the increase is refused before the multiplier is
    // touched: no use is spent and it stays in place.
    EXPECT_EQ(spare->currIterations, 0);
    EXPECT_EQ(full.activeMultiplier(), spare);
}

TEST_F(FunMeterTest, LevelersCountWhileArmedAndActivatorsReArmThem) {
    game::FunLeveler& once = MakeWith<game::FunLeveler>("Once", [&](game::FunLeveler& l) {
        l.stat = fun;
        l.autoDeactivate = true;
        l.levelAmount = 0.5f;
    });
    game::FunLeveler& always = MakeWith<game::FunLeveler>("Always", [&](game::FunLeveler& l) {
        l.stat = fun;
        l.levelAmount = 0.25f;
    });
    auto& activator =
        MakeWith<game::LevelerActivator>("Activator", [&](game::LevelerActivator& a) { a.leveler = &once; });
    engine::Collider& visitor = Visitor();

    // A leveler adds to the meter only while armed, and nothing has armed this one yet.
    EXPECT_FALSE(once.IsActive()) << "starts disarmed";
    once.OnTriggerEnter(visitor);
    EXPECT_EQ(fun->currentLevel(), 0);

    activator.OnTriggerEnter(visitor);
    EXPECT_TRUE(once.IsActive());
    once.OnTriggerEnter(visitor);
    // The first pass added 0.5 and disarmed the leveler, so this second one must add nothing.
    once.OnTriggerEnter(visitor);
    EXPECT_FLOAT_EQ(fun->currentLevel(), 0.5f) << "one pass, then disarmed";
    EXPECT_FALSE(once.IsActive());
    activator.OnTriggerEnter(visitor);
    once.OnTriggerEnter(visitor);
    EXPECT_FLOAT_EQ(fun->currentLevel(), 1.0f);

    // Armed by name, as scenes do; without autoDeactivate every pass counts.
    EXPECT_EQ(engine::Messages::Send(always.gameObject(), "SetActive", true), 1);
    for (int i = 0; i < 3; ++i) always.OnTriggerEnter(visitor);
    // Three passes of 0.25 on top of the 1.0 from before.
    EXPECT_FLOAT_EQ(fun->currentLevel(), 1.75f);
    EXPECT_TRUE(always.IsActive());
    EXPECT_EQ(Errors(), 0);

    // Missing references are named.
    auto& orphan = MakeWith<game::FunLeveler>("Orphan", [](game::FunLeveler& l) { l.SetActive(true); });
    auto& lonely = MakeWith<game::LevelerActivator>("Lonely");
    orphan.OnTriggerEnter(visitor);
    lonely.OnTriggerEnter(visitor);
    EXPECT_EQ(log().Count("FunLeveler on 'Orphan': stat is not set", engine::LogType::Error), 1);
    EXPECT_EQ(log().Count("LevelerActivator on 'Lonely': leveler is not set", engine::LogType::Error), 1);
}

TEST_F(FunMeterTest, TheSliderShowsTheShareOfTheTop) {
    // The slider sits on an object of its own, so it outlives the bar that is destroyed further
    // down and can still be read.
    engine::SceneObject& obj = Make("FunBar");
    engine::Slider& slider = *obj.AddComponent<engine::Slider>();
    fun->IncreaseLevel(2.5f);
    game::FunSlider& bar = MakeWith<game::FunSlider>("Bar", [&](game::FunSlider& b) {
        b.slider = &slider;
        b.funStat = fun;
    });
    // The level is already 2.5, but the bar has not started. After one frame it shows 2.5 / 5 =
    // 0.5.
    EXPECT_EQ(slider.value(), 0) << "shown from the first frame on";
    Tick();
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    fun->IncreaseLevel(1);
    // No frame runs between the increase and this check: the bar follows the meter's callback at
    // once, and 3.5 / 5 = 0.7.
    EXPECT_FLOAT_EQ(slider.value(), 0.7f);
    fun->IncreaseLevel(2);
    EXPECT_FLOAT_EQ(slider.value(), 1.0f) << "6.5 of 5 is clamped by the slider";

    // Destroyed, it leaves the meter.
    const std::size_t before = fun->OnLevelChange.size();
    engine::DestroyImmediate(&bar.gameObject());
    EXPECT_EQ(fun->OnLevelChange.size(), before - 1);
    fun->ResetState();
    fun->IncreaseLevel(1);
    // A bar still subscribed would have moved the slider to 1 / 5 = 0.2.
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    EXPECT_EQ(Errors(), 0);

    // A top of 0 is a fault of the asset, not a NaN on screen.
    auto broken = std::make_shared<FunStat>(0);
    MakeWith<game::FunSlider>("Broken", [&](game::FunSlider& b) {
        b.slider = &slider;
        b.funStat = broken;
    });
    Tick();
    EXPECT_EQ(log().Count("FunSlider on 'Broken': the meter's maxLevel is not above 0", engine::LogType::Error), 1);
    // With a top of 0 the share would be 0 / 0, so the bar must leave the slider where it was.
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
}

class FunEffectTest : public FunMeterTest {
protected:
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>();
    engine::ParticleSystem* particles = nullptr;
    game::FunLevelEffect* effect = nullptr;
    // Indexed by whole level: level 1 takes the second colour and level 2 the third. Level 3 has
    // none.
    const std::vector<Color> colours{Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};

    void SetUp() override {
        FunMeterTest::SetUp();
        engine::BuildScope scope;
        auto& obj = Make("Confetti");
        particles = obj.AddComponent<engine::ParticleSystem>();
        // Without playing on awake and with a rate of 0, the system emits nothing by itself, so
        // the particle count shows the effect's bursts alone.
        particles->playOnAwake = false;
        particles->rateOverTime = 0;
        effect = obj.AddComponent<game::FunLevelEffect>();
        effect->Fun = fun;
        effect->effect = particles;
        effect->effectEmissionAmount = 12;
        effect->colorProfiles = colours;
        effect->effectMaterial = material;
    }
};

TEST_F(FunEffectTest, BurstsOnlyOnANewWholeLevelInItsColour) {
    // The effect subscribes in Start, so one frame must pass before the first increase.
    Tick();
    // Expected state after each increase of 0.5. Levels 0.5 and 1.5 reach no new whole number and
    // add nothing; 1.0 and 2.0 each add a burst of 12. No frame runs in between, so the earlier
    // particles are still there to count.
    struct Step {
        float level;
        int particles;
        int lastLevel;
    };
    for (auto [level, count, last] : {Step{0.5f, 0, 0}, Step{1.0f, 12, 1}, Step{1.5f, 12, 1}, Step{2.0f, 24, 2}}) {
        fun->IncreaseLevel(0.5f);
        ASSERT_FLOAT_EQ(fun->currentLevel(), level);
        EXPECT_EQ(particles->particleCount(), count) << level;
        EXPECT_EQ(effect->lastLevel, last) << level;
        // Before the first burst the material has not been given a colour, so there is nothing to
        // compare.
        if (last > 0) {
            EXPECT_EQ(material->GetColor("_Color"), colours[static_cast<std::size_t>(last)]) << level;
        }
    }
    EXPECT_EQ(Errors(), 0);

    // A level without a colour still bursts, keeping the last colour, and says so.
    fun->IncreaseLevel(1);
    EXPECT_EQ(particles->particleCount(), 36);
    EXPECT_EQ(material->GetColor("_Color"), colours[2]);
    EXPECT_EQ(log().Count("FunLevelEffect on 'Confetti': no colour for level 3; the burst keeps the last colour",
                          engine::LogType::Warning),
              1);
}

TEST_F(FunEffectTest, CallingStartAgainDoesNotSubscribeTwiceAndDestructionUnsubscribes) {
    Tick();
    const std::size_t subscribed = fun->OnLevelChange.size();
    // Start has already run in the frame above. A second subscription would give two bursts for
    // each new level.
    effect->Start();
    EXPECT_EQ(fun->OnLevelChange.size(), subscribed);
    engine::DestroyImmediate(&effect->gameObject());
    EXPECT_EQ(fun->OnLevelChange.size(), subscribed - 1);
    // The particle system went with the same object, so a callback left behind would now work on
    // destroyed components.
    fun->IncreaseLevel(1);
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
