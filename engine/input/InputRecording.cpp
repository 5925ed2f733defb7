/*
 * Turns frames of input into lines of JSON text and reads them back under strict checks. The
 * writing side builds each line by hand from a RecordedFrame, and InputRecordingWriter puts the
 * lines into a file, remembering a failure until Close. The reading side parses one line at a
 * time: header first, then frames, then an end line whose count must match. Its helpers throw
 * BadLine with the reason alone, and ParseInputRecording catches it and adds the source name and
 * line number. Both sides share the kKinds table and must agree on the number and order of values
 * in an event.
 */
#include "engine/input/InputRecording.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <istream>
#include <limits>

#include "engine/input/Input.h"
#include "engine/math/FloatText.h"

namespace engine {

namespace {

using Kind = InputEvent::Kind;
using nlohmann::json;

// Applied to each line before it goes to the JSON parser; 1 << 20 is 1048576 bytes.
constexpr std::size_t kMaxLineBytes = 1 << 20;
constexpr int kMaxScreen = 16384;

struct KindName {
    Kind kind;
    std::string_view name;
};
// Read in both directions, by NameOf when writing and by ParseEvent when reading. A new kind needs
// a row here as well as a case in EventText and in both switches of ParseEvent.
constexpr KindName kKinds[] = {
    {Kind::TouchDown, "down"},  {Kind::TouchMove, "move"},     {Kind::TouchUp, "up"}, {Kind::TouchCancel, "cancel"},
    {Kind::MouseMove, "mouse"}, {Kind::MouseButton, "button"}, {Kind::Key, "key"},    {Kind::Scroll, "scroll"},
    {Kind::Screen, "screen"},
};

std::string_view NameOf(Kind kind) {
    for (const KindName& k : kKinds)
        if (k.kind == kind) return k.name;
    // Reached only for a kind without a row in kKinds. ParseEvent knows no such name, so a line
    // holding it would be refused on reading.
    return "?";
}

// The shortest text that reads back as the same float, bit for bit.
std::string Num(float v) { return ShortestText(v); }

// dump adds the quotes and escapes control characters, so a newline inside a note cannot split the
// recording's line. The text has to be UTF-8, since dump throws on invalid bytes.
std::string Quoted(std::string_view text) { return json(std::string(text)).dump(); }

// Writes an event as an array with its name first and only the values its kind uses: finger 3
// pressed at (10.5, 20) becomes ["down",3,10.5,20], and its release ["up",3].
std::string EventText(const InputEvent& e) {
    std::string out = "[" + Quoted(NameOf(e.kind));
    const std::string id = std::to_string(e.id);
    const std::string xy = Num(e.position.x) + "," + Num(e.position.y);
    switch (e.kind) {
        case Kind::TouchDown:
        case Kind::TouchMove: out += "," + id + "," + xy; break;
        case Kind::TouchUp:
        case Kind::TouchCancel: out += "," + id; break;
        case Kind::MouseMove:
        case Kind::Scroll: out += "," + xy; break;
        case Kind::MouseButton: out += "," + id + "," + (e.down ? "1" : "0"); break;
        case Kind::Key: out += "," + Quoted(KeyName(static_cast<KeyCode>(e.id))) + "," + (e.down ? "1" : "0"); break;
        case Kind::Screen:
            // The size is cut to whole pixels because ParseEvent reads both values through Whole,
            // which refuses a fraction.
            out += "," + std::to_string(static_cast<int>(e.position.x)) + "," +
                   std::to_string(static_cast<int>(e.position.y));
            break;
    }
    return out + "]";
}

/// Raised inside the parser with what is wrong with the current line.
struct BadLine {
    std::string what;
};

float Finite(const json& v, const char* what) {
    if (!v.is_number()) throw BadLine{std::string(what) + " is not a number"};
    // The range is tested on the double, before narrowing, so the cast to float stays within what
    // a float can hold.
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e9) throw BadLine{std::string(what) + " is out of range"};
    return static_cast<float>(d);
}

int Whole(const json& v, const char* what, long long lo, long long hi) {
    // The JSON type decides, not the value: 2.0 is stored as floating point and is refused
    // although it has no fraction.
    if (!v.is_number_integer()) throw BadLine{std::string(what) + " is not a whole number"};
    const long long n = v.get<long long>();
    if (n < lo || n > hi) throw BadLine{std::string(what) + " " + std::to_string(n) + " is out of range"};
    return static_cast<int>(n);
}

// Takes only the numbers 0 and 1, as EventText writes them; JSON true and false are not numbers
// and are refused.
bool Flag(const json& v, const char* what) { return Whole(v, what, 0, 1) == 1; }

InputEvent ParseEvent(const json& v) {
    // The order matters: v[0] may be read only once v is known to be an array with an element in
    // it.
    if (!v.is_array() || v.empty() || !v[0].is_string()) throw BadLine{"an event is not [\"kind\", ...]"};
    const std::string name = v[0].get<std::string>();
    const KindName* kind = nullptr;
    for (const KindName& k : kKinds)
        if (k.name == name) kind = &k;
    if (!kind) throw BadLine{"unknown event kind " + Quoted(name)};
    // Counts the array's elements including the name, so "down" with finger, x and y needs 4. The
    // error message subtracts one to speak of values alone.
    std::size_t want = 0;
    switch (kind->kind) {
        case Kind::TouchUp:
        case Kind::TouchCancel: want = 2; break;
        case Kind::MouseMove:
        case Kind::Scroll:
        case Kind::MouseButton:
        case Kind::Key:
        case Kind::Screen: want = 3; break;
        case Kind::TouchDown:
        case Kind::TouchMove: want = 4; break;
    }
    // Must come before the switch below, which indexes v[1] to v[3] without looking at the size
    // again.
    if (v.size() != want)
        throw BadLine{"event " + Quoted(name) + " takes " + std::to_string(want - 1) + " values, not " +
                      std::to_string(v.size() - 1)};
    InputEvent e;
    e.kind = kind->kind;
    constexpr long long kIntMax = std::numeric_limits<int>::max();
    switch (kind->kind) {
        case Kind::TouchDown:
        case Kind::TouchMove:
            e.id = Whole(v[1], "the finger", -kIntMax, kIntMax);
            e.position = {Finite(v[2], "x"), Finite(v[3], "y")};
            break;
        case Kind::TouchUp:
        case Kind::TouchCancel: e.id = Whole(v[1], "the finger", -kIntMax, kIntMax); break;
        case Kind::MouseMove:
        case Kind::Scroll: e.position = {Finite(v[1], "x"), Finite(v[2], "y")}; break;
        case Kind::MouseButton:
            // Buttons 0 to 7 match the eight bits of the button masks in InputState.
            e.id = Whole(v[1], "the mouse button", 0, 7);
            e.down = Flag(v[2], "down");
            break;
        case Kind::Key: {
            if (!v[1].is_string()) throw BadLine{"the key is not a name"};
            const auto key = KeyFromName(v[1].get<std::string>());
            if (!key) throw BadLine{"unknown key " + v[1].dump()};
            e.id = static_cast<int>(*key);
            e.down = Flag(v[2], "down");
            break;
        }
        case Kind::Screen:
            e.position = {static_cast<float>(Whole(v[1], "the screen width", 1, kMaxScreen)),
                          static_cast<float>(Whole(v[2], "the screen height", 1, kMaxScreen))};
            break;
    }
    return e;
}

json ParseJson(const std::string& line) {
    try {
        return json::parse(line);
    } catch (const json::parse_error& e) {
        // Keep the reason, drop the library's prefix: the line is named by the caller.
        std::string what = e.what();
        if (auto at = what.find(": ", what.find("column")); at != std::string::npos) what = what.substr(at + 2);
        throw BadLine{"malformed JSON at byte " + std::to_string(e.byte) + ": " + what};
    }
}

void ParseHeader(const json& h, InputRecording& out) {
    // Format is checked before version, so an unrelated JSON file is reported as no recording
    // rather than as a wrong version. Unlike in a frame line, extra header fields are ignored.
    if (!h.is_object() || !h.contains("format") || h["format"] != InputRecording::kFormat)
        throw BadLine{"not an input recording (the first line has no \"format\": \"" +
                      std::string(InputRecording::kFormat) + "\")"};
    if (!h.contains("version")) throw BadLine{"the header has no version"};
    const json& version = h["version"];
    if (!version.is_number_integer() || version.get<long long>() != InputRecording::kVersion)
        throw BadLine{"version " + version.dump() + " is not the one this build reads (" +
                      std::to_string(InputRecording::kVersion) + ")"};
    if (!h.contains("seed") || !h["seed"].is_number_unsigned())
        throw BadLine{"the header's seed is not a whole number >= 0"};
    out.seed = h["seed"].get<std::uint64_t>();
    // A missing screen yields a null value, which fails the array test and gets the same message
    // as a malformed one. The reference keeps the returned temporary alive to the end of the
    // function.
    const json& screen = h.value("screen", json());
    if (!screen.is_array() || screen.size() != 2) throw BadLine{"the header's screen is not [width, height]"};
    out.screen = {Whole(screen[0], "the screen width", 1, kMaxScreen),
                  Whole(screen[1], "the screen height", 1, kMaxScreen)};
    // The scene is optional because FormatRecordingHeader leaves it out when empty; out.scene then
    // stays empty.
    if (auto scene = h.find("scene"); scene != h.end()) {
        if (!scene->is_string()) throw BadLine{"the header's scene is not a name"};
        out.scene = scene->get<std::string>();
    }
}

RecordedFrame ParseFrame(const json& f) {
    RecordedFrame frame;
    if (!f.contains("dt")) throw BadLine{"a frame line has no \"dt\""};
    const float dt = Finite(f["dt"], "dt");
    // Tested on the float, so a positive number too small for one has become 0 and is refused,
    // while exactly 1 passes.
    if (!(dt > 0 && dt <= 1)) throw BadLine{"dt " + Num(dt) + " is not in (0, 1] seconds"};
    frame.delta = dt;
    if (auto it = f.find("in"); it != f.end()) {
        if (!it->is_array()) throw BadLine{"\"in\" is not a list of events"};
        for (const json& e : *it) frame.events.push_back(ParseEvent(e));
    }
    if (auto it = f.find("notes"); it != f.end()) {
        if (!it->is_array()) throw BadLine{"\"notes\" is not a list of texts"};
        for (const json& n : *it) {
            if (!n.is_string()) throw BadLine{"a note is not a text"};
            frame.notes.push_back(n.get<std::string>());
        }
    }
    // A misspelt field such as "note" fails here instead of silently dropping part of the frame.
    for (const auto& [key, value] : f.items())
        if (key != "dt" && key != "in" && key != "notes") throw BadLine{"unknown field " + Quoted(key)};
    return frame;
}

}  // namespace

std::string FormatRecordingHeader(std::uint64_t seed, glm::ivec2 screen, const std::string& scene) {
    return "{\"format\":" + Quoted(InputRecording::kFormat) +
           ",\"version\":" + std::to_string(InputRecording::kVersion) + ",\"seed\":" + std::to_string(seed) +
           ",\"screen\":[" + std::to_string(screen.x) + "," + std::to_string(screen.y) + "]" +
           (scene.empty() ? "" : ",\"scene\":" + Quoted(scene)) + "}";
}

// Empty lists are left out, and ParseFrame reads a missing list as empty. A delta of 0.5 with
// finger 2 released gives {"dt":0.5,"in":[["up",2]]}.
std::string FormatRecordedFrame(const RecordedFrame& frame) {
    std::string out = "{\"dt\":" + Num(frame.delta);
    if (!frame.events.empty()) {
        out += ",\"in\":[";
        for (std::size_t i = 0; i < frame.events.size(); ++i) out += (i ? "," : "") + EventText(frame.events[i]);
        out += "]";
    }
    if (!frame.notes.empty()) {
        out += ",\"notes\":[";
        for (std::size_t i = 0; i < frame.notes.size(); ++i) out += (i ? "," : "") + Quoted(frame.notes[i]);
        out += "]";
    }
    return out + "}";
}

std::string FormatRecordingEnd(std::size_t frames) { return "{\"end\":" + std::to_string(frames) + "}"; }

std::optional<InputRecording> ParseInputRecording(std::istream& in, std::string_view name, std::string& error) {
    InputRecording out;
    std::string line;
    std::size_t number = 0;
    bool ended = false;
    try {
        while (std::getline(in, line)) {
            ++number;
            if (line.size() > kMaxLineBytes) throw BadLine{"longer than 1 MiB"};
            if (ended) throw BadLine{"text after the end line"};
            // getline meets the end of the stream inside a line only when the newline is missing.
            // Put ends each line with one, so such a line was not written to its end, even if it
            // happens to be valid JSON.
            if (in.eof()) throw BadLine{"cut off (no newline at its end): the file is truncated"};
            if (line.empty()) throw BadLine{"empty line"};
            const json value = ParseJson(line);
            if (number == 1) {
                ParseHeader(value, out);
                continue;
            }
            if (!value.is_object()) throw BadLine{"not a JSON object"};
            if (auto end = value.find("end"); end != value.end()) {
                // A count that is not an integer becomes -1, which no number of frames can equal,
                // so it takes the same error path.
                const long long count = end->is_number_integer() ? end->get<long long>() : -1;
                if (count != static_cast<long long>(out.frames.size()))
                    throw BadLine{"the end line counts " + end->dump() + " frames, but " +
                                  std::to_string(out.frames.size()) + " came before it"};
                ended = true;
                continue;
            }
            out.frames.push_back(ParseFrame(value));
        }
        if (in.bad()) throw BadLine{"could not be read"};
        if (number == 0) throw BadLine{"the file is empty"};
        if (!ended) {
            ++number;
            throw BadLine{"missing: the file is truncated (no end line)"};
        }
    } catch (const BadLine& bad) {
        error = std::string(name) + ":" + std::to_string(std::max<std::size_t>(number, 1)) + ": " + bad.what;
        return std::nullopt;
    }
    return out;
}

std::optional<InputRecording> ReadInputRecording(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be opened: " + std::strerror(errno);
        return std::nullopt;
    }
    return ParseInputRecording(in, path.string(), error);
}

// A writer dropped while open still gets its end line, but the reason for a failure is lost; call
// Close to learn it.
InputRecordingWriter::~InputRecordingWriter() {
    std::string ignored;
    Close(ignored);
}

bool InputRecordingWriter::Open(const std::filesystem::path& path, std::uint64_t seed, glm::ivec2 screen,
                                const std::string& scene, std::string& error) {
    // Finishes a recording still open in this writer before its state is reset; a failure of that
    // one is not reported.
    std::string ignored;
    Close(ignored);
    path_ = path;
    frames_ = 0;
    error_ = 0;
    failed_ = false;
    errno = 0;
    file_ = std::fopen(path.string().c_str(), "wb");
    if (!file_) {
        error = path.string() + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    // A failed header write does not change the result here; it is held in failed_ until Close.
    Put(FormatRecordingHeader(seed, screen, scene));
    return true;
}

void InputRecordingWriter::Put(const std::string& line) {
    // After the first failure nothing more is written, so error_ keeps the first cause and no line
    // follows a broken one.
    if (!file_ || failed_) return;
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF) {
        error_ = errno;
        failed_ = true;
    }
}

void InputRecordingWriter::Write(const RecordedFrame& frame) {
    if (!file_) return;
    Put(FormatRecordedFrame(frame));
    // Counts the frame even if Put failed; the end line is then not written either, and Close
    // returns false.
    ++frames_;
}

bool InputRecordingWriter::Close(std::string& error) {
    if (!file_) return true;
    Put(FormatRecordingEnd(frames_));
    errno = 0;
    // fclose flushes buffered data, so a full disk may show up only here. An earlier failure keeps
    // its own errno.
    if (std::fclose(file_) != 0 && !failed_) {
        error_ = errno;
        failed_ = true;
    }
    // Makes a second Close, including the destructor's, do nothing and return true.
    file_ = nullptr;
    if (!failed_) return true;
    error =
        path_.string() + ": the recording could not be written: " + (error_ ? std::strerror(error_) : "write error");
    return false;
}

}  // namespace engine
