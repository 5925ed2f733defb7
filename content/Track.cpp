#include "content/Track.h"

#include "content/Scenes.h"

namespace content {

namespace {

using K = Step::Kind;

Step Wait(float seconds) { return {K::Wait, "", seconds}; }
Step Until(std::string condition, float timeout = 60) { return {K::Until, std::move(condition), timeout}; }
Step Tap(std::string control, float hold = 0) { return {K::Tap, std::move(control), hold}; }
Step Stick(float push) { return {K::Stick, "", push}; }
Step Look(float pixels) { return {K::Look, "", pixels}; }
Step Slide(std::string slider, float at) { return {K::Slide, std::move(slider), at}; }
Step Pulls(float every) { return {K::Pulls, "", every}; }

std::string Loaded(const char* scene) { return std::string("loaded ") + scene; }

}  // namespace

const std::vector<Section>& Playthrough() {
    static const std::vector<Section> track = {
        {kFrameworkScene, {Wait(0.5f), Tap("StartButton")}},
        {kTitleScene, {Until(Loaded(kTitleScene)), Until("visible PlayButton", 10), Wait(1.0f), Tap("PlayButton")}},
        {kLevels[0],
         {Until(Loaded(kLevels[0])), Wait(0.4f), Stick(1), Look(120),
          // The flashlight on its pedestal: read what it says, then take it.
          Until("visible Exit", 10), Wait(2.5f), Tap("Exit"),
          // The cellar door: look at it and use it.
          Until("prompt Open the cellar door", 10), Tap("Button_E"),
          // Down the slope and through the crawl passage, pulling along.
          Until("crawling", 20), Pulls(1.5f), Until("walking", 30), Pulls(0),
          // The dark room: the light off and on again.
          Until("z > 47", 10), Tap("Button_F"), Wait(0.6f), Tap("Button_F"), Until(Loaded(kLevels[1]), 30)}},
        {kLevels[1],
         {Until(Loaded(kLevels[1])), Stick(1), Wait(0.3f),
          // The pause menu: look sensitivity up, then back to the game.
          Tap("Button_Pause"), Wait(0.5f), Tap("Settings"), Wait(0.3f), Slide("Sensitivity", 0.8f), Wait(0.3f),
          Tap("Back"), Wait(0.3f), Tap("Resume"), Wait(0.3f),
          // Into the ward; standing still there is fatal.
          Until("z > 67.5", 15), Stick(0), Until(Loaded(kDeathScene), 40), Wait(1.5f), Tap("Relive"),
          // Again, running straight for the far door.
          Until(Loaded(kLevels[1]), 10), Wait(0.3f), Stick(1), Until(Loaded(kLevels[2]), 40)}},
        {kLevels[2],
         {Until(Loaded(kLevels[2])), Stick(1), Until("crawling", 10), Pulls(1.4f), Until("walking", 60), Pulls(0),
          Until(Loaded(kLevels[3]), 30)}},
        {kLevels[3], {Until(Loaded(kLevels[3])), Stick(1), Until(Loaded(kEndScene), 40), Stick(0), Wait(3)}},
    };
    return track;
}

}  // namespace content
