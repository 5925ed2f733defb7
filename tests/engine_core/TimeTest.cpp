// The time snapshot as behaviours read it, inside the fixed steps and outside them.

#include <vector>

#include "EngineTest.h"

using namespace engine;

namespace {

/// Notes what Time::deltaTime reads in each fixed step and each frame.
class StepClock : public Behaviour {
    ENGINE_TYPE(StepClock)
public:
    std::vector<float> inFixedSteps, inFrames;
    void FixedUpdate() override { inFixedSteps.push_back(Time::deltaTime()); }
    void Update() override { inFrames.push_back(Time::deltaTime()); }
};

class TimeTest : public testing_support::EngineTest {};

TEST_F(TimeTest, InsideAFixedStepTheDeltaTimeIsTheStepLength) {
    struct Case {
        float frameDelta, timeScale, fixedStep;
        int wantSteps;  // over four frames
    };
    for (auto [frameDelta, timeScale, fixedStep, wantSteps] : {
             Case{0.05f, 1, 0.02f, 10},    // two or three steps a frame
             Case{0.01f, 1, 0.02f, 2},     // a step every other frame
             Case{0.05f, 0.5f, 0.02f, 5},  // the step is game time: a slowed game steps less often
             Case{0.03f, 1, 0.01f, 12},    // a step length the game set
         }) {
        SCOPED_TRACE(::testing::Message()
                     << frameDelta << " s frames, scale " << timeScale << ", " << fixedStep << " s steps");
        Time::timeScale(timeScale);
        Time::fixedDeltaTime(fixedStep);
        auto& clock = MakeWith<StepClock>("Clock");
        Tick(frameDelta);  // the clock starts
        clock.inFixedSteps.clear();
        clock.inFrames.clear();
        runtime().time().fixedAccumulator = 0;  // each case starts on a step boundary
        for (int i = 0; i < 4; ++i) Tick(frameDelta);

        ASSERT_EQ(clock.inFixedSteps.size(), static_cast<std::size_t>(wantSteps));
        for (float dt : clock.inFixedSteps) EXPECT_FLOAT_EQ(dt, fixedStep);
        ASSERT_EQ(clock.inFrames.size(), 4u);
        for (float dt : clock.inFrames) EXPECT_FLOAT_EQ(dt, frameDelta * timeScale) << "outside the steps: the frame's";
        DestroyImmediate(clock.gameObject());
    }
}

}  // namespace
