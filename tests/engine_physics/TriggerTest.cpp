/*
 * Walks a character through a trigger volume and checks which enter and exit events reach the two
 * sides. Volume and Walker build the objects and put a Recorder on each, and the tests compare the
 * recorded names after moving, disabling, deactivating or destroying one side. The two recorder
 * pointers refer to the objects made last, so they go stale once those objects are destroyed and
 * are set again by the next call to the helpers.
 */
#include "PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;
using physics_test::Recorder;

namespace {

class TriggerTest : public PhysicsTest {
protected:
    // A trigger volume across the path of a walker going along +Z.
    BoxCollider& Volume(int layer = 0) {
        // The volume covers z from 4.5 to 5.5, and the walker starts at z = 0.
        auto& v = Box("Volume", {0, 1, 5}, {4, 2, 1});
        v.isTrigger(true);
        v.gameObject().layer(layer);
        volumeRec = v.gameObject().AddComponent<Recorder>();
        return v;
    }
    CharacterController& Walker(int layer = 0) {
        auto& cc = Player({0, 0.5f, 0});
        cc.gameObject().layer(layer);
        walkerRec = cc.gameObject().AddComponent<Recorder>();
        return cc;
    }
    Recorder* volumeRec = nullptr;
    Recorder* walkerRec = nullptr;
};

TEST_F(TriggerTest, OneEnterAndOneExitPerPassOnBothObjects) {
    Volume();
    auto& cc = Walker();
    // At speed 5 and about 0.02 s a tick, 70 ticks cover some 7 units, past the far side at 5.5.
    // The tests that stop inside use 50 ticks, which end near z = 5.
    Walk(cc, {0, 0, 5}, 70);   // through the volume
    Walk(cc, {0, 0, -5}, 70);  // and back
    EXPECT_EQ(volumeRec->events,
              (std::vector<std::string>{"enter:Player", "exit:Player", "enter:Player", "exit:Player"}));
    EXPECT_EQ(walkerRec->events,
              (std::vector<std::string>{"enter:Volume", "exit:Volume", "enter:Volume", "exit:Volume"}));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TriggerTest, LayerMatrixDecidesWhoReachesIt) {
    Physics::IgnoreLayerCollision(8, 9);
    // The second lap takes the same walk on a layer that is not ignored. It shows that the first
    // lap's silence comes from the matrix and not from a walk that falls short.
    for (auto [walkerLayer, reached] : {std::pair{9, false}, std::pair{10, true}}) {
        auto& v = Volume(8);
        auto& cc = Walker(walkerLayer);
        Walk(cc, {0, 0, 5}, 60);
        EXPECT_EQ(volumeRec->Count("enter:Player"), reached ? 1 : 0) << walkerLayer;
        // Both objects go, so the next lap's walker meets only its own volume.
        DestroyImmediate(v.gameObject());
        DestroyImmediate(cc.gameObject());
    }
}

TEST_F(TriggerTest, StaticCollidersDoNotReachTriggers) {
    Volume();
    Box("Crate", {0, 1, 5}, {1, 1, 1});  // sits inside the volume, no body
    Ticks(3);
    EXPECT_TRUE(volumeRec->events.empty());
}

TEST_F(TriggerTest, ADisabledTriggerStaysSilent) {
    auto& v = Volume();
    auto& cc = Walker();
    v.enabled(false);
    Walk(cc, {0, 0, 5}, 60);
    EXPECT_TRUE(volumeRec->events.empty());
    EXPECT_TRUE(walkerRec->events.empty());
}

TEST_F(TriggerTest, LeavingTheWorldInsideEndsThePairForTheOtherSide) {
    struct Case {
        const char* what;
        bool trigger;  // which side leaves: the trigger or the walker
        bool deactivate;
    };
    for (auto c : {Case{"trigger disabled", true, false}, Case{"trigger deactivated", true, true},
                   Case{"walker disabled", false, false}, Case{"walker deactivated", false, true}}) {
        auto& v = Volume();
        auto& cc = Walker();
        Walk(cc, {0, 0, 5}, 50);  // stop inside
        ASSERT_EQ(volumeRec->events, std::vector<std::string>{"enter:Player"}) << c.what;
        // Both branches are brought to a Collider reference, so the steps below switch off the
        // object itself, whichever side it is.
        Collider& leaving = c.trigger ? static_cast<Collider&>(v) : cc;
        if (c.deactivate) leaving.gameObject().SetActive(false);
        else leaving.enabled(false);
        Ticks(3);
        Recorder* stays = c.trigger ? walkerRec : volumeRec;
        Recorder* left = c.trigger ? volumeRec : walkerRec;
        // Switching one side off ends the pair, so the side that stays gets its exit although
        // nobody moved.
        EXPECT_EQ(stays->Count(c.trigger ? "exit:Volume" : "exit:Player"), 1) << c.what;
        // The one event left is the enter from the walk in.
        EXPECT_EQ(left->events.size(), 1u) << c.what << ": the side that left hears nothing more";
        // Back in: a new pass begins.
        if (c.deactivate) leaving.gameObject().SetActive(true);
        else leaving.enabled(true);
        Ticks(2);
        // The count includes the first enter. Nobody moves here either: the overlap alone has to
        // start the new pass.
        EXPECT_EQ(stays->Count(c.trigger ? "enter:Volume" : "enter:Player"), 2) << c.what;
        DestroyImmediate(v.gameObject());
        DestroyImmediate(cc.gameObject());
    }
}

TEST_F(TriggerTest, DestroyingInsideRaisesNothingAndNeverCrashes) {
    auto& v = Volume();
    auto& cc = Walker();
    Walk(cc, {0, 0, 5}, 50);
    Destroy(cc.gameObject());
    Ticks(3);
    // Destroying differs from disabling: the volume gets no exit for a walker that no longer
    // exists.
    EXPECT_EQ(volumeRec->events, std::vector<std::string>{"enter:Player"});
    DestroyImmediate(v.gameObject());
    Ticks(2);
    EXPECT_EQ(Errors(), 0);
}

// A handler that throws is logged and the other receivers still hear the event.
class Thrower : public Behaviour {
    ENGINE_TYPE(Thrower)
public:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

TEST_F(TriggerTest, AThrowingHandlerIsIsolated) {
    auto& v = Volume();
    // The thrower sits on the volume beside its Recorder, so the checks cover a receiver on the
    // same object and one on the other side.
    v.gameObject().AddComponent<Thrower>();
    auto& cc = Walker();
    Walk(cc, {0, 0, 5}, 60);
    EXPECT_EQ(walkerRec->Count("enter:Volume"), 1);
    EXPECT_EQ(volumeRec->Count("enter:Player"), 1);
    EXPECT_TRUE(log().Contains("boom", LogType::Error));
}

}  // namespace
