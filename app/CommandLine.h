#pragma once
// The runner's command line. Options live in one table (name, value, usage
// line, check-and-apply function), so adding one is adding an entry; a line the
// table refuses is one sentence, decided before the game starts.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "content/Demo.h"

#include "app/Pictures.h"

namespace app {

/// What the command line asks of the runner.
struct CommandLine {
    content::DemoOptions demo;
    PictureOptions pictures;  ///< Screenshots, movie and screen size.
    bool help = false;        ///< Print the usage and stop.
};

/// One entry of the option table. A name with dashes is an option ("--frames");
/// a name without is a command word ("check"), matched the same way.
struct Option {
    std::string_view name;
    std::string_view value;  ///< The value's placeholder in the usage ("N"); empty: takes no value.
    std::string_view help;   ///< Its line in the usage.
    /// Checks the value (empty for an option without one) and applies it;
    /// returns what is wrong as a sentence starting with the option's name, or "".
    std::string (*apply)(CommandLine& line, std::string_view value);
    bool repeatable = false;  ///< May be given more than once (each value is applied).
};

/// The runner's options, in the order the usage lists them.
std::span<const Option> Options();

struct ParseResult {
    CommandLine line;
    std::string error;  ///< One line; empty when the command line is good.
    bool ok() const { return error.empty(); }
};

/// Reads the arguments that follow the program's name. A value follows its
/// option as the next argument or after '=' ("--frames 10", "--frames=10"),
/// never as a next argument that is itself an option; each option may be given once.
ParseResult ParseCommandLine(std::span<const std::string_view> args);
ParseResult ParseCommandLine(int argc, const char* const* argv);

/// The text --help prints.
std::string UsageText();

/// A whole number in plain decimal digits within [min, max]; nothing else
/// (no blanks, sign, hex or exponent). Returns false when the text is not one.
bool ParseWhole(std::string_view text, std::uint64_t min, std::uint64_t max, std::uint64_t& out);
/// A plain decimal ("0.02", "1"): digits with an optional fraction, nothing else.
bool ParseDecimal(std::string_view text, double& out);
/// The text as it may be shown inside an error line: control bytes escaped, long texts cut.
std::string Shown(std::string_view text);

/// Checks, before the game starts, that every file the run writes can be
/// written (made or truncated, and a first block flushed); returns what is wrong, or "".
std::string CheckOutputs(const CommandLine& line);

/// Exit codes of the runner.
inline constexpr int kExitReached = 0;     ///< The run reached its goal without an error.
inline constexpr int kExitNotReached = 1;  ///< The run ended short of its goal, or with errors logged.
inline constexpr int kExitUsage = 2;       ///< The command line was refused; the game did not start.
inline constexpr int kExitOutput = 3;      ///< An output (the timeline, the sound) could not be written.

}  // namespace app
