/*
 * Checks text that types itself out, the sound that goes with it, and a label that blinks. The
 * helpers build a label, a sound or a typer with fields set in a setup callback, and the tests
 * then move time on by hand with Tick, so steps can be checked frame by frame. SetText empties the
 * label and starts a run, later ticks lengthen the shown prefix, and the run ends one step after
 * the last character, which is also when the typing sound begins to fade. BlinkText has its own
 * fixture on top of the same helpers.
 */
#include "engine/core/Messages.h"
#include "engine/ui/Text.h"
#include "game/effects/BlinkText.h"
#include "game/effects/TypedText.h"
#include "game/effects/UISound.h"

#include "game_audio/SoundFixture.h"

using namespace engine;
using game::BlinkText;
using game::TypedText;
using game::UISound;
using sound_test::Clip;
using sound_test::Fixed;
using sound_test::SoundTest;

namespace {

class TextEffectsTest : public SoundTest {
protected:
    Text& MakeLabel(const std::string& name = "Label") { return *Make(name).AddComponent<Text>(); }

    // The default clip of 10 seconds outlasts the typing runs here, so a sound that stops or fades
    // does so because of the typer and not because the clip ran out.
    UISound& MakeUISound(const std::string& name = "TypeSound", float clipSeconds = 10) {
        auto prefab = Template({Fixed(Clip("tick", clipSeconds), 0.6f)});
        return MakeWith<UISound>(name, [&](UISound& u) { u.sound = prefab; });
    }

    /// A typer with step seconds per character and wide bounds (the step is exact).
    TypedText& MakeTyper(Text* label, float perChar, UISound* sound = nullptr, float minTime = 0, float maxTime = 100) {
        return MakeWith<TypedText>("Typer", [&](TypedText& t) {
            // A null label or sound leaves the field untouched, which is how the tests for missing
            // references get their unset fields.
            if (label) t.text = label;
            t.timeBetweenCharacters = perChar;
            t.minTimeToType = minTime;
            t.maxTimeToType = maxTime;
            if (sound) t.typingSound = sound;
        });
    }
};

TEST_F(TextEffectsTest, TypesEachPrefixOneStepApartAndEndsOneStepAfterTheWholeText) {
    Text& label = MakeLabel();
    label.text("old");
    TypedText& typer = MakeTyper(&label, 0.1f);
    typer.SetText("abc");
    EXPECT_TRUE(typer.isTyping());
    EXPECT_EQ(label.text(), "");
    for (const char* want : {"a", "ab", "abc"}) {
        Tick(0.1f);
        EXPECT_EQ(label.text(), want);
        // Still typing even at "abc": the run holds the full text for one more step before it
        // ends.
        EXPECT_TRUE(typer.isTyping());
    }
    Tick(0.1f);
    EXPECT_FALSE(typer.isTyping());
    EXPECT_EQ(label.text(), "abc");
    EXPECT_EQ(typer.targetTxt(), "abc");
}

TEST_F(TextEffectsTest, TheWholeTypingTimeIsClampedAndTheRunLastsOneStepMore) {
    // 10 characters at 0.05 s within [1, 3]: the whole time is 1 s, the step 0.1 s, the run 1.1 s.
    struct Case {
        float perChar, minTime, maxTime;
        int frames;  // of 0.02 s until typing ends
    };
    // The other two cases: 10 * 0.5 = 5 s is cut to 3 s, so the step is 0.3 s and the run 3.3 s,
    // or 165 frames; 10 * 0.2 = 2 s is within bounds, so the run is 2.2 s, or 110 frames.
    for (auto [perChar, minTime, maxTime, frames] :
         {Case{0.05f, 1, 3, 55}, Case{0.5f, 1, 3, 165}, Case{0.2f, 1, 3, 110}}) {
        Text& label = MakeLabel();
        TypedText& typer = MakeTyper(&label, perChar, nullptr, minTime, maxTime);
        typer.SetText("0123456789");
        int n = 0;
        // The limit of 500 turns a run that never ends into a wrong count instead of a hang.
        while (typer.isTyping() && n < 500) {
            Tick();
            ++n;
        }
        EXPECT_EQ(n, frames) << perChar;
        EXPECT_EQ(label.text(), "0123456789");
    }
}

TEST_F(TextEffectsTest, TypesWholeCharactersOfUtf8Text) {
    Text& label = MakeLabel();
    TypedText& typer = MakeTyper(&label, 0.1f);
    // Each of these characters takes three bytes in UTF-8. Stepping by bytes would show broken
    // text and need nine steps instead of three.
    typer.SetText("日本語");
    for (const char* want : {"日", "日本", "日本語"}) {
        Tick(0.1f);
        EXPECT_EQ(label.text(), want);
    }
    Tick(0.1f);
    EXPECT_FALSE(typer.isTyping());
}

TEST_F(TextEffectsTest, TypingStandsStillWhileTimeIsStopped) {
    Text& label = MakeLabel();
    TypedText& typer = MakeTyper(&label, 0.1f);
    typer.SetText("abc");
    Tick(0.1f);
    // The scale is global state, so it is set back to 1 below before typing can go on.
    Time::timeScale(0);
    Ticks(50, 0.1f);
    EXPECT_EQ(label.text(), "a");
    EXPECT_TRUE(typer.isTyping());
    Time::timeScale(1);
    Tick(0.1f);
    // One step after time resumes adds one character; the 50 stopped ticks leave no backlog to
    // catch up.
    EXPECT_EQ(label.text(), "ab");
}

TEST_F(TextEffectsTest, ClearMidTypingEmptiesTheLabelAtOnceAndStopsTheSound) {
    Text& label = MakeLabel();
    UISound& sound = MakeUISound();
    TypedText& typer = MakeTyper(&label, 0.1f, &sound);
    typer.SetText("abcdef");
    Ticks(2, 0.1f);
    ASSERT_EQ(label.text(), "ab");
    ASSERT_TRUE(sound.soundInstance()->source->isPlaying());
    typer.Clear();
    EXPECT_EQ(label.text(), "");
    EXPECT_FALSE(typer.isTyping());
    EXPECT_EQ(typer.targetTxt(), "");
    EXPECT_EQ(typer.currChar(), 0);
    // The sound is not cut off: Clear starts a volume fade, and the ten ticks below give it a
    // second to reach 0. The same ticks show that no left-over step writes to the label again.
    EXPECT_TRUE(sound.soundInstance()->volumeTween.IsActive());
    Ticks(10, 0.1f);
    EXPECT_EQ(label.text(), "");
    EXPECT_FLOAT_EQ(sound.soundInstance()->source->volume(), 0);
}

TEST_F(TextEffectsTest, TheTypingSoundPlaysForTheRunAndFadesAtItsEnd) {
    Text& label = MakeLabel();
    UISound& sound = MakeUISound();
    TypedText& typer = MakeTyper(&label, 0.1f, &sound);
    Tick();
    game::PoolableSound* copy = sound.soundInstance();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->gameObject().activeSelf());  // idle until asked
    typer.SetText("ab");
    EXPECT_TRUE(copy->gameObject().activeSelf());
    EXPECT_TRUE(copy->source->isPlaying());
    // Full volume straight after SetText, so there is no fade at the start.
    EXPECT_FLOAT_EQ(copy->source->volume(), 0.6f);
    // Two characters and the closing step.
    Ticks(3, 0.1f);
    EXPECT_FALSE(typer.isTyping());
    EXPECT_TRUE(copy->volumeTween.IsActive());
}

TEST_F(TextEffectsTest, WithoutATypingSoundItTypesSilently) {
    Text& label = MakeLabel();
    TypedText& typer = MakeTyper(&label, 0.1f);
    typer.SetText("hi");
    // The run passes its start and its end with no sound set, and Clear follows, so the places
    // where a sound would start or fade are covered.
    Ticks(3, 0.1f);
    EXPECT_EQ(label.text(), "hi");
    EXPECT_FALSE(typer.isTyping());
    typer.Clear();
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TextEffectsTest, EmptyTextEndsAtOnceAndASecondSetTextReplacesTheFirstRun) {
    Text& label = MakeLabel();
    TypedText& typer = MakeTyper(&label, 0.1f);
    typer.SetText("");
    // No closing step here: with nothing to type, the run is over before SetText returns.
    EXPECT_FALSE(typer.isTyping());
    EXPECT_EQ(label.text(), "");

    typer.SetText("abcdef");
    Ticks(2, 0.1f);
    typer.SetText("xy");  // by name, as a scene would
    EXPECT_EQ(label.text(), "");
    for (const char* want : {"x", "xy"}) {
        Tick(0.1f);
        EXPECT_EQ(label.text(), want);
    }
    Tick(0.1f);
    EXPECT_FALSE(typer.isTyping());
    // Long enough for the rest of "abcdef" to appear if the first run were still alive.
    Ticks(10, 0.1f);
    EXPECT_EQ(label.text(), "xy");
    EXPECT_TRUE(Messages::Call(typer, "SetText", std::string("z")));
    // The return value alone says little; a running typer shows that the text arrived through the
    // call by name.
    EXPECT_TRUE(typer.isTyping());
}

TEST_F(TextEffectsTest, MissingLabelIsAnErrorButTheRunStillEnds) {
    TypedText& typer = MakeTyper(nullptr, 0.1f);
    typer.SetText("ab");
    EXPECT_TRUE(log().Contains("TypedText on 'Typer': text is not set, so the typing shows nowhere", LogType::Error));
    Ticks(3, 0.1f);
    EXPECT_FALSE(typer.isTyping());
}

TEST_F(TextEffectsTest, UISoundOwnsACopyOfNoPoolThatItPlaysAndFades) {
    UISound& sound = MakeUISound("Click", 0.1f);
    // Read before any tick, so the copy must exist as soon as the component is made.
    game::PoolableSound* copy = sound.soundInstance();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &sound.transform());
    sound.Play();
    EXPECT_TRUE(copy->source->isPlaying());
    // Ten ticks are 0.2 s, twice the clip length. The copy must then be inactive but not
    // destroyed, because the same pointer is used again for the second Play.
    Ticks(10);
    EXPECT_FALSE(copy->gameObject().activeSelf());  // done: it just waits, inactive
    sound.Play();
    EXPECT_TRUE(copy->gameObject().activeSelf());
    sound.Stop();
    EXPECT_TRUE(copy->volumeTween.IsActive());
    EXPECT_EQ(Errors(), 0);

    // Kept after the error count above, since this part logs errors on purpose.
    UISound& unset = MakeWith<UISound>("Unset");
    unset.Play();
    unset.Stop();
    EXPECT_TRUE(log().Contains("UISound on 'Unset': sound is not set, so it has nothing to play", LogType::Error));
    EXPECT_TRUE(log().Contains("UISound on 'Unset': no sound copy, so Play does nothing", LogType::Error));
}

class BlinkTextTest : public TextEffectsTest {
protected:
    BlinkText& MakeBlinker(Text* label, int number, float seconds) {
        return MakeWith<BlinkText>("Blinker", [&](BlinkText& b) {
            if (label) b.blinkText = label;
            b.blinkNumber = number;
            b.blinkTime = seconds;
        });
    }
};

TEST_F(BlinkTextTest, TogglesTheLabelBlinkNumberTimesOneBlinkTimeApart) {
    for (int number : {1, 2, 3, 4}) {
        Text& label = MakeLabel();
        BlinkText& blinker = MakeBlinker(&label, number, 0.1f);
        blinker.Blink();
        bool want = true;
        for (int i = 0; i < number; ++i) {
            // Four ticks are 0.08 s, just short of the 0.1 s blink time, and the fifth reaches it.
            // This pins each toggle to a single frame.
            Ticks(4);
            EXPECT_EQ(label.enabled(), want) << number << " before toggle " << i;
            Tick();
            want = !want;
            EXPECT_EQ(label.enabled(), want) << number << " after toggle " << i;
        }
        // Time for four more toggles. An even number of extra toggles would leave the label
        // looking right, so the sequence is checked as well.
        Ticks(20);
        EXPECT_EQ(label.enabled(), number % 2 == 0);
        EXPECT_FALSE(blinker.blinkSeq.IsActive());
    }
}

TEST_F(BlinkTextTest, BlinkDuringARunFinishesTheOldRunAndStartsAFullNewOne) {
    // Interrupted after 1 of 3 toggles: the old run ends as a whole run would (hidden), then 3 more toggles.
    Text& label = MakeLabel();
    BlinkText& blinker = MakeBlinker(&label, 3, 0.1f);
    blinker.Blink();
    Ticks(5);
    ASSERT_FALSE(label.enabled());
    blinker.Blink();
    EXPECT_FALSE(label.enabled());
    int toggles = 0;
    bool last = label.enabled();
    // Thirty ticks are 0.6 s, double what three toggles need, so extra toggles from the old run
    // would be counted too.
    for (int i = 0; i < 30; ++i) {
        Tick();
        // Adds 1 when the state differs from the last tick. Toggles are five ticks apart, so
        // looking once per tick misses none.
        toggles += label.enabled() != last;
        last = label.enabled();
    }
    EXPECT_EQ(toggles, 3);
    EXPECT_TRUE(label.enabled());
}

TEST_F(BlinkTextTest, NothingToBlinkOrNoLabel) {
    Text& label = MakeLabel();
    BlinkText& none = MakeBlinker(&label, 0, 0.1f);
    none.Blink();
    Ticks(10);
    EXPECT_TRUE(label.enabled());
    EXPECT_FALSE(none.blinkSeq.IsActive());

    BlinkText& unset = MakeBlinker(nullptr, 2, 0.1f);
    // The call by name still succeeds with no label: the method runs and reports the problem
    // itself.
    EXPECT_TRUE(Messages::Call(unset, "Blink"));
    EXPECT_TRUE(log().Contains("BlinkText on 'Blinker': blinkText is not set, so nothing blinks", LogType::Error));
    Ticks(10);
}

}  // namespace
