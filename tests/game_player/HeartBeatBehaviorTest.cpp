#include <vector>

#include "LifeFixture.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/ParticleSystem.h"
#include "game/interaction/InteractableChain.h"
#include "game/interaction/HeartBagBehavior.h"
#include "game/player/PlayerHeartHandler.h"

using namespace engine;
using game::HeartBagBehavior;
using game::HeartBeatBehavior;
using game::PlayerHeartHandler;
using life_test::LifeTest;

namespace {

class HeartBeatTest : public LifeTest {
protected:
    PlayerHeartHandler& MakeHandler(HeartBeatBehavior& heart, float fadeOutSpeed = 0.5f) {
        return MakeWith<PlayerHeartHandler>("HeartHandler", [&](PlayerHeartHandler& h) {
            h.scareMeter = scare;
            h.playerHeart = &heart;
            h.fadeOutSpeed = fadeOutSpeed;
        });
    }
    static AudioSource& Sound(HeartBeatBehavior& heart) { return *heart.heartBeat; }
};

TEST_F(HeartBeatTest, SoundFollowsThePanicLevelClampedAndStopsAtExactlyZero) {
    HeartBeatBehavior& heart = MakeHeart();
    Tick();
    EXPECT_FALSE(Sound(heart).isPlaying());  // silent at panic 0

    struct Case {
        float panic, volume, pitch;
    };
    for (Case c : {Case{0.5f, 0.6f, 1.5f}, Case{1, 1, 2}, Case{3, 1, 2}, Case{0.25f, 0.4f, 1.25f}}) {
        heart.panicLevel = c.panic;
        Tick();
        EXPECT_TRUE(Sound(heart).isPlaying()) << c.panic;
        EXPECT_FLOAT_EQ(Sound(heart).volume(), c.volume) << c.panic;
        EXPECT_FLOAT_EQ(Sound(heart).pitch(), c.pitch) << c.panic;
    }

    heart.panicLevel = -0.5f;  // changes nothing
    Tick();
    EXPECT_TRUE(Sound(heart).isPlaying());
    EXPECT_FLOAT_EQ(Sound(heart).volume(), 0.4f);

    heart.panicLevel = 0;
    Tick();
    EXPECT_FALSE(Sound(heart).isPlaying());
    heart.panicLevel = 0.5f;  // beats again
    Tick();
    EXPECT_TRUE(Sound(heart).isPlaying());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(HeartBeatTest, HandlerResetsTheMeterOnStartThenCopiesAndDrainsItEveryFrame) {
    HeartBeatBehavior& heart = MakeHeart();
    scare->Value(0.7f);
    int notified = 0;
    scare->OnValueChanged.Add([&] { ++notified; });
    MakeHandler(heart, 0.5f);
    Tick();
    // Start set 0 through SetValue, then the frame copied and "drained" it.
    EXPECT_EQ(notified, 2);
    EXPECT_FLOAT_EQ(scare->Value(), 0);

    // Above 1 the heart sees 1; the meter keeps and drains its real value.
    scare->Value(1.5f);
    Tick();
    EXPECT_FLOAT_EQ(heart.panicLevel, 1);
    EXPECT_FLOAT_EQ(scare->Value(), 1.49f);
    EXPECT_EQ(notified, 3);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(HeartBeatTest, AFullMeterDrainsInTwoSecondsAndTheBeatStopsTheFrameThePanicIsZero) {
    // The heart is made after the handler as well as before it: the outcome must not depend on the order.
    for (bool heartFirst : {true, false}) {
        SCOPED_TRACE(heartFirst ? "heart first" : "handler first");
        HeartBeatBehavior* heart = nullptr;
        PlayerHeartHandler* handler = nullptr;
        if (heartFirst) {
            heart = &MakeHeart();
            handler = &MakeHandler(*heart, 0.5f);
        } else {
            // Update runs in creation order: this handler writes after the heart has looked.
            handler = &MakeWith<PlayerHeartHandler>("HeartHandler", [&](PlayerHeartHandler& h) {
                h.scareMeter = scare;
                h.fadeOutSpeed = 0.5f;
            });
            heart = &MakeHeart();
            handler->playerHeart = heart;
        }
        Tick();  // start: meter to 0
        scare->Value(1);
        int frames = 0;
        float panicBefore = 1;
        while (scare->Value() > 0 && frames < 200) {
            Tick();
            ++frames;
            EXPECT_FLOAT_EQ(heart->panicLevel, panicBefore);  // the value before this frame's drain
            panicBefore = scare->Value();
            EXPECT_TRUE(Sound(*heart).isPlaying());
        }
        // 2 seconds of 0.02; a hundred float steps of 0.01 can leave a residue for one more frame.
        EXPECT_NEAR(frames, 100, 1);
        Tick();
        EXPECT_EQ(heart->panicLevel, 0);
        EXPECT_FALSE(Sound(*heart).isPlaying());
        DestroyImmediate(&heart->gameObject());
        DestroyImmediate(&handler->gameObject());
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(HeartBeatTest, KillFadesThePanicToZeroAndTheHandlerNoLongerWritesIt) {
    HeartBeatBehavior& heart = MakeHeart();
    MakeHandler(heart, 0);
    Tick();
    scare->Value(0.8f);
    Tick();
    ASSERT_FLOAT_EQ(heart.panicLevel, 0.8f);

    heart.Kill();
    EXPECT_TRUE(heart.wasKilled());
    EXPECT_FALSE(heart.stoppedBeating());
    scare->Value(1);  // a monster still frightening a dead player
    Ticks(25);
    EXPECT_GT(heart.panicLevel, 0);
    EXPECT_LT(heart.panicLevel, 0.8f);
    EXPECT_TRUE(Sound(heart).isPlaying());
    EXPECT_FALSE(heart.stoppedBeating());
    Ticks(25);  // killDur 1
    EXPECT_EQ(heart.panicLevel, 0);
    EXPECT_TRUE(heart.stoppedBeating());
    EXPECT_FALSE(Sound(heart).isPlaying());
    Ticks(10);
    EXPECT_EQ(heart.panicLevel, 0);
    EXPECT_FLOAT_EQ(scare->Value(), 1);  // the handler stands still too
    EXPECT_EQ(Errors(), 0);
}

TEST_F(HeartBeatTest, KillIsReachableByName) {
    HeartBeatBehavior& heart = MakeHeart();
    heart.panicLevel = 0.5f;
    EXPECT_TRUE(Messages::Call(heart, "Kill"));
    EXPECT_TRUE(heart.wasKilled());
}

TEST_F(HeartBeatTest, MissingReferencesAreLoggedOnceAndNothingBreaks) {
    auto& heart = MakeWith<HeartBeatBehavior>("BareHeart");
    heart.panicLevel = 0.5f;
    MakeWith<PlayerHeartHandler>("BareHandler", [&](PlayerHeartHandler& h) { h.scareMeter = scare; });
    Ticks(5);
    EXPECT_EQ(log().Count("HeartBeatBehavior on 'BareHeart': no heartBeat audio source is set", LogType::Error), 1);
    EXPECT_EQ(log().Count("PlayerHeartHandler on 'BareHandler': no playerHeart is set", LogType::Error), 1);
}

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
    Tick();
    EXPECT_FALSE(b.heart->heartBeat->isPlaying());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(HeartBagTest, ABagWithoutItsPiecesLogsWhatIsMissingAndStillCounts) {
    auto& bag = MakeWith<HeartBagBehavior>("EmptyBag", [](HeartBagBehavior& h) {
        h.chains.push_back(Ref<game::InteractableChain>());
    });
    Tick();
    EXPECT_TRUE(log().Contains("HeartBagBehavior on 'EmptyBag': chain link 0 is missing", LogType::Error));
    bag.IncreaseBeatSpeed();
    bag.KillEffects();
    EXPECT_EQ(bag.currIncrement, 1);
    EXPECT_TRUE(log().Contains("HeartBagBehavior on 'EmptyBag': no bloodEffect is set", LogType::Error));
    EXPECT_TRUE(log().Contains("HeartBagBehavior on 'EmptyBag': no heartBeatAnimator is set", LogType::Error));
}

}  // namespace
