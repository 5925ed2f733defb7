/*
 * Checks that using chain links drives a bag's beat speed, panic level, bleeding volume and blood
 * bursts together, in equal steps from their start values to their limits. MakeBag builds the
 * heart, the links and the wired bag; a test then runs one Tick, so that the bag has subscribed to
 * its links and taken the start panic level before Interact is called. The remaining tests cover
 * shutting the effects down and a bag that has nothing wired to it.
 */
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/rendering/ParticleSystem.h"
#include "game/interaction/HeartBagBehavior.h"
#include "game/interaction/InteractableChain.h"

#include "game_player/LifeFixture.h"

using namespace engine;
using game::HeartBagBehavior;
using game::HeartBeatBehavior;
using life_test::LifeTest;

namespace {

class HeartBagTest : public LifeTest {
protected:
    struct Bag {
        HeartBagBehavior* bag;
        HeartBeatBehavior* heart;
        AudioSource* bleeding;
        ParticleSystem* blood;
        Animator* animator;
        std::vector<game::InteractableChain*> links;
    };

    /// A bag on a heart at panic 0.4 with the given number of chain links.
    Bag MakeBag(int linkCount) {
        Bag b{};
        b.heart = &MakeHeart("BagHeart");
        b.heart->panicLevel = 0.4f;
        // Stays open until MakeBag returns, so the links, the bag's components and all the wiring
        // below fall inside one build; the heart is made before it.
        BuildScope scope;
        for (int i = 0; i < linkCount; ++i)
            b.links.push_back(Make("Link" + std::to_string(i)).AddComponent<game::InteractableChain>());
        auto& obj = Make("HeartBag");
        b.bleeding = obj.AddComponent<AudioSource>();
        b.bleeding->clip(Clip("bleeding"));
        b.bleeding->loop(true);
        b.bleeding->playOnAwake(true);
        b.blood = obj.AddComponent<ParticleSystem>();
        b.blood->bursts.push_back(ParticleBurst{});
        b.animator = obj.AddComponent<Animator>();
        b.bag = obj.AddComponent<HeartBagBehavior>();
        b.bag->heart = b.heart;
        b.bag->bleedingSource = b.bleeding;
        b.bag->bleedingMinVolume = 0.1f;
        b.bag->bleedingMaxVolume = 0.7f;
        b.bag->bloodEffect = b.blood;
        // The "min" duration is the larger of the two: as the links are used, the interval between
        // bursts shrinks from 1 to 0.4.
        b.bag->bloodEffectMinDur = 1;
        b.bag->bloodEffectMaxDur = 0.4f;
        b.bag->heartBeatAnimator = b.animator;
        b.bag->maxBeatSpeed = 4;
        for (auto* link : b.links) b.bag->chains.push_back(link);
        return b;
    }
};

TEST_F(HeartBagTest, EachUseOfALinkStepsEveryEffectUpToTheLastLink) {
    Bag b = MakeBag(3);
    Tick();  // start: subscribed, start level taken
    EXPECT_FLOAT_EQ(b.bag->heartBeatStartLevel, 0.4f);

    // x = uses / 3; a fourth use keeps the final values.
    const float xs[] = {1.0f / 3, 2.0f / 3, 1, 1};
    for (int use = 0; use < 4; ++use) {
        const float x = xs[use];
        // After use 0, x = 1/3 gives speed 2, panic 0.6, volume 0.3 and burst interval 0.8. Use 3
        // wraps round to link 0: the count still rises to 4 while x holds at 1.
        b.links[static_cast<std::size_t>(use % 3)]->Interact();
        EXPECT_EQ(b.bag->currIncrement, use + 1);
        EXPECT_FLOAT_EQ(b.animator->speed(), 1 + 3 * x) << use;
        EXPECT_FLOAT_EQ(b.heart->panicLevel, 0.4f + 0.6f * x) << use;
        EXPECT_FLOAT_EQ(b.bleeding->volume(), 0.1f + 0.6f * x) << use;
        EXPECT_FLOAT_EQ(b.blood->bursts[0].repeatInterval, 1 - 0.6f * x) << use;
        EXPECT_TRUE(b.blood->isPlaying());
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(HeartBagTest, KillEffectsSilencesTheBag) {
    Bag b = MakeBag(2);
    Tick();
    b.links[0]->Interact();
    ASSERT_TRUE(b.bleeding->isPlaying());
    EXPECT_TRUE(Messages::Call(*b.bag, "KillEffects"));
    EXPECT_EQ(b.heart->panicLevel, 0);
    EXPECT_FALSE(b.bleeding->isPlaying());
    EXPECT_FALSE(b.blood->isEmitting());
    // The bag's own sound and blood have stopped by the time the call returns; the heart's sound
    // is checked one frame later.
    Tick();
    EXPECT_FALSE(b.heart->heartBeat->isPlaying());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(HeartBagTest, ABagWithoutItsPiecesLogsWhatIsMissingAndStillCounts) {
    // One empty reference in the list, so the error can name index 0.
    auto& bag = MakeWith<HeartBagBehavior>(
        "EmptyBag", [](HeartBagBehavior& h) { h.chains.push_back(Ref<game::InteractableChain>()); });
    Tick();
    EXPECT_TRUE(log().Contains("HeartBagBehavior on 'EmptyBag': chain link 0 is missing", LogType::Error));
    bag.IncreaseBeatSpeed();
    bag.KillEffects();
    EXPECT_EQ(bag.currIncrement, 1);
    EXPECT_TRUE(log().Contains("HeartBagBehavior on 'EmptyBag': no bloodEffect is set", LogType::Error));
    EXPECT_TRUE(log().Contains("HeartBagBehavior on 'EmptyBag': no heartBeatAnimator is set", LogType::Error));
}

}  // namespace
