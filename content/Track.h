#pragma once
// The built-in playthrough as data: per scene, a list of timed steps of a
// player's input (taps on named on-screen controls, the stick, look drags,
// slider drags) and of what the player waits for before the next step.

#include <string>
#include <vector>

namespace content {

struct Step {
    enum class Kind {
        Wait,   ///< value: real seconds.
        Until,  ///< what: a condition (see below); value: real seconds before the run gives up on it.
        Tap,    ///< what: the control tapped; value: seconds it is held (0: a short tap).
        Stick,  ///< value: how far the stick is pushed forward, 0 to 1 (0 lets go).
        Look,   ///< value: pixels dragged right on the look pad and back again.
        Slide,  ///< what: a slider; value: the fraction of its track pressed, 0 to 1.
        Pulls,  ///< value: seconds between pulls while crawling (0 stops pulling).
    };
    Kind kind;
    std::string what;
    float value = 0;
};

/// The steps played in one scene.
struct Section {
    std::string scene;
    std::vector<Step> steps;
};

/// Conditions an Until step can wait for:
///   "loaded S"       scene S is loaded and the level manager (if any) has settled
///   "visible N"      the interface element N is shown on screen, not covered (a press would reach it)
///   "prompt T"       the interaction prompt has typed out the text T
///   "z > V" / "z < V", "y < V"   the player's position
///   "crawling", "walking"        the player's movement state
///   "ended"          never true: the section runs until its time is up
/// The playthrough of the whole game, from the framework's canvas to the end screen.
const std::vector<Section>& Playthrough();

}  // namespace content
