/*
 * Tests a pooler that builds copies of a prefab on demand and takes them back when they are
 * switched off. GetObject either moves a waiting copy from inactivePool to activePool or builds a
 * fresh one, and the copy's OnDisabled event drives the way back. The fixture's prefab counts its
 * builds in built, which is how a test tells a reused copy from a new one. The tests read both
 * lists directly, so they also pin down the order of entries and the absence of stale ones.
 */
#include <memory>
#include <string>

#include "game/core/ObjectPooler.h"
#include "game/core/Poolable.h"

#include "EngineTest.h"

using namespace engine;
using namespace game;

namespace {

class Pooled : public Poolable<Pooled> {
    ENGINE_TYPE(Pooled)
};

class Pool : public ObjectPooler<Pooled> {
    ENGINE_TYPE(Pool)
};

class ObjectPoolerTest : public testing_support::EngineTest {
protected:
    int built = 0;
    bool templateActive = true;
    // The lambda runs when a copy is made, not here, and reads templateActive at that moment. A
    // test must therefore set the flag before the GetObject call it is meant to affect.
    std::shared_ptr<Prefab> prefab = std::make_shared<Prefab>("Sound", [this](SceneObject& root) {
        ++built;
        root.AddComponent<Pooled>();
        if (!templateActive) root.SetActive(false);
    });
    Pool& MakePool() {
        return MakeWith<Pool>("pool", [this](Pool& p) { p.ObjectPrefab = prefab; });
    }
};

TEST_F(ObjectPoolerTest, SwitchedOffCopyIsHandedOutAgainWithoutANewOne) {
    Pool& pool = MakePool();
    Pooled* a = pool.GetObject();
    // An assertion that stops the test, because the lines below dereference the pointer.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(a->gameObject().name(), "Sound(Clone)");
    ASSERT_EQ(pool.activePool.size(), 1u);

    // Nothing calls ReturnObject here: switching the object off is enough to move the copy between
    // the lists.
    a->gameObject().SetActive(false);
    EXPECT_TRUE(pool.activePool.empty());
    ASSERT_EQ(pool.inactivePool.size(), 1u);

    Pooled* again = pool.GetObject();
    EXPECT_EQ(again, a);
    // A reused copy was switched off when it came back, so GetObject has to switch it on again.
    EXPECT_TRUE(again->gameObject().activeSelf());
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(pool.inactivePool.empty());
    EXPECT_EQ(pool.activePool.size(), 1u);
}

TEST_F(ObjectPoolerTest, LastReturnedIsHandedOutFirst) {
    Pool& pool = MakePool();
    Pooled* a = pool.GetObject();
    Pooled* b = pool.GetObject();
    Pooled* c = pool.GetObject();
    EXPECT_EQ(built, 3);
    EXPECT_EQ(pool.activePool, (std::vector<Ref<Pooled>>{a, b, c}));
    // Returning a and then b leaves b on top of the stack, so the next two calls give b and then
    // a. With the stack empty, the call after that builds copy number four.
    a->gameObject().SetActive(false);
    b->gameObject().SetActive(false);
    EXPECT_EQ(pool.activePool, (std::vector<Ref<Pooled>>{c}));
    EXPECT_EQ(pool.GetObject(), b);
    EXPECT_EQ(pool.GetObject(), a);
    Pooled* d = pool.GetObject();  // the stack is empty again: a new copy
    EXPECT_EQ(pool.activePool.back(), d);
    EXPECT_EQ(built, 4);
}

TEST_F(ObjectPoolerTest, DisablingTheComponentReturnsItAndItComesBackWorking) {
    Pool& pool = MakePool();
    Pooled* a = pool.GetObject();
    // Only the component is disabled and its object stays active, so reuse must re-enable the
    // component as well as activate the object.
    a->enabled(false);
    EXPECT_EQ(pool.inactivePool.size(), 1u);
    EXPECT_EQ(pool.GetObject(), a);
    EXPECT_TRUE(a->isActiveAndEnabled());
    a->enabled(false);  // it reports back again, so it was subscribed only once and still is
    EXPECT_EQ(pool.inactivePool.size(), 1u);
    // A second subscription on reuse would make one switch-off report twice, so the count must
    // stay at one after two hand-outs.
    EXPECT_EQ(a->OnDisabled.size(), 1u);
}

TEST_F(ObjectPoolerTest, ReturningAnObjectNotHandedOutStillStacksItOnce) {
    Pool& pool = MakePool();
    Pooled* a = pool.GetObject();
    // A direct return works while the copy is still active and enabled, without waiting for it to
    // report.
    pool.ReturnObject(*a);
    EXPECT_TRUE(pool.activePool.empty());
    EXPECT_EQ(pool.inactivePool.size(), 1u);
    pool.ReturnObject(*a);  // not in activePool: still waiting, but never twice
    EXPECT_EQ(pool.inactivePool.size(), 1u);

    // A copy made elsewhere goes onto the stack too.
    auto* stray = Make("stray").AddComponent<Pooled>();
    pool.ReturnObject(*stray);
    EXPECT_EQ(pool.inactivePool.size(), 2u);
    // The stray was stacked after a, so it is on top and comes out first.
    EXPECT_EQ(pool.GetObject(), stray);
}

TEST_F(ObjectPoolerTest, InactiveTemplateMakesCopiesThatComeUpInactive) {
    templateActive = false;
    Pool& pool = MakePool();
    Pooled* a = pool.GetObject();
    ASSERT_NE(a, nullptr);
    // A fresh copy keeps the active state its template gave it, unlike a reused one, which is
    // switched on.
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(pool.activePool.size(), 1u);
    // The copy is already inactive, so it must be switched on before switching it off can report
    // anything.
    a->gameObject().SetActive(true);
    a->gameObject().SetActive(false);
    EXPECT_EQ(pool.inactivePool.size(), 1u);
}

TEST_F(ObjectPoolerTest, CopiesAreMadeInThePoolsScene) {
    Pool& pool = MakePool();
    // The pool moves after it was made but before its first copy, so the scene has to be looked up
    // when the copy is built.
    DontDestroyOnLoad(pool.gameObject());
    Pooled* a = pool.GetObject();
    EXPECT_EQ(a->gameObject().sceneName(), "DontDestroyOnLoad");

    SceneManager::AddToBuild("level", [](Scene) {});
    SceneManager::LoadScene("level");
    // A Ref turns false once its object is destroyed, whereas the raw pointer could not be tested
    // after the scene change.
    Ref<Pooled> ref(a);
    Tick();
    EXPECT_TRUE(ref);  // survived with its pool
    Pooled* b = pool.GetObject();
    EXPECT_EQ(b->gameObject().sceneName(), "DontDestroyOnLoad");
}

TEST_F(ObjectPoolerTest, DestroyedCopiesAreNeverHandedOut) {
    Pool& pool = MakePool();
    Pooled* a = pool.GetObject();
    Pooled* b = pool.GetObject();
    // The stack now holds b with a on top. One is destroyed at once and the other only marked, and
    // GetObject must pass over both, so the third build supplies c.
    b->gameObject().SetActive(false);
    a->gameObject().SetActive(false);
    DestroyImmediate(a->gameObject());
    Destroy(b->gameObject());  // still alive until the end of the frame, but on its way out
    Pooled* c = pool.GetObject();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(built, 3);
    // Dead entries are removed while being skipped, not left for a later call to meet again.
    EXPECT_TRUE(pool.inactivePool.empty());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ObjectPoolerTest, DestroyingAHandedOutCopyDropsItFromThePool) {
    Pool& pool = MakePool();
    Pooled* a = pool.GetObject();
    DestroyImmediate(a->gameObject());
    // The copy dies while handed out, so it must leave activePool without ending up on the
    // inactive stack.
    EXPECT_TRUE(pool.activePool.empty());
    Pooled* b = pool.GetObject();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(pool.activePool, (std::vector<Ref<Pooled>>{b}));
    EXPECT_TRUE(pool.inactivePool.empty());
}

TEST_F(ObjectPoolerTest, MissingTemplateOrComponentFailsSoftlyNamingThePool) {
    auto& empty = MakeWith<Pool>("empty pool");
    EXPECT_EQ(empty.GetObject(), nullptr);
    EXPECT_TRUE(log().Contains("ObjectPooler on 'empty pool': ObjectPrefab is not set", LogType::Error));

    // This template builds an object without the component the pool looks for.
    auto bare = std::make_shared<Prefab>("Bare", [](SceneObject&) {});
    auto& wrong = MakeWith<Pool>("wrong pool", [&](Pool& p) { p.ObjectPrefab = bare; });
    EXPECT_EQ(wrong.GetObject(), nullptr);
    EXPECT_TRUE(log().Contains("'wrong pool'", LogType::Error));
    EXPECT_TRUE(log().Contains("has no Pooled", LogType::Error));
    EXPECT_TRUE(wrong.activePool.empty());
    // Passing a frame lets a deferred Destroy finish before the check that the useless copy is
    // gone.
    Tick();
    EXPECT_EQ(FindSceneObject("Bare(Clone)"), nullptr);
}

TEST_F(ObjectPoolerTest, DestroyedPoolNoLongerHearsItsCopies) {
    Pool& pool = MakePool();
    Pooled* a = pool.GetObject();
    DestroyImmediate(pool.gameObject());
    a->gameObject().SetActive(false);
    // The pool's subscription must end with the pool, or switching the copy off would call into a
    // destroyed component.
    EXPECT_EQ(a->OnDisabled.size(), 0u);
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
