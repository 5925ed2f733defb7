/*
 * Checks a corpse that is held still until it is thrown, then slides along the forward direction
 * taken at its start, and bounces and thuds on impact with a cooldown between impacts. Some tests
 * let the physics produce contacts with a floor; others call OnCollisionEnter directly, which
 * places an impact on a chosen frame. MakeBody stores the audio source in a shared member that the
 * tests read to count thuds.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Messages.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/DeadBodyBehavior.h"

#include "BodyFixture.h"

namespace body_test {
namespace {

using game::DeadBodyBehavior;

class DeadBodyTest : public BodyTest {
protected:
    engine::AudioSource* source = nullptr;

    /// A 1-unit crate body at position, facing yaw degrees, with its thud and a 0.5 s cooldown.
    DeadBodyBehavior& MakeBody(Vector3 position, float yaw, bool withSound = true) {
        engine::BuildScope scope;
        auto& obj = Make("Corpse");
        obj.transform().position(position);
        obj.transform().eulerAngles({0, yaw, 0});
        obj.AddComponent<engine::BoxCollider>()->size({1, 1, 1});
        auto* rb = obj.AddComponent<engine::Rigidbody>();
        // Null for a body made without sound, so a test must not read the thud count in that case.
        source = withSound ? obj.AddComponent<engine::AudioSource>() : nullptr;
        if (source) source->clip(engine::AudioClip::CreateWithoutSamples("thud", 1.0f));
        auto& body = *obj.AddComponent<DeadBodyBehavior>();
        body.rb = rb;
        body.soundSource = source;
        body.throwForce = 4;
        body.rotationalForce = 2;
        body.bounceForce = 3;
        body.soundCooldown = game::Timer(0.5f);
        return body;
    }
    // The expected bounce and thud need no contact data, so an empty collision is enough.
    static engine::Collision Impact() { return engine::Collision{}; }
};

TEST_F(DeadBodyTest, RestingBodyIsHeldStillAndItsImpactsAreSilent) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    DeadBodyBehavior& body = MakeBody({0, 0.5f, 0}, 0);
    // 0.8 s is longer than the 0.5 s cooldown, so the silence below comes from the body not having
    // been thrown.
    Ticks(40);
    EXPECT_EQ(body.rb->velocity(), Vector3(0));
    engine::Collision hit = Impact();
    body.OnCollisionEnter(hit);
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_EQ(body.rb->velocity(), Vector3(0));
}

TEST_F(DeadBodyTest, ThrownBodySlidesAlongItsStartingForwardAndSpins) {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    DeadBodyBehavior& body = MakeBody({0, 0.5f, 0}, 90);
    // The first frame records the direction: a yaw of 90 degrees turns forward from +z to +x. The
    // rotation must not be changed before it.
    Tick();
    EXPECT_NEAR(glm::length(body.forceDir - engine::kVectorRight), 0, 1e-4f);
    body.transform().eulerAngles({0, 0, 0});  // turning later changes nothing: the direction was taken at start
    EXPECT_EQ(engine::Messages::Send(body.gameObject(), "Throw"), 1);
    EXPECT_TRUE(body.thrown);
    Tick();
    const Vector3 v = body.rb->velocity();
    EXPECT_NEAR(v.x, 4, 1e-3f);
    EXPECT_NEAR(v.z, 0, 1e-3f);
    EXPECT_NEAR(body.rb->angularVelocity().x, 2, 1e-3f);
    // Half a second at 4 units a second would cover 2 units; the bound of 1.5 leaves room for
    // friction.
    Ticks(25);
    EXPECT_GT(body.transform().position().x, 1.5f);
}

TEST_F(DeadBodyTest, ThrownBodyBouncesAndThudsAtMostOncePerCooldown) {
    DeadBodyBehavior& body = MakeBody({0, 5, 0}, 0);
    body.Throw();
    Ticks(30);  // cooldown over, in the air
    body.rb->velocity({4, -2, 0});
    // Five impacts in one frame: the first sets the upward speed to 3, keeps the sideways 4 and
    // starts the cooldown, and the other four do nothing.
    for (int i = 0; i < 5; ++i) {
        engine::Collision hit = Impact();
        body.OnCollisionEnter(hit);
    }
    EXPECT_EQ(source->oneShotCount(), 1);
    EXPECT_NEAR(body.rb->velocity().y, 3, 1e-4f);
    EXPECT_NEAR(body.rb->velocity().x, 4, 1e-4f);

    Ticks(10);  // 0.2 s: still cooling down
    body.rb->velocity({4, -2, 0});
    engine::Collision early = Impact();
    body.OnCollisionEnter(early);
    EXPECT_EQ(source->oneShotCount(), 1);
    // An impact during the cooldown neither thuds nor bounces, so the body goes on falling.
    EXPECT_LT(body.rb->velocity().y, 0);

    // With the 10 frames above this makes 26, or 0.52 s, just past the cooldown.
    Ticks(16);
    engine::Collision late = Impact();
    body.OnCollisionEnter(late);
    EXPECT_EQ(source->oneShotCount(), 2);
    EXPECT_NEAR(body.rb->velocity().y, 3, 1e-4f);
}

TEST_F(DeadBodyTest, ThrownBodyDroppedOnTheFloorBouncesOffIt) {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    DeadBodyBehavior& body = MakeBody({0, 2, 0}, 0);
    body.Throw();
    ASSERT_TRUE(TickUntil([&] { return source->oneShotCount() > 0; }, 100));
    float peak = body.transform().position().y;
    for (int i = 0; i < 10; ++i) {
        Tick();
        peak = std::max(peak, body.transform().position().y);
    }
    // A 1-unit crate lying flat has its centre at 0.5, so a peak above 0.6 means it left the
    // floor.
    EXPECT_GT(peak, 0.6f);  // rose again off the floor
}

TEST_F(DeadBodyTest, MissingPiecesAreOneErrorEach) {
    DeadBodyBehavior& body = MakeBody({0, 5, 0}, 0, false);
    body.Throw();
    Ticks(30);
    engine::Collision hit = Impact();
    body.OnCollisionEnter(hit);
    EXPECT_NEAR(body.rb->velocity().y, 3, 1e-4f);  // bounces without its thud
    body.rb = nullptr;
    // Several frames without a body must still add only one error to the log.
    Ticks(3);
    EXPECT_EQ(log().Count("DeadBodyBehavior on 'Corpse': soundSource is not set; impacts make no sound",
                          engine::LogType::Error),
              1);
    EXPECT_EQ(log().Count("DeadBodyBehavior on 'Corpse': rb is not set; the body is neither held nor thrown",
                          engine::LogType::Error),
              1);
}

}  // namespace
}  // namespace body_test
