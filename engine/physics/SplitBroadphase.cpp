#include "engine/physics/SplitBroadphase.h"

#include <initializer_list>
#include <utility>

namespace engine {

namespace {

// Offers each leaf the walk meets to the pair cache with the proxy being placed
// (the cache's filter decides), the lower id first, as Bullet's own walk does.
struct PairWalk : btDbvt::ICollide {
    btOverlappingPairCache* pairs = nullptr;
    btDbvtBroadphase* counter = nullptr;  // the half whose proxy moved: its clean-up sizes itself by new pairs
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        if (a == b) return;
        auto* pa = static_cast<btDbvtProxy*>(a->data);
        auto* pb = static_cast<btDbvtProxy*>(b->data);
        if (pa->m_uniqueId > pb->m_uniqueId) std::swap(pa, pb);
        pairs->addOverlappingPair(pa, pb);
        ++counter->m_newpairs;
    }
};

}  // namespace

SplitBroadphase::SplitBroadphase() {
    movers_.m_deferedcollide = true;
    passive_.m_deferedcollide = true;
}

btDbvtBroadphase& SplitBroadphase::HalfOf(btBroadphaseProxy* proxy) const {
    // An id's lowest bit names the half (see createProxy).
    return const_cast<btDbvtBroadphase&>((proxy->m_uniqueId & 1) != 0 ? passive_ : movers_);
}

btBroadphaseProxy* SplitBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher) {
    btDbvtBroadphase& half = collisionFilterMask != 0 ? movers_ : passive_;
    auto* proxy = static_cast<btDbvtProxy*>(
        half.createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher));
    // Numbered in creation order across both halves, so pairs keep the order one broadphase gives them; the lowest
    // bit tells the halves apart.
    proxy->m_uniqueId = 2 * ++lastId_ + (&half == &passive_ ? 1 : 0);
    FindPairs(*proxy);
    return proxy;
}

void SplitBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    HalfOf(proxy).destroyProxy(proxy, dispatcher);
}

void SplitBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    auto* p = static_cast<btDbvtProxy*>(proxy);
    // The half re-files the proxy when it leaves its stretched box or wakes from the resting tree; only then can
    // it meet a new partner (the same test Bullet makes before its own search).
    const bool resting = p->stage == btDbvtBroadphase::STAGECOUNT;
    const btDbvtVolume before = p->leaf->volume;
    HalfOf(proxy).setAabb(proxy, aabbMin, aabbMax, dispatcher);
    if (resting || NotEqual(before, p->leaf->volume)) FindPairs(*p);
}

void SplitBroadphase::FindPairs(btDbvtProxy& proxy) {
    PairWalk walk;
    walk.pairs = &pairs_;
    walk.counter = &HalfOf(&proxy);
    const bool moves = walk.counter == &movers_;
    // Resting trees first, as Bullet walks them; a passive proxy only meets the movers.
    for (btDbvt* tree : {&passive_.m_sets[1], &movers_.m_sets[1], &passive_.m_sets[0], &movers_.m_sets[0]}) {
        const bool passiveTree = tree == &passive_.m_sets[0] || tree == &passive_.m_sets[1];
        if (passiveTree && !moves) continue;
        tree->collideTTpersistentStack(tree->m_root, proxy.leaf, walk);
    }
}

void SplitBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    HalfOf(proxy).getAabb(proxy, aabbMin, aabbMax);
}

void SplitBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
    movers_.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    passive_.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void SplitBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    movers_.aabbTest(aabbMin, aabbMax, callback);
    passive_.aabbTest(aabbMin, aabbMax, callback);
}

void SplitBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // Each half's own step keeps its trees tidy, files resting proxies away and drops pairs whose boxes parted;
    // with the search not deferred it walks no tree against another (that search happened as proxies moved).
    for (btDbvtBroadphase* half : {&movers_, &passive_}) {
        half->m_deferedcollide = false;
        half->calculateOverlappingPairs(dispatcher);
        half->m_deferedcollide = true;
    }
}

void SplitBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    bool any = false;
    btDbvtVolume bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    for (const btDbvt* tree : {&movers_.m_sets[0], &movers_.m_sets[1], &passive_.m_sets[0], &passive_.m_sets[1]}) {
        if (tree->empty()) continue;
        if (any) {
            btDbvtVolume merged;
            Merge(bounds, tree->m_root->volume, merged);
            bounds = merged;
        } else {
            bounds = tree->m_root->volume;
        }
        any = true;
    }
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
}

void SplitBroadphase::resetPool(btDispatcher* dispatcher) {
    movers_.resetPool(dispatcher);
    passive_.resetPool(dispatcher);
    if (moverCount() + passiveCount() == 0) lastId_ = 0;
}

void SplitBroadphase::setVelocityPrediction(btScalar prediction) {
    movers_.setVelocityPrediction(prediction);
    passive_.setVelocityPrediction(prediction);
}

int SplitBroadphase::moverCount() const { return movers_.m_sets[0].m_leaves + movers_.m_sets[1].m_leaves; }
int SplitBroadphase::passiveCount() const { return passive_.m_sets[0].m_leaves + passive_.m_sets[1].m_leaves; }

}  // namespace engine
