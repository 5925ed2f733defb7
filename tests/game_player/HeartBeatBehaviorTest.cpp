#include <vector>

#include "engine/animation/Animator.h"
#include "engine/rendering/ParticleSystem.h"
#include "game/player/PlayerHeartHandler.h"

#include "LifeFixture.h"

using namespace engine;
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

}  // namespace
