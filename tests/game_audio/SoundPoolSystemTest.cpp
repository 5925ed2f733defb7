/*
 * Follows a sound from a system's PlaySound through the pooler and back. The system gets a copy
 * from its pooler, makes it its child at its own position and plays it. When the source has ended,
 * the copy goes inactive and moves from activePool to inactivePool, where any system sharing that
 * pooler can take it again. StopSound works on the whole pooler and only fades, so a copy stays
 * out until its clip ends.
 */
#include "engine/core/Messages.h"
#include "game/player/PosititonalSoundPoolSystem.h"

#include "SoundFixture.h"

using namespace engine;
using game::PoolableSound;
using game::PosititonalSoundPoolSystem;
using game::SoundPooler;
using game::SoundPoolSystem;
using sound_test::Clip;
using sound_test::Fixed;
using sound_test::SoundTest;

namespace {

// Last reads the back of activePool, so a test may call it only while at least one sound is out.
class SoundPoolSystemTest : public SoundTest {
protected:
    /// The sound object the pooler handed out last.
    static PoolableSound& Last(SoundPooler& p) { return *p.activePool.back().Get(); }
};

TEST_F(SoundPoolSystemTest, PlaySoundPlacesTheSoundWhereTheSystemStandsAsItsChild) {
    SoundPooler& pooler = MakePooler(Template({Fixed(Clip("drip"), 0.6f)}));
    SoundPoolSystem& system = MakeSystem("Drips", &pooler, {3, 1, -2});
    system.PlaySound();
    ASSERT_EQ(pooler.activePool.size(), 1u);
    PoolableSound& s = Last(pooler);
    EXPECT_EQ(s.transform().parent(), &system.transform());
    // Parent and position are both checked because a copy that was reparented but kept an old
    // offset would sound from the wrong place.
    EXPECT_EQ(s.transform().position(), Vector3(3, 1, -2));
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_FLOAT_EQ(s.source->volume(), 0.6f);
}

TEST_F(SoundPoolSystemTest, AFinishedSoundGoesBackToThePoolAndIsReused) {
    SoundPooler& pooler = MakePooler(Template({Fixed(Clip("drip", 0.1f))}));
    SoundPoolSystem& a = MakeSystem("A", &pooler, {1, 0, 0});
    SoundPoolSystem& b = MakeSystem("B", &pooler, {-1, 0, 0});
    a.PlaySound();
    PoolableSound* first = &Last(pooler);
    // Ten ticks are 0.2 s: enough for the 0.1 s clip to end, the copy to go inactive and the
    // pooler to take it back.
    Ticks(10);
    EXPECT_TRUE(pooler.activePool.empty());
    ASSERT_EQ(pooler.inactivePool.size(), 1u);
    b.PlaySound();  // the same copy, moved over to the other system
    // A returned copy is only deactivated, not destroyed, so the pointer taken before is still
    // valid to compare.
    EXPECT_EQ(&Last(pooler), first);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(first->transform().parent(), &b.transform());
    EXPECT_EQ(first->transform().position(), Vector3(-1, 0, 0));
}

TEST_F(SoundPoolSystemTest, MissingClipDeactivatesOnTheNextFrameAndReturnsToThePool) {
    // The profile exists but has no clip, so the source does not start and the copy counts as
    // finished at the next frame.
    SoundPooler& pooler = MakePooler(Template({Fixed(nullptr)}));
    SoundPoolSystem& system = MakeSystem("Mute", &pooler);
    system.PlaySound();
    PoolableSound* copy = &Last(pooler);
    Tick();
    EXPECT_FALSE(copy->gameObject().activeSelf());
    EXPECT_TRUE(pooler.activePool.empty());
    // Getting the same copy again shows that a silent play does not use up a pool object.
    system.PlaySound();
    EXPECT_EQ(&Last(pooler), copy);
}

TEST_F(SoundPoolSystemTest, StopSoundFadesEverySoundOfASharedPooler) {
    SoundPooler& pooler = MakePooler(Template({Fixed(Clip("long", 2), 0.8f)}));
    SoundPoolSystem& a = MakeSystem("A", &pooler);
    SoundPoolSystem& b = MakeSystem("B", &pooler);
    a.PlaySound();
    b.PlaySound();
    b.PlaySound();
    ASSERT_EQ(pooler.activePool.size(), 3u);
    // Only one of the three sounds was played by a, so the two of b fade because they share the
    // pooler.
    a.StopSound();
    // These 0.4 s lie past the 0.3 s fade but well inside the 2 s clips, so all three copies are
    // still in activePool for the loop to check.
    Ticks(20);
    for (const auto& ref : pooler.activePool) {
        EXPECT_FLOAT_EQ(ref->source->volume(), 0);
        EXPECT_TRUE(ref->gameObject().activeSelf());  // silent, but out until the clip ends
    }
}

TEST_F(SoundPoolSystemTest, ALoopingSoundStoppedIsNeverHandedOutAgain) {
    SoundPooler& pooler = MakePooler(Template({Fixed(Clip("hum", 0.1f))}, /*loop=*/true));
    SoundPoolSystem& system = MakeSystem("Hum", &pooler);
    system.PlaySound();
    PoolableSound* looping = &Last(pooler);
    system.StopSound();
    // After 0.6 s, six lengths of the clip, the looping source is still playing, so its copy has
    // not been returned.
    Ticks(30);
    system.PlaySound();
    // The pooler has to supply a second copy, so for looping sounds each stop followed by a play
    // adds one more to activePool.
    EXPECT_NE(&Last(pooler), looping);
    EXPECT_EQ(pooler.activePool.size(), 2u);
}

TEST_F(SoundPoolSystemTest, OperationsAreReachableByNameAndPositionalPlaySoundOverrides) {
    SoundPooler& pooler = MakePooler(Template({Fixed(Clip("c", 2))}));
    SoundPoolSystem& plain = MakeSystem("Plain", &pooler);
    EXPECT_TRUE(Messages::Call(plain, "PlaySound"));
    EXPECT_EQ(pooler.activePool.size(), 1u);
    EXPECT_TRUE(Messages::Call(plain, "StopSound"));
    // No frame has passed, so the running tween is the only sign that the stop arrived.
    EXPECT_TRUE(Last(pooler).volumeTween.IsActive());

    auto& positional = MakeSystem<PosititonalSoundPoolSystem>("Around", &pooler);
    EXPECT_TRUE(Messages::Call(positional, "PlaySound"));  // before the player is known: dropped
    // The plain PlaySound would have made this 2, so the call by name reached the override.
    EXPECT_EQ(pooler.activePool.size(), 1u);
}

TEST_F(SoundPoolSystemTest, MissingPoolerOrTemplateIsALoggedErrorNamingTheSystem) {
    SoundPoolSystem& system = MakeSystem("Lonely", nullptr);
    system.PlaySound();
    system.StopSound();
    EXPECT_TRUE(
        log().Contains("SoundPoolSystem on 'Lonely': pooler is not set, so PlaySound does nothing", LogType::Error));
    EXPECT_TRUE(
        log().Contains("SoundPoolSystem on 'Lonely': pooler is not set, so StopSound does nothing", LogType::Error));

    // This time the system has a pooler and the template is what is missing, so the error comes
    // from one step further along.
    SoundPooler& noTemplate = MakePooler(nullptr);
    SoundPoolSystem& other = MakeSystem("Other", &noTemplate);
    other.PlaySound();
    EXPECT_TRUE(log().Contains("ObjectPrefab is not set", LogType::Error));
    Tick();
}

}  // namespace
