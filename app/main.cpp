// crawlspace: runs the demo game headless on its built-in content and prints
// a timeline of what happened.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "content/Demo.h"

namespace {

void PrintHelp() {
    std::puts(
        "usage: crawlspace [options]\n"
        "\n"
        "Plays the game headless on its built-in content with its scripted track\n"
        "(stick drags, look-pad drags, slider drags and button presses as real touches),\n"
        "from the publisher's canvas to the end screen, and prints a timeline of what\n"
        "happened, then a one-line summary.\n"
        "\n"
        "options:\n"
        "  --frames N    stop after N frames at the latest (default 20000)\n"
        "  --seed S      seed of the game's random generator (default 12345)\n"
        "  --delta D     seconds per frame (default 0.02)\n"
        "  --trace       also print every log line (host calls are always shown)\n"
        "  --wav PATH    write the game's sound to a WAV file\n"
        "  --scene NAME  start in that scene (Level1 ... Level4) and play it to its exit\n"
        "  --settings PATH  keep the stored settings in that file (default: a fresh one per run)\n"
        "  --host NAME   the host activity: recording (default), desktop or java\n"
        "  --help        show this text");
}

bool ParseInt(std::string_view text, long long& out) {
    char* end = nullptr;
    std::string s(text);
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && end && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    content::DemoOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string_view name) -> std::string_view {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "crawlspace: %.*s needs a value\n", static_cast<int>(name.size()), name.data());
                std::exit(2);
            }
            return argv[++i];
        };
        long long n = 0;
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        } else if (arg == "--frames") {
            if (!ParseInt(value(arg), n) || n <= 0 || n > 10'000'000) {
                std::fprintf(stderr, "crawlspace: --frames takes a positive whole number\n");
                return 2;
            }
            options.frames = static_cast<int>(n);
        } else if (arg == "--seed") {
            if (!ParseInt(value(arg), n) || n < 0) {
                std::fprintf(stderr, "crawlspace: --seed takes a whole number >= 0\n");
                return 2;
            }
            options.seed = static_cast<std::uint64_t>(n);
        } else if (arg == "--delta") {
            std::string v(value(arg));
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            if (!end || *end != '\0' || !(d > 0.0 && d <= 0.1)) {
                std::fprintf(stderr, "crawlspace: --delta takes seconds in (0, 0.1]\n");
                return 2;
            }
            options.delta = static_cast<float>(d);
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--wav") {
            options.wavPath = std::string(value(arg));
        } else if (arg == "--scene") {
            options.startScene = std::string(value(arg));
            if (!content::IsScene(options.startScene)) {
                std::fprintf(stderr, "crawlspace: no scene named '%s'\n", options.startScene.c_str());
                return 2;
            }
        } else if (arg == "--settings") {
            options.settingsPath = std::string(value(arg));
        } else if (arg == "--host") {
            options.host = std::string(value(arg));
            if (!content::HasHost(options.host)) {
                std::fprintf(stderr, "crawlspace: --host takes recording, desktop%s\n",
                             content::HasHost("java") ? " or java" : " (this build has no Java host)");
                return 2;
            }
        } else {
            std::fprintf(stderr, "crawlspace: unknown option '%s' (try --help)\n", argv[i]);
            return 2;
        }
    }
    content::DemoResult result = content::RunDemo(options, &std::cout);
    return result.reachedGoal && result.errors == 0 ? 0 : 1;
}
