/*
 * Checks the text form of recorded input and that recorded events, fed back, reproduce the live
 * state. A recording is a header line, one JSON line per frame and an end line with the frame
 * count, each closed by a newline. FileOf() and Parse() wrap the formatters and the parser, so a
 * test can go from frames to text and back or hand over broken text. One level below, InputState
 * writes its injections through RecordInto(), Apply() injects them into another state, and Latch()
 * closes a frame in both.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"

using namespace engine;

namespace {

using Kind = InputEvent::Kind;

// The end line carries the number of frames, which is how the parser tells a complete file from
// one that lost its tail.
std::string FileOf(const std::vector<RecordedFrame>& frames, std::uint64_t seed = 7) {
    std::string text = FormatRecordingHeader(seed, {1280, 720}) + "\n";
    for (const RecordedFrame& f : frames) text += FormatRecordedFrame(f) + "\n";
    return text + FormatRecordingEnd(frames.size()) + "\n";
}

// The text is read from memory; "run.jsonl" is just the name the error messages begin with.
std::optional<InputRecording> Parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return ParseInputRecording(in, "run.jsonl", error);
}

TEST(InputRecordingTest, EveryEventKindAndAwkwardFloatsComeBackBitForBit) {
    // Values that are hard to print: 1295.9999f, -1e-7f and 3e8f need enough digits to become the
    // same float again, the quotes and the newline in the string must be escaped to stay on one
    // line, and the last frame is empty but for its time.
    const std::vector<RecordedFrame> frames = {
        {0.0166666675f,
         {{Kind::TouchDown, 0, {1295.9999f, 0.1f}, false},
          {Kind::TouchMove, -3, {-1e-7f, 3e8f}, false},
          {Kind::TouchUp, 0, {0, 0}, false},
          {Kind::TouchCancel, 9, {0, 0}, false}},
         {"input: tap \"PlayButton\"\n(quoted)"}},
        {1.0f,
         {{Kind::MouseMove, 0, {12.5f, 700}, false},
          {Kind::MouseButton, 1, {0, 0}, true},
          {Kind::Key, static_cast<int>(KeyCode::W), {0, 0}, true},
          {Kind::Key, static_cast<int>(KeyCode::Escape), {0, 0}, false},
          {Kind::Scroll, 0, {0, -2}, false},
          {Kind::Screen, 0, {640, 360}, false}},
         {}},
        {0.02f, {}, {}},
    };
    std::string error;
    const auto read = Parse(FileOf(frames), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->seed, 7u);
    EXPECT_EQ(read->screen, glm::ivec2(1280, 720));
    // Exact equality, floats included, since a nearly equal value could make a replay drift from
    // the live run.
    EXPECT_EQ(read->frames, frames);
}

TEST(InputRecordingTest, ABrokenFileIsOneErrorNamingItsLine) {
    const std::string header = FormatRecordingHeader(1, {100, 100}) + "\n";
    // Cut to its first 20 characters, as one case does, it stops inside the word "down", so the
    // parser runs out of text at byte 21.
    const std::string frame = "{\"dt\":0.02,\"in\":[[\"down\",0,10,10]]}\n";
    const std::string whole = header + frame + frame + "{\"end\":2}\n";
    const struct {
        std::string text, want;
    } cases[] = {
        {"", "run.jsonl:1: the file is empty"},
        {whole.substr(0, whole.size() - 1), "run.jsonl:4: cut off (no newline at its end): the file is truncated"},
        {header + frame, "run.jsonl:3: missing: the file is truncated (no end line)"},
        {header + frame.substr(0, 20) + "\n" + "{\"end\":1}\n", "run.jsonl:2: malformed JSON at byte 21"},
        {"{\"format\":\"crawlspace-input\",\"version\":2,\"seed\":1,\"screen\":[1,1]}\n{\"end\":0}\n",
         "run.jsonl:1: version 2 is not the one this build reads (1)"},
        {"{\"dt\":0.02}\n", "run.jsonl:1: not an input recording"},
        {header + "{\"dt\":0}\n{\"end\":1}\n", "run.jsonl:2: dt 0 is not in (0, 1] seconds"},
        {header + "{\"dt\":0.02,\"in\":[[\"warp\",1]]}\n{\"end\":1}\n", "run.jsonl:2: unknown event kind \"warp\""},
        {header + "{\"dt\":0.02,\"in\":[[\"down\",1,2]]}\n{\"end\":1}\n",
         "run.jsonl:2: event \"down\" takes 3 values, not 2"},
        {header + "{\"dt\":0.02,\"in\":[[\"key\",\"hyper\",1]]}\n{\"end\":1}\n", "run.jsonl:2: unknown key \"hyper\""},
        {header + "{\"dt\":0.02,\"in\":[[\"move\",1.5,2,3]]}\n{\"end\":1}\n",
         "run.jsonl:2: the finger is not a whole number"},
        {header + frame + "{\"end\":3}\n", "run.jsonl:3: the end line counts 3 frames, but 1 came before it"},
        {whole + frame, "run.jsonl:5: text after the end line"},
        {header + "\n" + "{\"end\":0}\n", "run.jsonl:2: empty line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        std::string error;
        EXPECT_FALSE(Parse(c.text, error));
        // Only the beginning is compared, as long as the expected text is, so a message may go on
        // with further detail.
        EXPECT_EQ(error.substr(0, c.want.size()), c.want);
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

TEST(InputRecordingTest, TheStateRecordsEveryInjectionAndReplaysToTheSameFrame) {
    // Two input states fed the same way, one live and one from what the first recorded.
    std::vector<InputEvent> recorded;
    InputState live, replayed;
    live.RecordInto(&recorded);
    live.TouchDown(2, {5, 6});
    live.Key(KeyCode::F, true);
    live.MouseButton(0, true);
    live.Latch(0.02f);
    live.ReleaseAll();  // focus lost: every release is an event of its own
    live.RecordInto(nullptr);
    live.Key(KeyCode::E, true);  // no longer recorded
    // Three injected events, then one release each for the finger, the key and the button from
    // ReleaseAll(); the later E is not among them.
    EXPECT_EQ(recorded.size(), 6u);
    // The split follows the live run: three events before its first Latch(), the releases after
    // it. Applied together they would all fall before one Latch() and the frames would no longer
    // match.
    for (std::size_t i = 0; i < 3; ++i) Apply(replayed, recorded[i]);
    replayed.Latch(0.02f);
    for (std::size_t i = 3; i < recorded.size(); ++i) Apply(replayed, recorded[i]);
    live.Latch(0.02f);
    replayed.Latch(0.02f);
    ASSERT_EQ(replayed.touches().size(), 1u);
    // Losing focus cancels a touch instead of ending it, so a replay must keep the two apart.
    EXPECT_EQ(replayed.touches()[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(live.touches()[0].phase, TouchPhase::Canceled);
    EXPECT_TRUE(replayed.keyUp(KeyCode::F));
    EXPECT_TRUE(replayed.mouseUp(0));
}

TEST(InputRecordingTest, KeysKeepTheirNames) {
    for (auto [key, name] : {std::pair{KeyCode::W, "w"},
                             {KeyCode::Alpha7, "7"},
                             {KeyCode::Space, "space"},
                             {KeyCode::LeftArrow, "left"},
                             {KeyCode::RightAlt, "ralt"}}) {
        EXPECT_EQ(KeyName(key), name);
        // Recordings store the name of a key, so each name has to lead back to the same key.
        EXPECT_EQ(KeyFromName(name), key);
    }
    // Names are case-sensitive, and an unknown or empty one gives no key rather than a default.
    EXPECT_FALSE(KeyFromName("W"));
    EXPECT_FALSE(KeyFromName(""));
}

}  // namespace
