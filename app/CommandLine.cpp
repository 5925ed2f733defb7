/*
 * Turns the program's arguments into a filled CommandLine or a single error sentence, with one
 * constant table driving both parsing and the usage text. ParseCommandLine finds each argument in
 * kOptions, works out its value and hands it to the entry's apply function, which validates it and
 * then stores it in the CommandLine. The first sentence that comes back non-empty ends the parse.
 * CheckOutputs runs on an already parsed line and, unlike the parser, touches the disk.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace app {

namespace {

// Has to stay within the range of int, because Frames narrows the parsed number to one. The usage
// entry for --frames spells the same limit out by hand, so both change together.
constexpr std::uint64_t kMaxFrames = 10'000'000;
// Below a millisecond a frame's time is lost in the rounding of the game's
// float times; above a tenth of a second the physics steps pile up.
constexpr float kMinDelta = 0.001f;
constexpr float kMaxDelta = 0.1f;

std::string Frames(CommandLine& line, std::string_view value) {
    std::uint64_t n = 0;
    if (!ParseWhole(value, 1, kMaxFrames, n))
        return "--frames takes a whole number from 1 to " + std::to_string(kMaxFrames) + ", not " + Shown(value);
    // The cast loses nothing, since n is at most 10,000,000 here.
    line.demo.frames = static_cast<int>(n);
    return "";
}

std::string Seed(CommandLine& line, std::string_view value) {
    std::uint64_t n = 0;
    // The whole 64-bit range is allowed, so the bounds refuse nothing themselves;
    // 18446744073709551616, one past the top, fails inside ParseWhole as an overflow.
    if (!ParseWhole(value, 0, UINT64_MAX, n))
        return "--seed takes a whole number from 0 to " + std::to_string(UINT64_MAX) + ", not " + Shown(value);
    line.demo.seed = n;
    return "";
}

std::string Delta(CommandLine& line, std::string_view value) {
    double d = 0;
    // Checked as the float the game steps with, so no value rounds to zero or a denormal.
    const float f = ParseDecimal(value, d) ? static_cast<float>(d) : 0.0f;
    // A text that did not parse arrives here as 0 and fails the lower bound, so one message covers
    // bad syntax and bad range. Both limits are inclusive: "0.1" narrows to the same float as
    // kMaxDelta and passes.
    if (!(f >= kMinDelta && f <= kMaxDelta))
        return "--delta takes seconds per frame as a plain decimal from 0.001 to 0.1, not " + Shown(value);
    line.demo.delta = f;
    return "";
}

// Flags can ignore their value: ParseCommandLine has already refused one such as "--trace=yes"
// before calling apply.
std::string Trace(CommandLine& line, std::string_view) {
    line.demo.trace = true;
    return "";
}

std::string Profile(CommandLine& line, std::string_view) {
    line.demo.profile = true;
    return "";
}

std::string Scripted(CommandLine& line, std::string_view) {
    line.demo.scripted = true;
    return "";
}

/// An option naming a file of the run's input or output.
std::string FilePath(std::string_view option, std::string_view value, std::string& into) {
    // An empty value does get this far, through "--replay=" or an empty next argument, because the
    // parser only checks that a value is present. The target keeps its old content when the value
    // is refused.
    if (value.empty()) return std::string(option) + " needs a file path, not an empty text";
    into = std::string(value);
    return "";
}
std::string Replay(CommandLine& line, std::string_view value) {
    return FilePath("--replay", value, line.demo.replayPath);
}
std::string Record(CommandLine& line, std::string_view value) {
    return FilePath("--record", value, line.demo.recordPath);
}
std::string Hashes(CommandLine& line, std::string_view value) {
    return FilePath("--hashes", value, line.demo.hashesPath);
}

// Only emptiness is checked while parsing; whether the path can be written is found out later by
// CheckOutputs.
std::string Wav(CommandLine& line, std::string_view value) {
    if (value.empty()) return "--wav needs a file path, not an empty text";
    line.demo.wavPath = std::string(value);
    return "";
}

std::string Scene(CommandLine& line, std::string_view value) {
    if (!content::IsScene(std::string(value)))
        return "--scene takes a scene of the game (Level1 ... Level4, or a screen), not " + Shown(value);
    line.demo.startScene = std::string(value);
    return "";
}

std::string Settings(CommandLine& line, std::string_view value) {
    if (value.empty()) return "--settings needs a file path, not an empty text";
    line.demo.settingsPath = std::string(value);
    return "";
}

std::string Host(CommandLine& line, std::string_view value) {
    // The set of hosts depends on the build, so the name is checked by asking HasHost, and the
    // message offers java only where that same call accepts it.
    if (!content::HasHost(std::string(value)))
        return std::string("--host takes recording, desktop") +
               (content::HasHost("java") ? " or java" : " (this build has no Java host)") + ", not " + Shown(value);
    line.demo.host = std::string(value);
    return "";
}

// An apply function receives the line and the value but not its own entry, so the three wrappers
// below each supply their option's name to the shared parser.
std::string Picture(std::string_view option, CommandLine& line, std::string_view value) {
    return ParsePictureOption(option, value, line.pictures);
}
std::string Screenshot(CommandLine& line, std::string_view value) { return Picture("--screenshot", line, value); }
std::string Size(CommandLine& line, std::string_view value) { return Picture("--size", line, value); }
std::string Movie(CommandLine& line, std::string_view value) { return Picture("--movie", line, value); }

// Only sets a flag; parsing goes on, so "--help --bogus" still ends in an error about the second
// argument.
std::string Help(CommandLine& line, std::string_view) {
    line.help = true;
    return "";
}

// Names must be unique, since the first match wins. An entry's position also indexes the parser's
// record of options already given, so "--help" and "-h" count as two options and may appear
// together.
constexpr std::array kOptions{
    Option{"--scene", "NAME", "start in that scene (Level1 ... Level4) and play it to its exit", Scene},
    Option{"--settings", "PATH", "keep the stored settings in that file (default: a fresh one per run)", Settings},
    Option{"--frames", "N", "stop after N frames at the latest (default 20000; 1 to 10000000)", Frames},
    Option{"--seed", "S", "seed of the game's random generator (default: the recording's, 12345; 0 to 2^64-1)", Seed},
    Option{"--delta", "D", "seconds per frame of a scripted run (default 0.02; 0.001 to 0.1)", Delta},
    Option{"--scripted", "", "drive the run with the scripted player instead of the recorded track", Scripted},
    Option{"--replay", "PATH", "play this input recording instead of the built-in track", Replay},
    Option{"--record", "PATH", "record the run's input (JSON lines) to replay it later", Record},
    Option{"--hashes", "PATH", "write the game state's hash after every frame ('frame hash')", Hashes},
    Option{"--trace", "", "also print every log line (host calls are always shown)", Trace},
    Option{"--profile", "", "print each frame phase's share of the frame (median and worst) at the end", Profile},
    Option{"--wav", "PATH", "write the game's sound to a WAV file", Wav},
    Option{"--host", "NAME", "the host activity: recording (default), desktop or java", Host},
    Option{"--screenshot", "FRAME:PATH", "write frame FRAME (the timeline's #N) as a PNG; may be repeated", Screenshot,
           true},
    Option{"--size", "WxH", "the screen the game lays out for and draws (default 1920x1080)", Size},
    Option{"--movie", "DIR", "write every frame as a numbered PNG and the run's sound as run.wav into DIR", Movie},
    Option{"--help", "", "show this text", Help},
    Option{"-h", "", "", Help},  // no usage line: an alias
};

// Matches the complete name, with no abbreviations. The pointer refers into kOptions itself, which
// ParseCommandLine relies on to compute the entry's index.
const Option* Find(std::string_view name) {
    for (const Option& o : kOptions)
        if (o.name == name) return &o;
    return nullptr;
}

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const Option> Options() { return kOptions; }

bool ParseWhole(std::string_view text, std::uint64_t min, std::uint64_t max, std::uint64_t& out) {
    // The empty test is needed because all_of is true for an empty range. Leading zeros pass, so
    // "007" reads as 7.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    std::uint64_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Digits alone can still be too large for 64 bits; from_chars then reports an error instead of
    // wrapping around. The caller's variable is written only after every test has passed.
    if (ec != std::errc() || end != text.data() + text.size() || n < min || n > max) return false;
    out = n;
    return true;
}

bool ParseDecimal(std::string_view text, double& out) {
    auto digits = [](std::string_view s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const auto point = text.find('.');
    // Without a point, find returns npos and substr yields the whole text, so "1" is checked as
    // one run of digits. With "0.02" this checks "0" and the next line "02". Both sides need a
    // digit, so ".5" and "5." are refused, and "1.2.3" fails on the second point.
    if (!digits(text.substr(0, point))) return false;
    if (point != std::string_view::npos && !digits(text.substr(point + 1))) return false;
    double d = 0;
    // from_chars ignores the locale, so the point is the decimal sign everywhere. On its own it
    // would also read "inf" and "nan", which the digit checks above have already ruled out.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = d;
    return true;
}

std::string Shown(std::string_view text) {
    constexpr std::size_t kLongest = 300;  // room for a long path, not for a pasted file
    std::string s = "'";
    for (std::size_t i = 0; i < text.size() && i < kLongest; ++i) {
        // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and
        // would be escaped as control bytes. As it is, UTF-8 text passes through unchanged.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            // An escape such as \x0A takes four characters and the terminator, which fits.
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", c);
            s += esc;
        } else {
            s += static_cast<char>(c);
        }
    }
    if (text.size() > kLongest) s += "...";
    return s + "'";
}

// Stops at the first problem, and the line may then hold the options applied before it, so callers
// test ok() before using it. The handlers in the table copy the paths and names they store, so the
// views need to live only for the call.
ParseResult ParseCommandLine(std::span<const std::string_view> args) {
    ParseResult result;
    std::vector<bool> given(kOptions.size(), false);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::string_view name = arg;
        std::string_view value;
        bool inlineValue = false;
        // Only arguments with two dashes are split, at the first '='. "--wav=a=b.wav" gives the
        // name "--wav" and the value "a=b.wav", while "-h=x" is looked up whole and is unknown.
        if (arg.starts_with("--")) {
            if (auto eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                inlineValue = true;
            }
        }
        const Option* option = Find(name);
        if (!option) {
            result.error = (arg.starts_with("-") ? "unknown option " : "unknown command ") + Shown(name);
            return result;
        }
        // Subtracting the array's start from Find's pointer gives the entry's position, the index
        // into given.
        auto index = static_cast<std::size_t>(option - kOptions.data());
        if (given[index] && !option->repeatable) {
            result.error = std::string(option->name) + " is given twice";
            return result;
        }
        given[index] = true;
        if (option->value.empty()) {
            // Tests the flag and not the text, so "--trace=" is refused as well although its value
            // is empty.
            if (inlineValue) {
                result.error = std::string(option->name) + " takes no value";
                return result;
            }
        } else if (!inlineValue) {
            // An option is never taken for a value (a forgotten value would swallow it); such a value goes after '='.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--") || Find(args[i + 1])) {
                result.error = std::string(option->name) + " needs a value (" + std::string(option->value) + ")";
                return result;
            }
            // Advancing i consumes the value, so the loop does not read it as an option. A single
            // dash is no obstacle: "--wav -a.wav" takes "-a.wav", but "-h" is refused as a value
            // because it is in the table.
            value = args[++i];
        }
        if (std::string problem = option->apply(result.line, value); !problem.empty()) {
            result.error = std::move(problem);
            return result;
        }
    }
    const content::DemoOptions& demo = result.line.demo;
    // Checked after the loop so that the order of the options does not matter.
    if (!demo.replayPath.empty() && (demo.scripted || !demo.startScene.empty()))
        result.error =
            "--replay plays a recording, which brings its own scene and input; --scripted and --scene drive "
            "the scripted player";
    return result;
}

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    // Starts at 1 to skip the program's name; with argc 0 or 1 the list is empty and the defaults
    // stand.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

std::string UsageText() {
    std::string text =
        "usage: crawlspace [options]\n"
        "       crawlspace play [options]   (the desktop player: crawlspace play --help)\n"
        "       crawlspace check PATH...    validate scene, prefab and asset files: every problem with\n"
        "                                   its place; exit 1 if there is one\n"
        "       crawlspace save-scenes DIR  write the scenes of the build list into DIR as the engine\n"
        "                                   writes them (from builders in C++ or from their files)\n"
        "\n"
        "Plays the game headless on its built-in content with its built-in input track\n"
        "(stick drags, look-pad drags, slider drags and button presses as real touches,\n"
        "recorded from the scripted player in content/tracks/Playthrough.jsonl), from the\n"
        "publisher's canvas to the end screen, and prints a timeline of what happened,\n"
        "then a one-line summary.\n"
        "\n"
        "options (a value follows as the next argument or after '='):\n";
    std::size_t width = 0;
    // The separating space is counted even for options without a value, so width is never less
    // than a head's length and the unsigned subtraction below cannot wrap. The widest entry is
    // "--screenshot FRAME:PATH" with 23 characters, so "--trace" gets 23 + 2 - 7 = 18 spaces.
    for (const Option& o : kOptions) width = std::max(width, o.name.size() + 1 + o.value.size());
    for (const Option& o : kOptions) {
        if (o.help.empty()) continue;
        std::string head = std::string(o.name) + (o.value.empty() ? "" : " " + std::string(o.value));
        text += "  " + head + std::string(width + 2 - head.size(), ' ') + std::string(o.help) + "\n";
    }
    text +=
        "\n"
        "exit status: 0 the run reached its goal without an error, 1 it did not, 2 the\n"
        "command line was refused (the game did not start), 3 an output could not be written.\n";
    return text;
}

// Tries the path by really opening it, which empties a file that is already there. Without a --wav
// path nothing is touched.
std::string CheckOutputs(const CommandLine& line) {
    const std::string& path = line.demo.wavPath;
    if (path.empty()) return "";
    std::error_code ec;
    // Has to be asked before fopen, which creates the file; the answer decides whether a failed
    // check removes it again.
    const bool existed = std::filesystem::exists(path, ec);
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return "--wav cannot write " + Shown(path) + ": " + std::strerror(errno);
    // A full device takes the open and refuses the first block.
    const std::array<char, 44> header{};
    // fwrite may only fill the stdio buffer, so the flush is what makes the system accept or
    // refuse the block.
    bool good = std::fwrite(header.data(), 1, header.size(), file) == header.size() && std::fflush(file) == 0;
    // Saved at once, because fclose may change errno. A failing close counts too, but does not
    // replace an earlier error.
    int error = errno;
    if (std::fclose(file) != 0 && good) {
        good = false;
        error = errno;
    }
    if (good) return "";
    // Removes only a file this check created. The overload taking an error code does not throw, so
    // a failed removal leaves the message below intact.
    if (!existed) std::filesystem::remove(path, ec);
    return "--wav cannot write " + Shown(path) + ": " + std::strerror(error);
}

}  // namespace app
