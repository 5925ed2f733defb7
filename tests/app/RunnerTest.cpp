// The real executable, run as a user would: a refused command line is one
// line on stderr and exit 2 before the game starts; an output that fails
// during the run is said on stderr at the end and turns the exit non-zero.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/CommandLine.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exit = -1;
    std::string out, err;
};

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() / ("crawlspace-runner-" + std::to_string(::getpid()) + "-" +
                                         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    /// Runs the runner through the shell with the given arguments (already quoted);
    /// stdout goes to `out` unless the caller redirects it; `prefix` runs first in the same shell.
    Outcome Start(const std::string& args, const std::string& out = "", const std::string& prefix = "") {
        const fs::path outFile = dir_ / "stdout", errFile = dir_ / "stderr";
        std::string command = prefix + "exec '" CRAWLSPACE_RUNNER "' " + args + " >" +
                              (out.empty() ? "'" + outFile.string() + "'" : out) + " 2>'" + errFile.string() + "'";
        // Settings and the like go to the test's own folder, never the user's.
        command = "XDG_DATA_HOME='" + dir_.string() + "' sh -c \"" + command + "\"";
        int status = std::system(command.c_str());
        Outcome r;
        r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = out.empty() ? Read(outFile) : "";
        r.err = Read(errFile);
        return r;
    }

    fs::path dir_;
};

TEST_F(RunnerTest, ARefusedCommandLineIsOneLineOnStderrAndTheGameNeverStarts) {
    struct Case {
        std::string args, error;
    };
    const std::string missing = (dir_ / "no" / "x.wav").string();
    const Case cases[] = {
        {"--wav ''", "crawlspace: --wav needs a file path, not an empty text (try --help)"},
        {"--wav '" + missing + "'", "crawlspace: --wav cannot write '" + missing + "': No such file or directory"},
        {"--wav '" + dir_.string() + "'", "crawlspace: --wav cannot write '" + dir_.string() + "': Is a directory"},
        {"--wav /dev/full", "crawlspace: --wav cannot write '/dev/full': No space left on device"},
        {"--delta 1e-50",
         "crawlspace: --delta takes seconds per frame as a plain decimal from 0.001 to 0.1, not '1e-50' (try --help)"},
        {"--seed ' 1'",
         "crawlspace: --seed takes a whole number from 0 to 18446744073709551615, not ' 1' (try --help)"},
        {"--frames +10", "crawlspace: --frames takes a whole number from 1 to 10000000, not '+10' (try --help)"},
        {"--bogus", "crawlspace: unknown option '--bogus' (try --help)"},
    };
    for (const Case& c : cases) {
        Outcome r = Start(c.args);
        EXPECT_EQ(r.exit, app::kExitUsage) << c.args;
        EXPECT_EQ(r.err, c.error + "\n") << c.args;
        EXPECT_EQ(r.out, "") << c.args << ": the game started";
    }
}

TEST_F(RunnerTest, HelpPrintsTheUsageAndExitsZero) {
    Outcome r = Start("--help");
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(r.out, app::UsageText());
    EXPECT_EQ(r.err, "");
}

TEST_F(RunnerTest, AStandardOutputThatCannotBeWrittenIsNoticedAtExit) {
    for (const char* args : {"--frames 60", "--help"}) {
        Outcome r = Start(args, "/dev/full");
        EXPECT_EQ(r.exit, app::kExitOutput) << args;
        EXPECT_NE(r.err.find("could not be written to standard output: No space left on device"), std::string::npos)
            << args << ": " << r.err;
    }
}

TEST_F(RunnerTest, ASoundFileThatFillsItsDiskDuringTheRunFailsTheRunAtTheEnd) {
    // A file size limit plays the full disk: the first block passes the check,
    // later ones fail (the limit's signal ignored, a write past it fails as on a full disk).
    const std::string wav = (dir_ / "run.wav").string();
    Outcome r = Start("--frames 150 --wav '" + wav + "'", "", "ulimit -f 64; trap '' XFSZ; ");
    EXPECT_EQ(r.exit, app::kExitOutput) << r.err;
    EXPECT_NE(r.err.find("crawlspace: the sound could not be fully written (WavWriterBackend: cannot write audio to"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.out.find("summary:"), std::string::npos) << "the timeline is still printed";
}

TEST_F(RunnerTest, AWholeRunExitsZeroWithNothingOnStderr) {
    const std::string wav = (dir_ / "run.wav").string();
    Outcome r = Start("--wav '" + wav + "'");
    EXPECT_EQ(r.exit, app::kExitReached) << r.out.substr(r.out.size() > 400 ? r.out.size() - 400 : 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find(", 0 errors"), std::string::npos);
    EXPECT_GT(fs::file_size(wav), 44u);
}

}  // namespace
