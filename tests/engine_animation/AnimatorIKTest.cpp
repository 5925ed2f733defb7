/*
 * Scripts may bend a character's bones once a frame, after the animator has applied its curves and
 * before LateUpdate, and these tests pin down that order and who owns a bone's rotation between
 * passes. SetUp builds a small skeleton with an IKHook on the animator's object. Each test puts
 * its work in `onIK`, ticks a frame and reads the bones or the log. LateWriter stands for a script
 * that runs later in the frame, seeing what the pass left and optionally overwriting it.
 */
#include <functional>

#include "AnimationFixture.h"

using namespace engine;
using animation_test::AnimationTest;
using animation_test::Dial;

namespace {

/// Runs a test's function in the IK pass and records the layers it was called for.
class IKHook : public Behaviour {
    ENGINE_TYPE(IKHook)
public:
    // It runs inside the pass. Tests swap it between frames, and an empty one leaves the bones
    // alone.
    std::function<void(Animator&, int)> onIK;
    std::vector<int> layers;
    void OnAnimatorIK(int layer) override {
        // Recorded before the function runs, so a call whose function throws still counts.
        layers.push_back(layer);
        if (onIK) onIK(*GetComponent<Animator>(), layer);
    }
};

/// Writes a bone after the animator, as a twitching bone does.
class LateWriter : public Behaviour {
    ENGINE_TYPE(LateWriter)
public:
    // Must be set before the first LateUpdate, which reads through it without a check.
    Transform* bone = nullptr;
    Quaternion rotation{1, 0, 0, 0};
    bool write = false;
    Quaternion seen{1, 0, 0, 0};
    void LateUpdate() override {
        // Sampled before the write below, so `seen` holds what the animator left, not this
        // component's own rotation.
        seen = bone->localRotation();
        if (write) bone->localRotation(rotation);
    }
};

// Compares only where the forward axis points, in degrees, so a roll around that axis would not
// show.
float AngleFromForward(const Transform& t) { return Angle(t.rotation() * kVectorForward, kVectorForward); }

class AnimatorIKTest : public AnimationTest {
protected:
    /// A monster: root with animator and hook; Hips/Spine/Head bones mapped by name.
    void SetUp() override {
        AnimationTest::SetUp();
        controller->AddState("idle", Clip("idle", 1, true));
        Animator& a = MakeAnimator("Monster");
        animator = &a;
        hook = a.gameObject().AddComponent<IKHook>();
        auto& hips = Make("Hips", &a.transform());
        auto& spineObj = Make("Spine", &hips.transform());
        // The offsets add up: the spine stands at 1 and the head at 1 + 0.6 = 1.6, the height the
        // look-at targets use to keep the head's gaze level.
        spineObj.transform().localPosition({0, 1, 0});
        auto& headObj = Make("Head", &spineObj.transform());
        headObj.transform().localPosition({0, 0.6f, 0});
        // Its name only begins like a bone's, so mapping must pass it over and leave Jaw unmapped.
        Make("Jaw_unused", &headObj.transform());
        spine = &spineObj.transform();
        head = &headObj.transform();
        // Mapping looks through the children, so it has to come after the skeleton is built.
        mapped = a.MapBonesByName();
    }
    Animator* animator = nullptr;
    IKHook* hook = nullptr;
    Transform* spine = nullptr;
    Transform* head = nullptr;
    int mapped = 0;
};

TEST_F(AnimatorIKTest, PassRunsAfterCurvesForEachIKLayerOnEnabledBehaviours) {
    auto glow = Clip("glow", 1, true);
    glow->SetCurve("", "Dial", "level", AnimationCurve::Constant(0, 1, 1));
    controller->layers()[0].states[0].clip = glow;
    // Layer 1 opts out of the pass while layer 2 keeps the default, hence the expected calls for 0
    // and 2 only.
    controller->AddLayer("Upper").ikPass = false;
    controller->AddState("arms", nullptr, 1);
    controller->AddLayer("Face");
    controller->AddState("blink", nullptr, 2);
    auto* dial = animator->gameObject().AddComponent<Dial>();
    float seen = -1;
    hook->onIK = [&](Animator&, int layer) {
        if (layer == 0) seen = dial->level;
    };
    auto* off = animator->gameObject().AddComponent<IKHook>();
    off->enabled(false);
    // The throwing hook sits between working ones, so `after` shows that an exception in one
    // component does not keep the next from its call.
    auto* broken = animator->gameObject().AddComponent<IKHook>();
    broken->onIK = [](Animator&, int) { throw std::runtime_error("ik broke"); };
    auto* after = animator->gameObject().AddComponent<IKHook>();
    Tick();  // the hooks added after the first pass start now
    hook->layers.clear();
    after->layers.clear();
    Tick();
    EXPECT_EQ(hook->layers, (std::vector<int>{0, 2}));
    EXPECT_EQ(after->layers, (std::vector<int>{0, 2}));
    EXPECT_TRUE(off->layers.empty());
    EXPECT_FLOAT_EQ(seen, 1);  // curves already applied
    EXPECT_TRUE(log().Contains("Exception in IKHook.OnAnimatorIK on 'Monster': ik broke", LogType::Error));
}

TEST_F(AnimatorIKTest, LookAtTurnsBonesTowardTheTargetByWeightWithinTheClamp) {
    EXPECT_EQ(mapped, 3);
    EXPECT_TRUE(animator->isHuman());
    struct Case {
        float weight, body, head, clamp;
        Vector3 target;
        float headAngle, spineAngle;
    };
    // Seen from the head, the first target is 90 degrees off forward and the second 180. A weight
    // of 0.5 halves the first to 45.
    const Vector3 right{100, 1.6f, 0}, behind{0, 1.6f, -100};
    const Case cases[] = {
        {1, 0, 1, 0, right, 90, 0},     {0.5f, 0, 1, 0, right, 45, 0},
        {1, 0, 1, 0.5f, behind, 90, 0},                               // half clamped: a quarter turn at most
        {1, 0, 1, 1, right, 0, 0},                                    // fully clamped
        {0, 0, 1, 0, right, 0, 0},      {1, 1, 0, 0, right, 90, 90},  // the body alone turns, carrying the head
    };
    for (const Case& c : cases) {
        // The function refers to the loop's current case, so it must be replaced before the next
        // one; the reset below does that.
        hook->onIK = [&](Animator& a, int) {
            a.SetLookAtWeight(c.weight, c.body, c.head, 0, c.clamp);
            a.SetLookAtPosition(c.target);
        };
        Tick();
        // The angle is taken in world space, so when only the spine turns by 90 degrees the head,
        // its child, reads 90 as well.
        EXPECT_NEAR(AngleFromForward(*head), c.headAngle, 1.0f) << "weight " << c.weight << " clamp " << c.clamp;
        EXPECT_NEAR(AngleFromForward(*spine), c.spineAngle, 1.0f) << "body " << c.body;
        // Nothing set in the next pass: the bones go back to their own pose.
        hook->onIK = nullptr;
        Tick();
        EXPECT_NEAR(AngleFromForward(*head), 0, 1e-3f);
        EXPECT_NEAR(AngleFromForward(*spine), 0, 1e-3f);
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AnimatorIKTest, BoneOverrideHoldsUntilTheNextPassUnlessWrittenSince) {
    auto* writer = animator->gameObject().AddComponent<LateWriter>();
    writer->bone = spine;
    const Quaternion bend = Euler(30, 0, 0);
    // All zeros is no valid rotation, so a hook that never ran could not be mistaken for the
    // identity expected below.
    Quaternion seenInPass{0, 0, 0, 0};
    hook->onIK = [&](Animator& a, int) {
        seenInPass = a.GetBoneTransform(HumanBodyBones::Spine)->localRotation();
        a.SetBoneLocalRotation(HumanBodyBones::Spine, bend);
    };
    Tick();
    EXPECT_NEAR(Angle(writer->seen, bend), 0, 1e-3f);  // later in the frame the override shows
    // The previous pass left the bone bent by 30 degrees. The hook reads it before bending it
    // again and must find the identity, so the override was undone first.
    Tick();
    EXPECT_NEAR(Angle(seenInPass, kQuaternionIdentity), 0, 1e-3f);  // each pass starts from the bone's own pose

    // A script that writes the bone after the pass keeps its write.
    const Quaternion twitch = Euler(0, 10, 0);
    writer->rotation = twitch;
    writer->write = true;
    // In this frame the pass still applies `bend`, then LateUpdate replaces it with `twitch`. The
    // bone no longer holds the override, so the next pass has to take it as it is.
    Tick();
    // With writing off, a twitch seen in the next frame can only be the kept one.
    writer->write = false;
    hook->onIK = [&](Animator& a, int) { seenInPass = a.GetBoneTransform(HumanBodyBones::Spine)->localRotation(); };
    Tick();
    EXPECT_NEAR(Angle(seenInPass, twitch), 0, 1e-3f);
    EXPECT_NEAR(Angle(spine->localRotation(), twitch), 0, 1e-3f);
}

TEST_F(AnimatorIKTest, MissingBonesAreReportedOnceAndThePassGoesOn) {
    EXPECT_FALSE(animator->GetBoneTransform(HumanBodyBones::Jaw));
    int passes = 0;
    hook->onIK = [&](Animator& a, int) {
        ++passes;
        a.SetBoneLocalRotation(HumanBodyBones::Jaw, Euler(10, 0, 0));
        a.GetBoneTransform(HumanBodyBones::LeftEye)->localRotation();  // empty: throws, logged
    };
    // The unmapped Jaw is logged for the first pass alone, while reading the empty LeftEye throws
    // in each of the three.
    Ticks(3);
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(log().Count("Animator on 'Monster': bone 'Jaw' is not mapped to a transform.", LogType::Error), 1);
    EXPECT_EQ(log().Count("IKHook.OnAnimatorIK on 'Monster'", LogType::Error), 3);
    // Three default frames of 0.02 seconds on a one-second clip give 0.06, so the exceptions did
    // not hold back time.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.06f, 1e-5f);

    // Goals set outside the pass are dropped, with one warning saying where they belong.
    animator->SetLookAtWeight(1);
    animator->SetLookAtWeight(1);
    EXPECT_EQ(log().Count("SetLookAtWeight only takes effect when called from OnAnimatorIK", LogType::Warning), 1);
}

TEST_F(AnimatorIKTest, BonesMapByNameOrByHand) {
    for (int i = 0; i < kHumanBoneCount; ++i) {
        // Going from number to name and back catches a bone whose name is missing or used twice.
        const auto bone = static_cast<HumanBodyBones>(i);
        EXPECT_EQ(HumanBoneFromName(HumanBoneName(bone)), bone);
    }
    EXPECT_EQ(HumanBoneName(HumanBodyBones::LeftUpperArm), "LeftUpperArm");
    EXPECT_FALSE(HumanBoneFromName("Tail"));
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head).Get(), head);
    // One transform may serve two bones; the head keeps its own mapping.
    animator->SetBoneTransform(HumanBodyBones::Jaw, head);
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Jaw).Get(), head);
    // The fixture's `head` pointer must not be used after this; the animator's lookup answers with
    // an empty reference instead.
    DestroyImmediate(head->gameObject());
    EXPECT_FALSE(animator->GetBoneTransform(HumanBodyBones::Head));
    Tick();  // a bone that died mid-run is simply gone
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
