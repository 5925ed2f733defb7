/*
 * Records where frame time goes and turns it into report rows. BeginFrame starts the clock,
 * EndPhase charges the time since the last reading to a phase, and EndFrame stores the frame;
 * ProfileZone's destructor feeds finer timings through AddZone. Entry i of a zone's frameMs
 * belongs to frames_[i], and AddZone and EndFrame pad with zeros to keep the two in step. The rows
 * are computed afresh from the stored frames on each request.
 */
#include "engine/core/Profile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Looked up by the value of ProfilePhase, so the order must match the enum; a name left out at the
// end would compile and show as blank.
constexpr std::array<std::string_view, kProfilePhaseCount> kPhaseNames = {
    "input",      "fixed step", "update", "routines",    "tweens", "scenes",
    "navigation", "animation",  "audio",  "late update", "render", "end of frame",
};

float MsSince(ProfileSink::Clock::time_point from, ProfileSink::Clock::time_point to) {
    return std::chrono::duration<float, std::milli>(to - from).count();
}

// Works on its own copy because nth_element reorders the values. An even count gives the upper of
// the two middle values: 1, 2, 3, 4 gives 3.
double Median(std::vector<float> values) {
    if (values.empty()) return 0;
    const std::size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    return values[mid];
}
}  // namespace

std::string_view ProfilePhaseName(ProfilePhase phase) { return kPhaseNames[static_cast<std::size_t>(phase)]; }

void ProfileSink::BeginFrame() {
    if (!enabled_) return;
    inFrame_ = true;
    current_ = Frame{};
    frameStart_ = phaseStart_ = Clock::now();
}

void ProfileSink::EndPhase(ProfilePhase phase) {
    if (!enabled_ || !inFrame_) return;
    const auto now = Clock::now();
    // Adds instead of assigning, so a phase closed twice in a frame keeps both stretches. The same
    // clock reading ends this phase and starts the next, which leaves no gap between them.
    current_.phaseMs[static_cast<std::size_t>(phase)] += MsSince(phaseStart_, now);
    phaseStart_ = now;
}

void ProfileSink::EndFrame() {
    if (!enabled_ || !inFrame_) return;
    inFrame_ = false;
    // The frame is the sum of its phases, so the shares add up whatever ran between them.
    current_.frameMs = 0;
    for (float ms : current_.phaseMs) current_.frameMs += ms;
    frames_.push_back(current_);
    // Gives zones that did not run in this frame a 0 for it.
    for (auto& zone : zones_) zone.frameMs.resize(frames_.size(), 0.0f);
}

void ProfileSink::AddZone(const char* name, double seconds) {
    if (!enabled_) return;
    // Equal names can have different addresses in different source files, so the text is compared
    // when the pointers differ. Only the pointer is stored, so the name must outlive the zone's
    // record.
    auto it = std::find_if(zones_.begin(), zones_.end(),
                           [name](const Zone& z) { return z.name == name || std::strcmp(z.name, name) == 0; });
    if (it == zones_.end()) {
        zones_.push_back({name, std::vector<float>(frames_.size(), 0.0f), 0});
        // push_back may have moved the zones, so the iterator is taken again.
        it = zones_.end() - 1;
    }
    // A zone outside any frame (a query from a test's own code) counts toward the next frame.
    it->frameMs.resize(frames_.size() + 1, 0.0f);
    // After 3 finished frames the running one is entry 3, and further calls in that frame add to
    // the same entry.
    it->frameMs.back() += static_cast<float>(seconds * 1000.0);
    ++it->calls;
}

std::vector<ProfileSink::Row> ProfileSink::PhaseRows() const {
    std::vector<Row> rows;
    double total = 0;
    for (const Frame& f : frames_) total += f.frameMs;
    std::vector<float> values(frames_.size());
    for (int p = 0; p < kProfilePhaseCount; ++p) {
        double sum = 0;
        for (std::size_t i = 0; i < frames_.size(); ++i)
            sum += values[i] = frames_[i].phaseMs[static_cast<std::size_t>(p)];
        // Two frames of 10 ms with 2 and 3 ms in a phase give it a share of 25 percent; with no
        // time recorded the share is 0.
        Row row{std::string(kPhaseNames[static_cast<std::size_t>(p)]), total > 0 ? 100.0 * sum / total : 0,
                Median(values), values.empty() ? 0 : *std::max_element(values.begin(), values.end()), 0};
        rows.push_back(row);
    }
    for (std::size_t i = 0; i < frames_.size(); ++i) values[i] = static_cast<float>(frames_[i].frameMs);
    rows.push_back({"frame", total > 0 ? 100.0 : 0, Median(values),
                    values.empty() ? 0 : *std::max_element(values.begin(), values.end()), 0});
    return rows;
}

std::vector<ProfileSink::Row> ProfileSink::ZoneRows() const {
    double total = 0;
    for (const Frame& f : frames_) total += f.frameMs;
    std::vector<Row> rows;
    for (const Zone& z : zones_) {
        // Cuts off the entry of a frame that has not ended, since total does not include it
        // either; calls still counts it.
        std::vector<float> values(z.frameMs.begin(), z.frameMs.begin() + std::min(z.frameMs.size(), frames_.size()));
        double sum = 0;
        for (float v : values) sum += v;
        // Frames where the zone did not run count as 0, so a zone active in 3 of 10 frames has a
        // median of 0 and shows up only in the worst time.
        rows.push_back({z.name, total > 0 ? 100.0 * sum / total : 0, Median(values),
                        values.empty() ? 0 : *std::max_element(values.begin(), values.end()), z.calls});
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
    return rows;
}

std::string ProfileSink::Table() const {
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "profile: %d frames\n", frames());
    out += line;
    std::snprintf(line, sizeof line, "  %-14s %7s %11s %11s\n", "phase", "share", "median ms", "worst ms");
    out += line;
    for (const Row& r : PhaseRows()) {
        std::snprintf(line, sizeof line, "  %-14s %6.1f%% %11.3f %11.3f\n", r.name.c_str(), r.share, r.medianMs,
                      r.worstMs);
        out += line;
    }
    if (!CRAWLSPACE_PROFILE) {
        out += "  (zones inside the phases are compiled out; configure with -DCRAWLSPACE_PROFILE=ON to see them)\n";
        return out;
    }
    std::snprintf(line, sizeof line, "  %-22s %7s %11s %11s %9s\n", "zone", "share", "median ms", "worst ms", "calls");
    out += line;
    for (const Row& r : ZoneRows()) {
        std::snprintf(line, sizeof line, "  %-22s %6.1f%% %11.3f %11.3f %9lld\n", r.name.c_str(), r.share, r.medianMs,
                      r.worstMs, r.calls);
        out += line;
    }
    return out;
}

// Frames and zones must go together, as zone entries are matched to frames by index. A frame under
// way is dropped, and phases are ignored until the next BeginFrame.
void ProfileSink::Clear() {
    frames_.clear();
    zones_.clear();
    inFrame_ = false;
}

// The sink is chosen once, at construction, so a zone that began while profiling was off records
// nothing even if it is turned on before the scope ends.
ProfileZone::ProfileZone(const char* name) : name_(name), sink_(nullptr) {
    Runtime* rt = Runtime::Current();
    if (rt && rt->profiler().enabled()) {
        sink_ = &rt->profiler();
        start_ = ProfileSink::Clock::now();
    }
}

ProfileZone::~ProfileZone() {
    if (sink_) sink_->AddZone(name_, std::chrono::duration<double>(ProfileSink::Clock::now() - start_).count());
}

}  // namespace engine
