// The runner's command line as a unit: every accepted form and every refusal,
// each refusal one line that names the option.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// The arguments are views of string literals, so they outlive the vector and the result.
app::ParseResult Parse(std::vector<std::string_view> args) { return app::ParseCommandLine(args); }

TEST(CommandLineTest, AcceptedLinesSetTheOptions) {
    // Mixes the two ways to give a value, as a separate argument and after an equals sign. The
    // seed is 2^64 - 1, the largest unsigned 64-bit value, and 0.001 is the smallest delta
    // allowed.
    auto r = Parse({"--frames", "250", "--seed=18446744073709551615", "--delta", "0.001", "--trace", "--wav", "a.wav"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.line.demo.frames, 250);
    EXPECT_EQ(r.line.demo.seed, UINT64_MAX);
    EXPECT_FLOAT_EQ(r.line.demo.delta, 0.001f);
    EXPECT_TRUE(r.line.demo.trace);
    EXPECT_EQ(r.line.demo.wavPath, "a.wav");
    EXPECT_FALSE(r.line.help);

    // An empty line is valid; comparing with a fresh DemoOptions keeps the test right when the
    // defaults change.
    auto defaults = Parse({});
    ASSERT_TRUE(defaults.ok());
    EXPECT_EQ(defaults.line.demo.frames, content::DemoOptions{}.frames);
    EXPECT_EQ(defaults.line.demo.seed, content::DemoOptions{}.seed);

    EXPECT_TRUE(Parse({"-h"}).line.help);
    EXPECT_TRUE(Parse({"--help"}).line.help);
    // Among these are the other ends of the ranges: delta 0.1, seed 0 and ten million frames.
    EXPECT_FLOAT_EQ(Parse({"--delta=0.1"}).line.demo.delta, 0.1f);
    EXPECT_EQ(Parse({"--seed", "0"}).line.demo.seed, 0u);
    EXPECT_EQ(Parse({"--frames", "10000000"}).line.demo.frames, 10'000'000);
    EXPECT_EQ(Parse({"--host", "desktop"}).line.demo.host, "desktop");
    EXPECT_EQ(Parse({"--scene=Level2"}).line.demo.startScene, "Level2");
    EXPECT_EQ(Parse({"--settings", "prefs.json"}).line.demo.settingsPath, "prefs.json");
}

TEST(CommandLineTest, TwoSeedsBeyondTheOldLimitStayApart) {
    // Seeds above the largest signed 64-bit value once collapsed into one game.
    auto a = Parse({"--seed", "9223372036854775808"});
    // The seeds are 2^63 and 2^63 + 1. A parser that clamped to the signed maximum,
    // 9223372036854775807, would return that for both.
    auto b = Parse({"--seed", "9223372036854775809"});
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_NE(a.line.demo.seed, b.line.demo.seed);
}

TEST(CommandLineTest, EveryRefusalIsOneLineNamingTheOption) {
    struct Case {
        std::vector<std::string_view> args;
        std::string error;  ///< The whole line expected.
    };
    // Each case adds the quoted value to one of these prefixes, so a change of range or wording is
    // made once.
    const std::string frames = "--frames takes a whole number from 1 to 10000000, not ";
    const std::string seed = "--seed takes a whole number from 0 to 18446744073709551615, not ";
    const std::string delta = "--delta takes seconds per frame as a plain decimal from 0.001 to 0.1, not ";
    // The numeric cases lie just outside each range or use text a lenient parser would take in
    // part or in another notation: signs, blanks, hex, exponents, trailing letters. An argument
    // that starts with a dash counts as a missing value when it looks like an option (--trace,
    // -h), but -5 is taken as a value and refused for its form. A tab is shown as \x09, so a tab
    // followed by 7 reads \x097.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value (N)"},
        {{"--frames", "--trace"}, "--frames needs a value (N)"},
        {{"--frames", "0"}, frames + "'0'"},
        {{"--frames", "10000001"}, frames + "'10000001'"},
        {{"--frames", " 5"}, frames + "' 5'"},
        {{"--frames", "5 "}, frames + "'5 '"},
        {{"--frames", "+5"}, frames + "'+5'"},
        {{"--frames", "-5"}, frames + "'-5'"},
        {{"--wav", "-h"}, "--wav needs a value (PATH)"},
        {{"--frames=-5"}, frames + "'-5'"},
        {{"--frames", "0x10"}, frames + "'0x10'"},
        {{"--frames", "1e3"}, frames + "'1e3'"},
        {{"--frames", "12abc"}, frames + "'12abc'"},
        {{"--frames="}, frames + "''"},
        {{"--seed", "18446744073709551616"}, seed + "'18446744073709551616'"},
        {{"--seed", "99999999999999999999999"}, seed + "'99999999999999999999999'"},
        {{"--seed=-1"}, seed + "'-1'"},
        {{"--seed", "\t7"}, seed + "'\\x097'"},
        {{"--delta", "0"}, delta + "'0'"},
        {{"--delta", "1e-50"}, delta + "'1e-50'"},
        {{"--delta", "0.0000000000000000000000000000000000000000000001"},
         delta + "'0.0000000000000000000000000000000000000000000001'"},
        {{"--delta", "0.0009"}, delta + "'0.0009'"},
        {{"--delta", "0.2"}, delta + "'0.2'"},
        {{"--delta", "0x1p-4"}, delta + "'0x1p-4'"},
        {{"--delta", "+0.02"}, delta + "'+0.02'"},
        {{"--delta", " 0.02"}, delta + "' 0.02'"},
        {{"--delta", ".02"}, delta + "'.02'"},
        {{"--delta", "0.02."}, delta + "'0.02.'"},
        {{"--delta", "nan"}, delta + "'nan'"},
        {{"--delta", "inf"}, delta + "'inf'"},
        {{"--wav", ""}, "--wav needs a file path, not an empty text"},
        {{"--wav="}, "--wav needs a file path, not an empty text"},
        {{"--trace=yes"}, "--trace takes no value"},
        {{"--seed", "1", "--seed", "2"}, "--seed is given twice"},
        {{"--fames", "10"}, "unknown option '--fames'"},
        {{"--fames=10"}, "unknown option '--fames'"},
        {{"-x"}, "unknown option '-x'"},
        {{"play"}, "unknown command 'play'"},
        {{"--wav", "x.wav", "stray"}, "unknown command 'stray'"},
        {{"--scene", "Level9"}, "--scene takes a scene of the game (Level1 ... Level4, or a screen), not 'Level9'"},
        {{"--settings="}, "--settings needs a file path, not an empty text"},
    };
    for (const Case& c : cases) {
        // The joined arguments label a failing case; the brackets make blanks and empty arguments
        // visible.
        std::string shown;
        for (auto a : c.args) shown += "[" + std::string(a) + "]";
        auto r = Parse(c.args);
        EXPECT_EQ(r.error, c.error) << shown;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << shown;
    }
}

TEST(CommandLineTest, AnUnknownHostNamesTheHostsOfThisBuild) {
    auto r = Parse({"--host", "phone"});
    // HasHost decides which text is expected, so the test holds in builds with and without the
    // Java host.
    EXPECT_EQ(r.error, std::string("--host takes recording, desktop") +
                           (content::HasHost("java") ? " or java" : " (this build has no Java host)") +
                           ", not 'phone'");
}

TEST(CommandLineTest, ShownValuesStayOnOneShortLine) {
    // A newline (0x0A) and a delete character (0x7F) come back as hex escapes with upper-case
    // digits.
    EXPECT_EQ(app::Shown("a\nb\x7f"), "'a\\x0Ab\\x7F'");
    std::string longText(1000, 'x');
    // A thousand characters are cut to 300 and three dots, inside the quotes.
    EXPECT_EQ(app::Shown(longText), "'" + std::string(300, 'x') + "...'");
}

TEST(CommandLineTest, UsageListsEveryOptionOfTheTable) {
    std::string usage = app::UsageText();
    for (const app::Option& o : app::Options()) {
        if (o.help.empty()) continue;  // an alias
        EXPECT_NE(usage.find(std::string(o.name)), std::string::npos) << o.name;
        EXPECT_NE(usage.find(std::string(o.help)), std::string::npos) << o.name;
    }
}

class CheckOutputsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep parallel test processes from sharing a folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("crawlspace-cli-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string WavError(const std::string& path) {
        app::CommandLine line;
        line.demo.wavPath = path;
        return app::CheckOutputs(line);
    }
    std::filesystem::path dir_;
};

TEST_F(CheckOutputsTest, AWavPathThatCannotBeWrittenIsRefusedBeforeTheRun) {
    struct Case {
        std::string path, error;
    };
    // The failures come at different stages: a parent folder that does not exist, a folder where a
    // file is wanted, and the Linux device that opens normally but fails each write as if the disk
    // were full. The last one shows up only when something is written, so a check that merely
    // opened the path would miss it.
    const Case cases[] = {
        {(dir_ / "missing" / "out.wav").string(), "No such file or directory"},
        {dir_.string(), "Is a directory"},
        {"/dev/full", "No space left on device"},
    };
    for (const Case& c : cases) {
        std::string error = WavError(c.path);
        EXPECT_EQ(error, "--wav cannot write " + app::Shown(c.path) + ": " + c.error) << c.path;
    }
    // The refusal must not create the missing parent folder on its way.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
}

TEST_F(CheckOutputsTest, AWritableWavPathPassesAndNothingElseIsChecked) {
    EXPECT_EQ(WavError((dir_ / "out.wav").string()), "");
    // The check itself creates the file, as no game has run here.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "out.wav"));
    EXPECT_EQ(app::CheckOutputs(app::CommandLine{}), "");
}

}  // namespace

namespace {

TEST(CommandLineTest, PictureOptionsTakeTheirValuesAndScreenshotsRepeat) {
    auto r = Parse({"--screenshot", "10:a.png", "--screenshot=20:b.png", "--size", "480x270", "--movie", "frames"});
    ASSERT_TRUE(r.ok()) << r.error;
    // A repeated --screenshot adds to the list, whereas a repeated --size is refused below.
    ASSERT_EQ(r.line.pictures.capture.screenshots.size(), 2u);
    EXPECT_EQ(r.line.pictures.width, 480);
    EXPECT_EQ(r.line.pictures.height, 270);
    EXPECT_EQ(r.line.pictures.capture.movieDir, "frames");

    const std::string size = "--size takes WxH, each 1 to 8192 pixels";
    // Each bad size breaks one thing: a zero width, no height, a leading blank, a plus sign, a
    // third number, one pixel over 8192.
    for (auto [args, error] : std::initializer_list<std::pair<std::vector<std::string_view>, std::string>>{
             {{"--size", "0x270"}, size},
             {{"--size", "480x"}, size},
             {{"--size", " 480x270"}, size},
             {{"--size", "+480x270"}, size},
             {{"--size", "480x270x2"}, size},
             {{"--size", "8193x10"}, size},
             {{"--size", "1x1", "--size", "2x2"}, "--size is given twice"},
             {{"--movie="}, "--movie takes a folder, not an empty text"},
             {{"--screenshot", "0:a.png"}, "--screenshot takes FRAME:PATH with FRAME >= 1"},
         }) {
        auto bad = Parse(args);
        // A case such as --movie= has no second argument to print.
        EXPECT_EQ(bad.error, error) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    }
}

}  // namespace
