// The camera and prop shakes and the camera kick, stepped frame by frame.

#include <cmath>
#include <vector>

#include "game/player/CameraKick.h"
#include "game/player/CameraShake.h"
#include "game/player/ObjectShake.h"

#include "EngineTest.h"

using engine::Vector3;
using game::CameraShake;
using game::ObjectShake;

namespace {

constexpr float kDt = 0.02f;
// Three different values, so an axis mix-up or a reset to zero cannot pass for the rest position.
const Vector3 kRest(1, 2, 3);

// Builds shaking objects and samples their local position after each frame. A change between two
// frames counts as a jump, and so does the return to rest.
class ShakeTest : public testing_support::EngineTest {
protected:
    /// A shake component on a child placed at kRest under a parent, started (its rest taken).
    template <typename T>
    T& Shaker(const char* name) {
        auto& parent = Make("Rig");
        // Away from the origin, so local and world positions differ and a shake that wrote world
        // positions would be caught.
        parent.transform().position({10, 0, 0});
        engine::BuildScope scope;
        auto& obj = Make(name, &parent.transform());
        // Placed before the component is added, because the component takes this position as its
        // rest.
        obj.transform().localPosition(kRest);
        return *obj.AddComponent<T>();
    }
    template <typename Profile>
    static Profile Steady(float duration, float frequency, Vector3 axis = Vector3(1)) {
        Profile p;
        p.avgMagnitude = 1;
        // The full width around the average: 1 with a range of 0.5 gives magnitudes from 0.75 to
        // 1.25.
        p.magnitudeRange = 0.5f;
        p.avgFrequency = frequency;
        // No spread, so the interval is fixed at 1 / frequency and the gaps can be checked.
        p.frequencyRange = 0;
        p.duration = duration;
        p.shakeAxis = axis;
        return p;
    }
    /// The frames (from now) in which the local position changed, over the given number of frames.
    std::vector<int> JumpFrames(engine::Transform& t, int frames, std::vector<Vector3>* offsets = nullptr) {
        std::vector<int> at;
        Vector3 last = t.localPosition();
        for (int i = 1; i <= frames; ++i) {
            Tick();
            // Between jumps the position stays exactly equal, so no tolerance is needed.
            if (t.localPosition() != last) {
                at.push_back(i);
                if (offsets) offsets->push_back(t.localPosition() - kRest);
            }
            last = t.localPosition();
        }
        return at;
    }
};

TEST_F(ShakeTest, ABriefShakeJumpsAtItsFrequencyThenRestsExactly) {
    CameraShake& cam = Shaker<CameraShake>("Camera");
    ObjectShake& prop = Shaker<ObjectShake>("Prop");
    Tick();
    EXPECT_EQ(cam.defaultPos, kRest);
    EXPECT_FALSE(cam.IsShaking());
    cam.Shake(Steady<CameraShake::ShakeProfile>(0.5f, 10));
    prop.Shake(Steady<ObjectShake::ShakeProfile>(0.5f, 10));
    EXPECT_TRUE(cam.IsShaking());

    std::vector<int> camJumps, propJumps;
    Vector3 camLast = cam.transform().localPosition(), propLast = prop.transform().localPosition();
    for (int i = 1; i <= 40; ++i) {
        Tick();
        if (cam.transform().localPosition() != camLast) camJumps.push_back(i);
        if (prop.transform().localPosition() != propLast) propJumps.push_back(i);
        camLast = cam.transform().localPosition();
        propLast = prop.transform().localPosition();
    }
    for (const auto* jumps : {&camJumps, &propJumps}) {
        // About every 0.1 s (the due jump lands a frame after its interval), then one snap back.
        ASSERT_GE(jumps->size(), 4u);
        // The last gap is left out: it ends with the snap back, which comes when the time is up
        // and not at the frequency. The others span 5 to 7 frames, 0.1 to 0.14 s.
        for (std::size_t i = 1; i + 1 < jumps->size(); ++i) {
            const float gap = static_cast<float>((*jumps)[i] - (*jumps)[i - 1]) * kDt;
            EXPECT_GE(gap, 0.1f - 1e-4f);
            EXPECT_LE(gap, 0.1f + 2 * kDt + 1e-4f);
        }
        EXPECT_LE(jumps->back(), 27) << "over after half a second and a frame";
    }
    EXPECT_EQ(cam.transform().localPosition(), kRest);
    EXPECT_EQ(prop.transform().localPosition(), kRest);
    EXPECT_FALSE(cam.IsShaking());
    EXPECT_EQ(log().Count("shake", engine::LogType::Info), static_cast<int>(propJumps.size()) - 1)
        << "the prop logs each jump, not the snap back";
}

TEST_F(ShakeTest, AxisWeightsAndSignsShapeTheOffsets) {
    CameraShake& cam = Shaker<CameraShake>("Camera");
    ObjectShake& prop = Shaker<ObjectShake>("Prop");
    Tick();
    // At 50 per second the interval is one frame, and as the jump lands a frame later, about every
    // second frame moves: some 50 jumps in 100 frames. Ten seconds outlast the sampling, so no
    // snap back gets in.
    cam.Shake(Steady<CameraShake::ShakeProfile>(10, 50, {0, 1, 0}));
    prop.Shake(Steady<ObjectShake::ShakeProfile>(10, 50, {0, 2, 0}));
    std::vector<Vector3> camOffsets, propOffsets;
    JumpFrames(cam.transform(), 100, &camOffsets);
    cam.Shake(Steady<CameraShake::ShakeProfile>(0, 50));  // the prop goes on; sample it alone
    prop.Shake(Steady<ObjectShake::ShakeProfile>(10, 50, {0, 2, 0}));
    JumpFrames(prop.transform(), 100, &propOffsets);
    ASSERT_GE(camOffsets.size(), 40u);
    ASSERT_GE(propOffsets.size(), 40u);
    for (const Vector3& o : camOffsets) {
        EXPECT_EQ(o.x, 0);
        EXPECT_EQ(o.z, 0);
        EXPECT_GE(o.y, 0.75f - 1e-5f) << "the camera keeps the drawn sign";
        EXPECT_LE(o.y, 1.25f + 1e-5f);
    }
    int negative = 0;
    for (const Vector3& o : propOffsets) {
        EXPECT_EQ(o.x, 0);
        EXPECT_EQ(o.z, 0);
        // The weight doubles the range of 0.75 to 1.25 into 1.5 to 2.5; the sign is counted apart.
        EXPECT_GE(std::abs(o.y), 1.5f - 1e-5f) << "weighted by 2";
        EXPECT_LE(std::abs(o.y), 2.5f + 1e-5f);
        negative += o.y < 0;
    }
    EXPECT_GT(negative, 10) << "props go both ways";
    EXPECT_LT(negative, static_cast<int>(propOffsets.size()) - 10);
}

TEST_F(ShakeTest, AnIdleShakeHoldsItsObjectAtRest) {
    CameraShake& cam = Shaker<CameraShake>("Camera");
    Tick();
    // Moved by hand to show that the rest position is written again even when no shake is running.
    cam.transform().localPosition({5, 5, 5});
    Tick();
    EXPECT_EQ(cam.transform().localPosition(), kRest) << "before any shake";
    cam.Shake(Steady<CameraShake::ShakeProfile>(0.1f, 100));
    Ticks(20);
    cam.transform().localPosition({5, 5, 5});
    Tick();
    EXPECT_EQ(cam.transform().localPosition(), kRest) << "after a shake";
}

TEST_F(ShakeTest, ObjectShakeReportsEachEndOnceAndARestartCutsWithoutReport) {
    ObjectShake& prop = Shaker<ObjectShake>("Prop");
    int ends = 0;
    prop.OnShake.Add([&] { ++ends; });
    prop.currProfile = Steady<ObjectShake::ShakeProfile>(0.2f, 20);
    Tick();
    ASSERT_EQ(engine::Messages::Send(prop.gameObject(), "Shake"), 1) << "its own profile, by name";
    EXPECT_EQ(prop.currDuration->Duration(), 0.2f);
    int endFrame = 0;
    for (int i = 1; i <= 30; ++i) {
        Tick();
        if (ends == 1 && endFrame == 0) {
            endFrame = i;
            EXPECT_NE(prop.transform().localPosition(), kRest) << "raised before the snap back";
        }
    }
    EXPECT_EQ(ends, 1);
    // 0.2 s is 10 frames, and the end may be noticed one frame later.
    EXPECT_GE(endFrame, 10);
    EXPECT_LE(endFrame, 11);

    // Restarted twice before the end: one report, for the last shake only.
    prop.Shake();
    // Five frames are 0.1 s, half the shake, so each restart cuts one that is still running. Only
    // the third runs its full time and raises the count from 1 to 2.
    Ticks(5);
    prop.Shake();
    Ticks(5);
    prop.Shake();
    Ticks(30);
    EXPECT_EQ(ends, 2);
}

TEST_F(ShakeTest, AKickJoltsAheadInItsParentsSpaceAndGlidesBack) {
    auto& parent = Make("Pivot");
    parent.transform().rotation(engine::Euler(0, 90, 0));  // the parent faces +X
    engine::SceneObject* cameraObj = nullptr;
    game::CameraKick* kick = nullptr;
    {
        engine::BuildScope scope;
        cameraObj = &Make("Camera", &parent.transform());
        cameraObj->transform().localPosition({0, 1.5f, 0});
        kick = cameraObj->AddComponent<game::CameraKick>();
        // At 0.02 s a frame the whole glide takes 20 frames.
        kick->moveBackDur = 0.4f;
    }
    Tick();
    const Vector3 rest(0, 1.5f, 0);
    ASSERT_EQ(kick->defaultPos, rest);

    kick->Kick(2);
    EXPECT_EQ(cameraObj->transform().localPosition(), rest + Vector3(0, 0, 2));
    // With the parent turned by 90 degrees its local z is world x, so 2 ahead puts the camera at x
    // = 2.
    EXPECT_NEAR(cameraObj->transform().position().x, 2, 1e-5f) << "straight ahead of the parent";
    Ticks(10);
    const float halfway = cameraObj->transform().localPosition().z;
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 2);

    // Again while gliding: from the full distance, and the whole glide anew.
    kick->Kick(2);
    // Not added to what was left of the first kick, which would give more than 2.
    EXPECT_EQ(cameraObj->transform().localPosition(), rest + Vector3(0, 0, 2));
    // Frame 19 of 20: the first glide had only 10 frames left. Frame 20 then lands exactly on the
    // rest position.
    Ticks(19);
    EXPECT_GT(cameraObj->transform().localPosition().z, 0) << "the old glide would have ended by now";
    Tick();
    EXPECT_EQ(cameraObj->transform().localPosition(), rest);
    EXPECT_FALSE(kick->kickTween.IsActive());

    ASSERT_EQ(engine::Messages::Send(*cameraObj, "Kick", 1.0f), 1);
    EXPECT_EQ(cameraObj->transform().localPosition(), rest + Vector3(0, 0, 1));
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
