#pragma once
// Scene pieces the life tests share: the shared fear value, a heart with its
// looping sound, and a user-interface root holding a full-screen fader.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UI.h"
#include "game/core/GameUIManager.h"
#include "game/core/ObjectFloat.h"
#include "game/flow/LoadFader.h"
#include "game/player/HeartBeatBehavior.h"

#include "GameTest.h"

namespace life_test {

class LifeTest : public testing_support::GameTest {
protected:
    std::shared_ptr<game::ObjectFloat> scare = std::make_shared<game::ObjectFloat>(0.0f);

    /// A heart with a looping sound: volume 0.2 to 1, pitch 1 to 2, a kill fade of one second.
    game::HeartBeatBehavior& MakeHeart(const std::string& name = "Heart") {
        engine::BuildScope scope;
        auto& obj = Make(name);
        auto* source = obj.AddComponent<engine::AudioSource>();
        source->clip(Clip("heartbeat"));
        source->loop(true);
        auto* heart = obj.AddComponent<game::HeartBeatBehavior>();
        heart->heartBeat = source;
        heart->minVolume = 0.2f;
        heart->maxVolume = 1;
        heart->minPanicFreq = 1;
        heart->maxPanicFreq = 2;
        heart->killDur = 1;
        return *heart;
    }

    /// The user-interface root with a fader (fades of one second) on an inactive child.
    game::LoadFader& MakeUIWithFader() {
        engine::BuildScope scope;
        auto& root = engine::CreateUIObject("GameUI");
        root.AddComponent<game::GameUIManager>();
        auto& child = engine::CreateUIObject("Fader", &root.transform());
        auto* image = child.AddComponent<engine::Image>();
        image->color(engine::Color(0, 0, 0, 0));
        auto* fader = child.AddComponent<game::LoadFader>();
        fader->loadImage = image;
        fader->fadeDuration = 1;
        child.SetActive(false);
        return *fader;
    }
};

}  // namespace life_test
