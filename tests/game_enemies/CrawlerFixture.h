#pragma once
// A crawling monster wired as the chase core's tests wire theirs, on the same
// floor and player, with speeds far enough apart to tell the rules apart.

#include <functional>
#include <string>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/CrawlingMonsterBehavior.h"

#include "MonsterFixture.h"

namespace crawler_test {

using engine::Vector3;
using game::CrawlingMonsterBehavior;
using States = CrawlingMonsterBehavior::States;

class CrawlerTest : public monster_test::MonsterTest {
protected:
    static constexpr float kCatchUp = 6, kWalk = 3, kSlow = 1.5f, kClose = 0.5f;
    const game::FlashLight::LightProfile closeLight{0.3f, 0.4f};

    /// The crawler: every reference wired, a kinematic body so it enters volumes;
    /// setup changes fields before it wakes.
    CrawlingMonsterBehavior& MakeCrawler(Vector3 at, const std::function<void(CrawlingMonsterBehavior&)>& setup = {},
                                         const std::string& name = "Crawler") {
        engine::BuildScope scope;
        ChaserParts parts;
        parts.pathRefresh = 0.1f;
        parts.walkSpeed = kWalk;
        // A kinematic body, so it enters volumes.
        parts.extraComponents = [](engine::SceneObject& obj) {
            auto* body = obj.AddComponent<engine::Rigidbody>();
            body->isKinematic(true);
            body->useGravity(false);
            obj.AddComponent<engine::CapsuleCollider>()->center({0, 1, 0});
        };
        auto& m = MakeChaser<CrawlingMonsterBehavior>(at, name, parts);
        m.killDist = 1;
        m.maxDistance = 10;
        m.catchUpSpeed = kCatchUp;
        m.slowingDistance = 5;
        m.slowMinDistance = 2;
        m.slowSpeed = kSlow;
        m.closeQuaterSpeed = kClose;
        m.slowChaseTime = game::Timer(0.25f);
        m.closeQuarterLighting = closeLight;
        if (setup) setup(m);
        return m;
    }

    /// The player's death has begun: its death music is on.
    bool Killed() const { return lifeMusic->musicClip == killMusic; }
};

}  // namespace crawler_test
