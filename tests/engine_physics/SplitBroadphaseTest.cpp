/*
 * Tests a Bullet broadphase that keeps moving proxies apart from passive ones, so that two passive
 * proxies are never even offered as a pair. The fixture places unit boxes along the x axis, and a
 * filter callback logs each offered pair before accepting or refusing it. Tests then compare the
 * pair cache, the log and the answers to box and ray queries with what the x positions imply.
 * Proxies belong to the broadphase and must be destroyed through it, with the dispatcher, while
 * both still exist.
 */
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/SplitBroadphase.h"

using engine::SplitBroadphase;

namespace {

// Records every pair the broadphase offers and accepts it when either side has a mask (as the world's filter does).
struct Offers : btOverlapFilterCallback {
    // Mutable because the callback that fills it is const in Bullet's interface.
    mutable std::vector<std::pair<int, int>> offered;  // client tags, lower first
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const int ta = Tag(a), tb = Tag(b);
        offered.emplace_back(std::min(ta, tb), std::max(ta, tb));
        // One side with a mask is enough. Passive proxies have mask 0, so requiring both sides
        // would refuse every pair of a mover and a wall.
        return a->m_collisionFilterMask != 0 || b->m_collisionFilterMask != 0;
    }
    static int Tag(const btBroadphaseProxy* p) {
        // The client pointer carries the tag itself as an integer and is never dereferenced.
        return static_cast<int>(reinterpret_cast<std::intptr_t>(p->m_clientObject));
    }
};

class SplitBroadphaseTest : public ::testing::Test {
protected:
    SplitBroadphaseTest() { broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&offers); }
    ~SplitBroadphaseTest() override {
        // The destructor's body runs before the members go, so the broadphase and dispatcher are
        // still alive here.
        for (auto* p : proxies) broadphase.destroyProxy(p, &dispatcher);
    }

    // A unit box at x; tag names it in the offers. Moving proxies carry a mask.
    btBroadphaseProxy* Add(int tag, float x, bool moves) {
        // The y and z ranges are the same for every box, so x alone decides overlap: boxes at 0
        // and 0.5 overlap, boxes at 0 and 10 do not.
        auto* p = broadphase.createProxy(btVector3(x - 0.5f, 0, -0.5f), btVector3(x + 0.5f, 1, 0.5f),
                                         BOX_SHAPE_PROXYTYPE, reinterpret_cast<void*>(static_cast<std::intptr_t>(tag)),
                                         1, moves ? -1 : 0, &dispatcher);
        proxies.push_back(p);
        return p;
    }
    void Move(btBroadphaseProxy* p, float x) {
        broadphase.setAabb(p, btVector3(x - 0.5f, 0, -0.5f), btVector3(x + 0.5f, 1, 0.5f), &dispatcher);
    }
    std::set<std::pair<int, int>> Pairs() {
        // Lower tag first, and in a set, so the order in which the cache stores pairs or their two
        // sides does not matter.
        std::set<std::pair<int, int>> out;
        auto& array = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < array.size(); ++i) {
            const int a = Offers::Tag(array[i].m_pProxy0), b = Offers::Tag(array[i].m_pProxy1);
            out.emplace(std::min(a, b), std::max(a, b));
        }
        return out;
    }

    // The order of these members matters: the dispatcher is built from the config, and members are
    // destroyed in reverse, so the config outlives it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    SplitBroadphase broadphase;
    Offers offers;
    std::vector<btBroadphaseProxy*> proxies;
};

TEST_F(SplitBroadphaseTest, PassiveProxiesMeetOnlyMoversAndEveryPairWithAMoverIsFound) {
    Add(1, 0, false);                  // a wall
    auto* walker = Add(2, 10, false);  // a kinematic body, far off
    Add(3, 10.5f, false);              // another beside it: never offered
    auto* ball = Add(4, 0.5f, true);   // a dynamic body made inside the wall
    auto* other = Add(5, 20, true);
    EXPECT_EQ(broadphase.moverCount(), 2);
    EXPECT_EQ(broadphase.passiveCount(), 3);
    // The boxes at 10 and 10.5 overlap too, but both are passive. The pair of ball and wall is
    // there from creation, before any call to calculateOverlappingPairs.
    EXPECT_EQ(Pairs(), (std::set<std::pair<int, int>>{{1, 4}}));

    // The kinematic body walks into the resting dynamic body; the dynamic body into another one.
    for (int i = 0; i < 4; ++i) broadphase.calculateOverlappingPairs(&dispatcher);  // both come to rest
    Move(walker, 20.5f);
    Move(ball, 19.5f);
    broadphase.calculateOverlappingPairs(&dispatcher);
    const auto pairs = Pairs();
    EXPECT_TRUE(pairs.count({2, 5})) << "kinematic into a resting dynamic body";
    EXPECT_TRUE(pairs.count({4, 5})) << "dynamic into dynamic";
    // The ball now covers x from 19 to 20 and the walker 20 to 21. They only touch, and that
    // counts as a pair.
    EXPECT_TRUE(pairs.count({2, 4}));
    EXPECT_FALSE(pairs.count({1, 4})) << "parted pairs are dropped";
    // Tags 4 and 5 are the movers. The log is never cleared, so this covers the offers made at
    // creation as well as those from the moves.
    for (const auto& [a, b] : offers.offered)
        EXPECT_TRUE(a >= 4 || b >= 4) << "two passive proxies were offered: " << a << ", " << b;

    // Leaving takes a proxy's pairs with it.
    broadphase.destroyProxy(other, &dispatcher);
    // Without this the fixture's destructor would destroy the same proxy a second time.
    proxies.erase(std::find(proxies.begin(), proxies.end(), other));
    EXPECT_FALSE(Pairs().count({4, 5}));
    EXPECT_FALSE(Pairs().count({2, 5}));
}

TEST_F(SplitBroadphaseTest, QueriesAndBoundsSeeBothHalves) {
    Add(1, -5, false);
    Add(2, 5, true);
    btVector3 mn, mx;
    broadphase.getBroadphaseAabb(mn, mx);
    // The boxes end at -5.5 and 5.5. The bounds may be wider than that but not narrower.
    EXPECT_LE(mn.x(), -5.5f);
    EXPECT_GE(mx.x(), 5.5f);

    struct Seen : btBroadphaseAabbCallback {
        std::set<int> tags;
        bool process(const btBroadphaseProxy* p) override {
            tags.insert(Offers::Tag(p));
            return true;
        }
    } seen;
    broadphase.aabbTest(btVector3(-10, -1, -1), btVector3(10, 2, 1), seen);
    EXPECT_EQ(seen.tags, (std::set<int>{1, 2}));

    struct Ray : btBroadphaseRayCallback {
        std::set<int> tags;
        bool process(const btBroadphaseProxy* p) override {
            tags.insert(Offers::Tag(p));
            return true;
        }
    } ray;
    const btVector3 from(-10, 0.5f, 0), to(10, 0.5f, 0);
    const btVector3 dir = (to - from).normalized();
    // The ray runs along x only, so the inverses for y and z would divide by zero; a huge number
    // takes their place. The signs are 0 because no component is negative, and the largest lambda
    // is the ray's length, 20.
    ray.m_rayDirectionInverse = btVector3(1 / dir.x(), 1e30f, 1e30f);
    ray.m_signs[0] = 0, ray.m_signs[1] = 0, ray.m_signs[2] = 0;
    ray.m_lambda_max = (to - from).dot(dir);
    broadphase.rayTest(from, to, ray);
    EXPECT_EQ(ray.tags, (std::set<int>{1, 2}));

    SplitBroadphase empty;
    empty.getBroadphaseAabb(mn, mx);
    // Both vectors still hold the bounds from the query above, so an empty broadphase has to write
    // zeros and not leave its outputs alone.
    EXPECT_EQ(mn, btVector3(0, 0, 0));
    EXPECT_EQ(mx, btVector3(0, 0, 0));
}

}  // namespace
