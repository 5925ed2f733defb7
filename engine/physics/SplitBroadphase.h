#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine {

/// Bullet's tree broadphase in two halves sharing one pair cache: proxies that
/// pair by themselves (a non-zero collision mask: dynamic bodies) in one, the
/// rest (static, kinematic, controllers: mask 0) in the other. Two proxies
/// without a mask never pair, so a passive proxy that moves is looked up only
/// against the movers: a crowd of kinematic bodies walking side by side costs
/// each its own tree update, not a walk over its neighbours. Both halves defer
/// their own pair search; it is done here, for every proxy that entered or
/// left its box, in creation order of ids as one broadphase would number them.
class SplitBroadphase final : public btBroadphaseInterface {
public:
    SplitBroadphase();
    ~SplitBroadphase() override = default;
    SplitBroadphase(const SplitBroadphase&) = delete;
    SplitBroadphase& operator=(const SplitBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;
    void printStats() override {}

    /// How far a moving box is stretched ahead, in half sizes of the box (both halves).
    void setVelocityPrediction(btScalar prediction);
    /// Number of proxies in each half, for tests and measurements.
    int moverCount() const;
    int passiveCount() const;

private:
    btDbvtBroadphase& HalfOf(btBroadphaseProxy* proxy) const;
    // Pairs a proxy whose box just changed with every proxy it may pair with.
    void FindPairs(btDbvtProxy& proxy);

    btHashedOverlappingPairCache pairs_;  // before the halves: they hold it
    btDbvtBroadphase movers_{&pairs_};
    btDbvtBroadphase passive_{&pairs_};
    int lastId_ = 0;
};

}  // namespace engine
