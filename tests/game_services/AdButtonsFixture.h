#pragma once
// Shared pieces of the ad-button and day-night tests: a recording host, the
// button lists registered as "btnManager", and the info lines of the log.

#include <memory>
#include <string>
#include <vector>

#include "engine/host/Host.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/services/ADList.h"

#include "GameTest.h"

namespace adbuttons_test {

using Args = std::vector<std::string>;

class AdButtonsTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        UseRecordingHost();
        lists = std::make_shared<game::ADList>();
        engine::Resources::Register("btnManager", lists);
    }

    engine::Button& MakeButton(const std::string& name, engine::Transform* parent = nullptr) {
        return *Make(name, parent).AddComponent<engine::Button>();
    }
    engine::Toggle& MakeToggle(const std::string& name) { return *Make(name).AddComponent<engine::Toggle>(); }

    /// What the host was asked for since the last call, then forgets it.
    Args TakeCalls() {
        Args out = host->methods();
        host->Clear();
        return out;
    }

    void List(game::ADType type, const std::string& name) { lists->List(type).Add(name); }

    std::shared_ptr<game::ADList> lists;
};

}  // namespace adbuttons_test
