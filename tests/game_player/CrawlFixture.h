#pragma once
// Scene pieces the crawl tests share: the player scene of the player tests,
// trigger volumes, a plain walker, and the interface root with its crawl pieces.

#include <functional>
#include <string>

#include "game/core/GameUIManager.h"
#include "game/input/Joystick.h"

#include "PlayerFixture.h"

namespace crawl_test {

using engine::Vector2;
using engine::Vector3;
using MoveState = game::PlayerMovement::MoveState;

class CrawlTest : public player_test::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        MakePlainPanel();  // else the player makes a bare panel that logs its missing button
    }

    /// A trigger box of the given size at position, carrying T set up by setup before it wakes.
    template <typename T>
    T& Volume(const std::string& name, Vector3 position, Vector3 size, const std::function<void(T&)>& setup = {}) {
        engine::BuildScope scope;
        auto& obj = Make(name);
        obj.transform().position(position);
        auto* box = obj.AddComponent<engine::BoxCollider>();
        box->size(size);
        box->isTrigger(true);
        T* t = obj.AddComponent<T>();
        if (setup) setup(*t);
        return *t;
    }

    /// A capsule with no player on it, standing at feet.
    engine::CharacterController& Walker(const std::string& name, Vector3 feet) {
        auto& obj = Make(name);
        obj.transform().position(feet);
        auto* cc = obj.AddComponent<engine::CharacterController>();
        cc->center({0, 1, 0});
        return *cc;
    }

    /// A grounded player on level ground at x, z.
    game::PlayerMovement& Standing(Vector3 at = {0, 1.2f, 0},
                                   const std::function<void(game::PlayerMovement&)>& setup = {}) {
        Floor();
        game::PlayerMovement& pm = MakePlayer(at, setup);
        Settle(pm);
        return pm;
    }

    /// The interface root.
    engine::SceneObject& UIRoot() {
        engine::BuildScope scope;
        auto& root = Make("UI");
        root.AddComponent<game::GameUIManager>();
        return root;
    }
};

}  // namespace crawl_test
