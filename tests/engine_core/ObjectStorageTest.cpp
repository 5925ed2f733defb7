// Where objects live and how they are listed: the object pool, the ordered
// children lists and the census of live components, through removals in any
// order (the lists drop holes at their front without renumbering, and squeeze
// the rest when holes outnumber the objects).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/core/ObjectPool.h"

#include "EngineTest.h"

using namespace engine;

namespace {

class Tally : public Behaviour {
    ENGINE_TYPE(Tally)
public:
    int number = 0;
};

TEST(ObjectPoolTest, BlocksAreDistinctReusedByTheirSizeClassAndLargeOnesGoElsewhere) {
    ObjectPool pool;
    // Enough blocks to span several slabs; each written whole, then checked, so overlaps show.
    std::vector<std::pair<void*, std::size_t>> blocks;
    for (int i = 0; i < 5000; ++i) {
        const std::size_t size = 8 + static_cast<std::size_t>(i % 7) * 150;  // 8 .. 908 bytes
        void* b = pool.Allocate(size);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b) % ObjectPool::kGranule, 0u);
        std::memset(b, i & 0xff, size);
        blocks.emplace_back(b, size);
    }
    EXPECT_GT(pool.slabBytes(), ObjectPool::kSlabBytes);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(blocks[i].first);
        ASSERT_EQ(bytes[0], i & 0xff);
        ASSERT_EQ(bytes[blocks[i].second - 1], i & 0xff);
    }

    // Beyond the largest class the general allocator answers; the pool's slabs do not grow for it.
    const std::size_t slabs = pool.slabBytes();
    void* large = pool.Allocate(ObjectPool::kLargest + 1);
    std::memset(large, 1, ObjectPool::kLargest + 1);
    pool.Free(large, ObjectPool::kLargest + 1);
    EXPECT_EQ(pool.slabBytes(), slabs);

    // Memory follows the blocks in use: once all are back, each class keeps at most its
    // current slab and one spare.
    for (auto& [b, size] : blocks) pool.Free(b, size);
    EXPECT_LE(pool.slabBytes(), 7 * 2 * ObjectPool::kSlabBytes);
}

TEST(ObjectPoolTest, AFreedBlockServesItsClassAndNewBlocksStayTogetherAfterChurn) {
    ObjectPool pool;
    void* a = pool.Allocate(100);
    void* b = pool.Allocate(40);
    pool.Free(a, 100);
    EXPECT_NE(pool.Allocate(40), a);   // another class
    EXPECT_EQ(pool.Allocate(112), a);  // 100 and 112 share the 112-byte class
    pool.Free(b, 40);

    // Blocks come from as few slabs as their number needs, however scattered the frees were.
    std::vector<void*> blocks;
    for (int i = 0; i < 40000; ++i) blocks.push_back(pool.Allocate(64));  // about 40 slabs
    std::shuffle(blocks.begin(), blocks.end(), std::mt19937(3));
    for (std::size_t i = 0; i < blocks.size(); i += 2) pool.Free(blocks[i], 64);  // half, scattered
    std::vector<void*> again;
    for (int i = 0; i < 1000; ++i) again.push_back(pool.Allocate(64));
    std::vector<std::uintptr_t> slabsUsed;
    for (void* p : again) slabsUsed.push_back(reinterpret_cast<std::uintptr_t>(p) / ObjectPool::kSlabBytes);
    std::sort(slabsUsed.begin(), slabsUsed.end());
    slabsUsed.erase(std::unique(slabsUsed.begin(), slabsUsed.end()), slabsUsed.end());
    EXPECT_LE(slabsUsed.size(), 4u);  // each slab has about 500 blocks free
    for (void* p : again) pool.Free(p, 64);
    for (std::size_t i = 1; i < blocks.size(); i += 2) pool.Free(blocks[i], 64);
}

using ObjectStorageTest = testing_support::EngineTest;

std::vector<std::string> ChildNames(const Transform& parent) {
    std::vector<std::string> names;
    for (int i = 0; i < parent.childCount(); ++i) names.push_back(parent.GetChild(i)->gameObject().name());
    return names;
}

// Removal orders that leave holes at the front, at the back, in the middle and scattered.
std::vector<int> RemovalOrder(const std::string& kind, int n) {
    std::vector<int> order;
    if (kind == "front to back")
        for (int i = 0; i < n; ++i) order.push_back(i);
    if (kind == "back to front")
        for (int i = n - 1; i >= 0; --i) order.push_back(i);
    if (kind == "every other, then the rest")
        for (int start : {0, 1})
            for (int i = start; i < n; i += 2) order.push_back(i);
    if (kind == "middle out")
        for (int k = 0; n / 2 + k < n; ++k) {
            order.push_back(n / 2 + k);
            if (n / 2 - 1 - k >= 0) order.push_back(n / 2 - 1 - k);
        }
    if (kind == "shuffled") {
        for (int i = 0; i < n; ++i) order.push_back(i);
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
    }
    return order;
}

TEST_F(ObjectStorageTest, ChildrenAndTheCensusStayInOrderThroughRemovalsInAnyOrder) {
    constexpr int kCount = 300;
    for (const std::string kind :
         {"front to back", "back to front", "every other, then the rest", "middle out", "shuffled"}) {
        SCOPED_TRACE(kind);
        auto& parent = Make("parent");
        std::vector<Ref<SceneObject>> children;
        std::vector<std::string> expected;
        for (int i = 0; i < kCount; ++i) {
            auto& c = Make("c" + std::to_string(i), &parent.transform());
            c.AddComponent<Tally>();
            children.emplace_back(c);
            expected.push_back(c.name());
        }
        const std::vector<int> order = RemovalOrder(kind, kCount);
        ASSERT_EQ(order.size(), static_cast<std::size_t>(kCount));
        for (std::size_t k = 0; k < order.size(); ++k) {
            const int victim = order[k];
            DestroyImmediate(children[static_cast<std::size_t>(victim)].Get());
            expected.erase(std::find(expected.begin(), expected.end(), "c" + std::to_string(victim)));
            // Check at a few points on the way, past the thresholds where lists tidy themselves.
            if (k % 37 != 0 && k + 2 < order.size()) continue;
            ASSERT_EQ(ChildNames(parent.transform()), expected) << "after " << k + 1 << " removals";
            for (int i = 0; i < parent.transform().childCount(); ++i)
                ASSERT_EQ(parent.transform().GetChild(i)->GetSiblingIndex(), i);
            std::vector<std::string> walked;
            for (auto& child : parent.children()) walked.push_back(child->name());
            ASSERT_EQ(walked, expected);
            const auto tallies = FindObjectsOfType<Tally>();
            ASSERT_EQ(tallies.size(), expected.size());
            Tally* one = FindObjectOfType<Tally>();
            ASSERT_EQ(one != nullptr, !expected.empty());
            if (one) {
                EXPECT_EQ(one->gameObject().name(), expected.front());
            }
        }
        EXPECT_EQ(parent.transform().childCount(), 0);
        EXPECT_EQ(FindObjectOfType<Tally>(), nullptr);

        // The emptied lists take new members at their ends, and moves still land where asked.
        for (int i = 0; i < 3; ++i) Make("n" + std::to_string(i), &parent.transform()).AddComponent<Tally>();
        parent.transform().GetChild(2)->SetAsFirstSibling();
        EXPECT_EQ(ChildNames(parent.transform()), (std::vector<std::string>{"n2", "n0", "n1"}));
        EXPECT_EQ(FindObjectsOfType<Tally>().size(), 3u);
        DestroyImmediate(parent);
        EXPECT_EQ(FindObjectOfType<Tally>(), nullptr);
    }
}

TEST_F(ObjectStorageTest, AnObjectsComponentsKeepTheirOrderPastTheFewItHoldsItself) {
    auto& o = Make("many");
    for (int i = 0; i < 7; ++i) o.AddComponent<Tally>()->number = i;
    auto numbers = [&] {
        std::vector<int> out;
        for (Tally* t : o.GetComponents<Tally>()) out.push_back(t->number);
        return out;
    };
    EXPECT_EQ(numbers(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    auto all = o.GetComponents<Tally>();
    DestroyImmediate(all[1]);
    DestroyImmediate(all[5]);
    EXPECT_EQ(numbers(), (std::vector<int>{0, 2, 3, 4, 6}));
    EXPECT_EQ(o.components().front().get(), &o.transform());  // the Transform stays first
    o.AddComponent<Tally>()->number = 7;
    EXPECT_EQ(numbers(), (std::vector<int>{0, 2, 3, 4, 6, 7}));
    EXPECT_EQ(o.components().size(), 7u);
}

TEST_F(ObjectStorageTest, RootsUnloadedFirstToLastLeaveTheSceneListsWhole) {
    // Roots going in the order they came (as a frame's destroy list has them),
    // with objects made meanwhile: the scene's list keeps every survivor in order.
    std::vector<Ref<SceneObject>> roots;
    for (int i = 0; i < 200; ++i) roots.emplace_back(Make("r" + std::to_string(i)));
    for (int i = 0; i < 150; ++i) Destroy(roots[static_cast<std::size_t>(i)].Get());
    Make("late");
    Tick();
    std::vector<std::string> names;
    ForEachSceneObject([&](SceneObject& o) {
        names.push_back(o.name());
        return true;
    });
    std::vector<std::string> expected;
    for (int i = 150; i < 200; ++i) expected.push_back("r" + std::to_string(i));
    expected.push_back("late");
    // Other objects the fixture's scenes hold may come first; the survivors come in order.
    ASSERT_GE(names.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<std::ptrdiff_t>(expected.size()), names.end()),
              expected);
}

}  // namespace
