// crawlspace: runs the demo game headless on its built-in content and prints
// a timeline of what happened.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "content/Demo.h"
#include "content/SceneFiles.h"

#include "app/CommandLine.h"
#include "app/Player.h"

namespace {

/// Standard output for everything the runner prints. It keeps the reason of
/// the first failed write, which stdio forgets, so the runner can say why at exit.
class StandardOutput : public std::streambuf {
public:
    /// Flushes; false (with the reason on stderr) when what was printed did
    /// not all arrive, as with a full device or a closed pipe.
    bool Finish(const char* what) {
        errno = 0;
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) Note();
        if (!failed_) return true;
        std::fprintf(stderr, "crawlspace: %s could not be written to standard output%s%s\n", what, error_ ? ": " : "",
                     error_ ? std::strerror(error_) : "");
        return false;
    }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        errno = 0;
        const std::size_t written = std::fwrite(s, 1, static_cast<std::size_t>(n), stdout);
        if (written != static_cast<std::size_t>(n)) Note();
        return static_cast<std::streamsize>(written);
    }

private:
    void Note() {
        if (!failed_) error_ = errno;
        failed_ = true;
    }
    bool failed_ = false;
    int error_ = 0;
};

/// The file tools: `check PATH...` and `save-scenes DIR`; -1 when the arguments are neither.
int FileTool(int argc, char** argv) {
    std::string_view tool = argc >= 2 ? argv[1] : "";
    if (tool == "check") {
        if (argc < 3) return std::fprintf(stderr, "crawlspace: check needs one or more files\n"), 2;
        int problems = content::CheckFiles(std::vector<std::string>(argv + 2, argv + argc), std::cout);
        if (problems) std::fprintf(stderr, "%d problem%s\n", problems, problems == 1 ? "" : "s");
        return problems ? 1 : 0;
    }
    if (tool == "save-scenes") {
        if (argc != 3) return std::fprintf(stderr, "crawlspace: save-scenes needs one folder\n"), 2;
        std::vector<engine::SceneFileProblem> problems;
        bool ok = content::SaveScenesTo(argv[2], problems);
        for (auto& p : problems) std::cerr << p.Text() << '\n';
        return ok && problems.empty() ? 0 : 1;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "play") return app::PlayMain(argc - 1, argv + 1);
    if (int code = FileTool(argc, argv); code >= 0) return code;
    app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "crawlspace: %s (try --help)\n", parsed.error.c_str());
        return app::kExitUsage;
    }
    StandardOutput stdoutBuffer;
    std::ostream out(&stdoutBuffer);
    if (parsed.line.help) {
        out << app::UsageText();
        return stdoutBuffer.Finish("the usage") ? 0 : app::kExitOutput;
    }
    if (std::string problem = app::CheckOutputs(parsed.line); !problem.empty()) {
        std::fprintf(stderr, "crawlspace: %s\n", problem.c_str());
        return app::kExitUsage;
    }

    app::AttachPictures(parsed.line.pictures, parsed.line.demo);
    const content::DemoResult result = content::RunDemo(parsed.line.demo, &out);
    int code = result.reachedGoal && result.errors == 0 ? app::kExitReached : app::kExitNotReached;
    if (!result.error.empty()) {
        // Nothing ran: the run's own input (a replay file) was refused; else an output failed on the way.
        std::fprintf(stderr, "crawlspace: %s\n", result.error.c_str());
        code = result.frames == 0 ? app::kExitUsage : app::kExitOutput;
    }
    if (!stdoutBuffer.Finish("the timeline")) code = app::kExitOutput;
    return code;
}
