#pragma once
// The demo's scripted player: it watches the game and presses the on-screen
// controls as real touches, as a person would. The built-in track file was
// recorded from it (`crawlspace --scripted --record content/tracks/Demo.jsonl`).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"

namespace content {

class ScriptedTrack {
public:
    /// note writes a line into the run's timeline (and its recording).
    ScriptedTrack(engine::Runtime& runtime, std::function<void(const std::string&)> note)
        : rt_(runtime), note_(std::move(note)) {}

    /// Injects this frame's input; returns false once the run is over.
    bool Step();

private:
    static constexpr int kStickFinger = 0, kLookFinger = 1, kButtonFinger = 2, kPullFinger = 3, kPlayFinger = 4;

    void Tap(int finger, const std::string& target, double hold);
    void Next();
    double Since() const;

    engine::Runtime& rt_;
    std::function<void(const std::string&)> note_;
    int phase_ = 0;
    double phaseStart_ = 0;
    int phaseFrame_ = 0;
    engine::Vector2 stickRest_{0}, lookStart_{0};
    bool flashlightPressed_ = false;
    int pulls_ = 0;
    double lastPull_ = -10;
    std::vector<std::pair<int, double>> releases_;
};

}  // namespace content
