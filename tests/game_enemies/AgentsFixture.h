#pragma once
// Walkers on the monster tests' floor: a walker with its agent, one-shot
// triggers that send it on, and a collider to hand to trigger hooks.

#include <functional>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "game/core/Counter.h"
#include "game/core/Iteration.h"
#include "game/enemies/AgentTrigger.h"
#include "game/enemies/AgentWalkBehavior.h"
#include "game/enemies/EnemyActivationTrigger.h"

#include "MonsterFixture.h"

namespace agents_test {

using engine::Vector3;

class AgentsTest : public monster_test::MonsterTest {
protected:
    /// A walker at `at` with its agent wired and walkSpeed 4; setup changes fields before it wakes.
    game::AgentWalkBehavior& MakeWalker(Vector3 at, const std::function<void(game::AgentWalkBehavior&)>& setup = {}) {
        engine::BuildScope scope;
        auto& obj = Make("Walker");
        obj.transform().position(at);
        auto& w = *obj.AddComponent<game::AgentWalkBehavior>();
        w.agent = obj.AddComponent<engine::NavMeshAgent>();
        w.walkSpeed = 4;
        if (setup) setup(w);
        return w;
    }

    /// A trigger that sends walker to a marker at `to`; it ignores the level counter unless given a step.
    game::AgentTrigger& MakeAgentTrigger(game::AgentWalkBehavior* walker, Vector3 to, const std::string& name,
                                         game::Iteration* step = nullptr) {
        engine::BuildScope scope;
        auto& marker = Make(name + "Point");
        marker.transform().position(to);
        auto& obj = Make(name);
        auto& t = *obj.AddComponent<game::AgentTrigger>();
        t.agent = walker;
        t.agentWaypoint = &marker.transform();
        t.iteration = step;
        t.OnIteration = step != nullptr;
        return t;
    }

    /// Info lines that are exactly text (the walker's "True" / "False").
    int InfoLines(const std::string& text) const {
        int n = 0;
        for (const auto& line : log().lines())
            if (line.type == engine::LogType::Info && line.text == text) ++n;
        return n;
    }

    static float FlatDistance(Vector3 a, Vector3 b) {
        return engine::Distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z));
    }
};

}  // namespace agents_test
