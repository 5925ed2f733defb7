/*
 * Checks the ways to call into a component: typed events, operations called by name, and stored
 * action lists. Listener is the common target; its fields record what arrived. Targets are
 * destroyed between calls to show that dead ones are passed over while the remaining handlers
 * still run.
 */
#include <string>
#include <vector>

#include "EngineTest.h"

using namespace engine;

namespace {

class Listener : public Behaviour {
    ENGINE_TYPE(Listener)
public:
    std::vector<int> got;
    void On(int v) { got.push_back(v); }
    void SetValue(float v) { value = v; }
    void Named(std::string s) { text = s; }
    void Flag(bool b) { flag = b; }
    void Answer(std::string s) { text = "host:" + s; }
    float value = 0;
    std::string text;
    bool flag = false;
};

// Lists what can be called by name. On is public but absent here, and a test below relies on its
// being refused.
ENGINE_MESSAGES(Listener) {
    m.Op("SetValue", &Listener::SetValue).Op("Named", &Listener::Named).Op("Flag", &Listener::Flag);
    m.HostOp("Answer", &Listener::Answer);
}

using EventTest = testing_support::EngineTest;

TEST_F(EventTest, DuplicatesAreCalledTwiceAndRemoveTakesTheLast) {
    auto* l = Make().AddComponent<Listener>();
    Event<int> e;
    e.Add(l, &Listener::On);
    e.Add(l, &Listener::On);
    e.Invoke(1);
    EXPECT_EQ(l->got, (std::vector<int>{1, 1}));
    // Takes away one of the two registrations, so the next value arrives once. The result tells
    // whether one was found, which is why the third Remove returns false.
    EXPECT_TRUE(e.Remove(l, &Listener::On));
    e.Invoke(2);
    EXPECT_EQ(l->got, (std::vector<int>{1, 1, 2}));
    EXPECT_TRUE(e.Remove(l, &Listener::On));
    EXPECT_FALSE(e.Remove(l, &Listener::On));
}

TEST_F(EventTest, InvocationUsesASnapshot) {
    Event<> e;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference and reads it when
    // invoked, after it has been filled in below.
    Event<>::Token second;
    e.Add([&] {
        calls.push_back("first");
        e.Remove(second);                          // still called this time
        e.Add([&] { calls.push_back("added"); });  // only next time
    });
    second = e.Add([&] { calls.push_back("second"); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    // This run removes a token that is already gone and adds another handler that again has to
    // wait, so "added" appears once.
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(EventTest, HandlersOfDestroyedComponentsAreDroppedAndFaultsIsolated) {
    auto* l = Make("l").AddComponent<Listener>();
    Event<int> e;
    e.Add(l, &Listener::On);
    int others = 0;
    // Stands between the dead handler and the counting one, so a count of 1 shows that the event
    // went on after the throw.
    e.Add([&](int) { throw std::runtime_error("bad handler"); });
    e.Add([&](int) { ++others; });
    DestroyImmediate(l->gameObject());
    e.Invoke(5);
    EXPECT_EQ(others, 1);
    // Three were added; the destroyed component's entry is gone, while the throwing handler keeps
    // its place.
    EXPECT_EQ(e.size(), 2u);
    EXPECT_TRUE(log().Contains("bad handler", LogType::Error));
}

TEST_F(EventTest, MessagesReachOnlyDeclaredOperationsWithFittingArguments) {
    auto* l = Make("target").AddComponent<Listener>();
    EXPECT_TRUE(Messages::Call(*l, "SetValue", 3));  // an int fits a float
    EXPECT_FLOAT_EQ(l->value, 3.0f);
    EXPECT_TRUE(Messages::Call(*l, "Named", std::string("x")));
    EXPECT_EQ(l->text, "x");
    // Send returns how many components took the message, where Call returns success or failure.
    EXPECT_EQ(Messages::Send(l->gameObject(), "Flag", true), 1);
    EXPECT_TRUE(l->flag);

    EXPECT_FALSE(Messages::Call(*l, "On", 1));  // a public method, but not declared
    EXPECT_TRUE(log().Contains("has no operation named 'On'", LogType::Error));
    // An int is widened to a float above, but text is not turned into a bool: the call is refused
    // and the flag keeps its value.
    EXPECT_FALSE(Messages::Call(*l, "Flag", std::string("yes")));
    EXPECT_TRUE(log().Contains("takes a bool argument, given a string", LogType::Error));

    // The host reaches only host callbacks.
    EXPECT_FALSE(Messages::Call(*l, "Named", std::string("h"), MessageAccess::Host));
    // Access splits both ways in this table: "Named" is refused to the host although the same call
    // without host access works.
    EXPECT_TRUE(Messages::Call(*l, "Answer", std::string("ok"), MessageAccess::Host));
    EXPECT_EQ(l->text, "host:ok");
}

TEST_F(EventTest, ActionListRunsInOrderAndSkipsDeadTargets) {
    auto* a = Make("a").AddComponent<Listener>();
    auto* b = Make("b").AddComponent<Listener>();
    std::vector<std::string> order;
    ActionList list;
    list.Add(*a, [&] { order.push_back("a"); });
    // The name and argument are stored now and used at Invoke, in turn with the callbacks around
    // it.
    list.Add(*b, "SetValue", 2.5f);
    list.Add(*b, [&] { order.push_back("b"); });
    // Has no target, so no destroyed object can make the list skip it.
    list.Add([&] { order.push_back("static"); });
    list.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "static"}));
    EXPECT_FLOAT_EQ(b->value, 2.5f);
    DestroyImmediate(a->gameObject());
    order.clear();
    // The entry bound to the destroyed object is skipped, and the others keep their order.
    list.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"b", "static"}));
}

}  // namespace
