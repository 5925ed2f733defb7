/*
 * Follows an item through its inspection: the pickup volume or a direct ShowItem starts it, the
 * item rises to eye height and floats before the camera, the panel and texts appear, and the exit
 * button gives the item and releases the player. Tests wait for visible signs of each stage, such
 * as the spent camera target, the drawn quad or full alpha, instead of counting exact frames. The
 * first group runs on a complete scene; the second sets up its own scene, to check materials,
 * extents, parking and absent pieces.
 */
#include "ItemFixture.h"

using namespace engine;
using game::PlayerState;
using items_test::ItemTest;

namespace {

// The interface exists before the player here, so the display cannot rely on finding a camera when
// it is built.
class ItemDisplayTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        MakeUI();
        MakePlayer();
    }
};

TEST_F(ItemDisplayTest, PickupRisesFloatsShowsAndExitGivesTheItem) {
    auto& item = MakeItem("Key", {0, 0.5f, 3});
    Tick();
    EXPECT_TRUE(Materials(item, worldMat));
    EXPECT_FALSE(quad->Draw());
    // Read after a first frame and kept, because the panel must return to exactly this spot after
    // the exit.
    const Vector2 parked = panel->anchoredPosition();
    // Panel width plus screen width, times the direction (1, 0).
    EXPECT_EQ(parked, Vector2(300 + 800, 0));
    EXPECT_EQ(ui->onScreenPos, Vector2(600, 300));
    auto& pickup = MakePickup(item);
    // A Ref can still be asked whether its object lives after the object is destroyed; the plain
    // reference must not be touched by then.
    Ref<SceneObject> volume(&pickup.gameObject());
    // Drops whatever the start of the scene recorded, so the single call counted below comes from
    // the pickup.
    host->Clear();
    Ticks(2);

    // Rising: the player is held and the view turns to the item.
    EXPECT_FALSE(volume.IsAlive());
    EXPECT_EQ(pickups, 1);
    EXPECT_TRUE(Materials(item, uiMat));
    EXPECT_EQ(handler->activeItem.Get(), &item);
    ASSERT_EQ(host->calls().size(), 1u);
    EXPECT_EQ(host->calls()[0].method, "ShowAD_ItemInfo");
    EXPECT_TRUE(state->LockedPosition());
    EXPECT_TRUE(item.targetObj->active);
    EXPECT_EQ(state->cameraState(), PlayerState::State::Locked);
    EXPECT_EQ(InfoLines("Player").size(), 1u);
    EXPECT_EQ(InfoLines("Pivot").size(), 1u);
    EXPECT_EQ(InfoLines("0.5").size(), 1u);

    // Floating: at eye height, the target is spent and the player state is UI.
    ASSERT_TRUE(TickUntil([&] { return !item.targetObj->gameObject().activeSelf(); }, 100));
    // The item was placed at y = 0.5 and has risen to the pivot at about 1.6.
    EXPECT_NEAR(item.transform().position().y, controls->camPivot->position().y, 1e-3f);
    EXPECT_EQ(state->cameraState(), PlayerState::State::UI);
    EXPECT_TRUE(state->LockedPosition());
    EXPECT_FALSE(quad->Draw());

    // Shown: before the camera, facing it, with the panel on screen and the texts fading in.
    ASSERT_TRUE(TickUntil([&] { return quad->Draw(); }, 100));
    // The screen centre at depth 1.5, the item's distanceFromCamera.
    const Vector3 spot = controls->cam->ScreenToWorldPoint({400, 300, 1.5f});
    EXPECT_NEAR(Distance(item.transform().position(), spot), 0, 1e-3f);
    EXPECT_NEAR(Distance(ui->worldPosition, spot), 0, 1e-4f);
    const Vector3 toPivot = glm::normalize(controls->camPivot->position() - item.transform().position());
    // The turn aims from where the float began, so it is close to, not exactly at, the pivot.
    EXPECT_NEAR(glm::dot(item.transform().forward(), toPivot), 1, 1e-2f);
    EXPECT_EQ(panel->anchoredPosition(), ui->onScreenPos);
    EXPECT_EQ(nameText->text(), "Key");
    EXPECT_EQ(headerText->text(), "Found");
    EXPECT_TRUE(typed->isTyping());
    // Comes to 4.6; the 1.5 is again distanceFromCamera, and the 2 equals the longest side of the
    // mesh.
    EXPECT_NEAR(quad->dist, 1 + (2 + 1.5f) + 0.1f, 1e-4f);
    EXPECT_LT(ui->alpha, 1);
    WaitShown();
    for (Text* t : {nameText, headerText, descText}) EXPECT_FLOAT_EQ(t->color().a, 1) << t->name();
    ASSERT_TRUE(TickUntil([&] { return !typed->isTyping(); }));
    EXPECT_EQ(descText->text(), "A rusty key");
    // Taking the volume and reading the text do not give the item yet; only the exit does.
    EXPECT_TRUE(pickedUp.empty());

    // Press runs its listeners at once: everything down to the menu check is expected to hold with
    // no frame in between.
    exit->Press();
    EXPECT_EQ(pickedUp, std::vector<std::string>{"Key"});
    EXPECT_EQ(nameText->text(), "");
    EXPECT_EQ(headerText->text(), "");
    EXPECT_EQ(descText->text(), "");
    EXPECT_EQ(ui->alpha, 0);
    for (Text* t : {nameText, headerText, descText}) EXPECT_FLOAT_EQ(t->color().a, 0) << t->name();
    EXPECT_EQ(panel->anchoredPosition(), parked);
    EXPECT_FALSE(quad->Draw());
    EXPECT_FALSE(state->LockedPosition());
    EXPECT_EQ(state->cameraState(), PlayerState::State::World);
    EXPECT_TRUE(menu->enabled());
    Ref<game::Item> gone(&item);
    // Destruction is checked only after a frame has passed, unlike the cleared display.
    Tick();
    EXPECT_FALSE(gone.IsAlive());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ItemDisplayTest, AColliderWithoutHandlerLeavesThePickupButSwitchesMaterials) {
    auto& item = MakeItem("Key", {0, 0.5f, 10});
    Tick();
    host->Clear();
    // Placed well away from the player at the origin, so that the crate is the only thing that
    // enters it.
    auto& pickup = MakePickup(item, {5, 1, 5});
    Ref<SceneObject> volume(&pickup.gameObject());
    MakeWalker("Crate", {5, 0, 5});
    Ticks(3);
    EXPECT_TRUE(log().Contains("couldn't find item handler!"));
    EXPECT_TRUE(volume.IsAlive());
    EXPECT_EQ(pickups, 0);
    // The material switch happens although no handler was found and the item was not taken.
    EXPECT_TRUE(Materials(item, uiMat));
    EXPECT_FALSE(state->LockedPosition());
    EXPECT_TRUE(host->calls().empty());
}

TEST_F(ItemDisplayTest, SpinStopsAndReturnsToRestUnlessAlwaysRotate) {
    // Both passes share one scene, so the exit and the frame at the end of the loop must finish
    // the first item before the second is made.
    for (bool always : {false, true}) {
        auto& item = MakeItem("Item", {0, 0.5f, 3}, [&](game::Item& i) { i.alwaysRotate = always; });
        Ticks(5);
        const Quaternion before = item.localRotater->localRotation();
        EXPECT_GT(Angle(before, Quaternion(1, 0, 0, 0)), 1) << "spins in the world";
        MakePickup(item);
        // Lets the volume be entered before the wait, so that the quad is not looked at too early.
        Tick();
        ASSERT_TRUE(TickUntil([&] { return quad->Draw(); }, 100));
        Ticks(3);
        const float rest = Angle(item.localRotater->localRotation(), Quaternion(1, 0, 0, 0));
        EXPECT_EQ(item.shouldRotate, !always ? false : true) << always;
        if (always) EXPECT_GT(rest, 1) << "keeps spinning";
        else EXPECT_LT(rest, 1e-2f) << "back at rest";
        // Being away from rest could also mean stopped at an odd angle, so one more frame has to
        // show movement.
        if (always) {
            const Quaternion q = item.localRotater->localRotation();
            Tick();
            EXPECT_GT(Angle(q, item.localRotater->localRotation()), 1);
        }
        exit->Press();
        Tick();
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ItemDisplayTest, OpenPauseMenuClosesAndStaysBlockedUntilExit) {
    auto& item = MakeItem("Key", {0, 0.5f, 3});
    Tick();
    pauseButton->Press();
    ASSERT_TRUE(menu->IsPaused());
    // Called directly, with no pickup volume, while the pause menu is open.
    ui->ShowItem(&item);
    EXPECT_FALSE(menu->IsPaused());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(menu->enabled());
    // The button can still be pressed, but the disabled menu must not react. It is tried again
    // once the panel is fully shown, since the block has to last for the whole inspection.
    pauseButton->Press();
    EXPECT_FALSE(menu->IsPaused()) << "blocked while inspecting";
    WaitShown();
    pauseButton->Press();
    EXPECT_FALSE(menu->IsPaused());
    exit->Press();
    EXPECT_TRUE(menu->enabled());
    pauseButton->Press();
    EXPECT_TRUE(menu->IsPaused());
}

TEST_F(ItemDisplayTest, ExitWhileTypingClearsAtOnceAndStillRunsPickUp) {
    auto& item = MakeItem("Key", {0, 0.5f, 3});
    Tick();
    ui->ShowItem(&item);
    // Waits for at least one visible character, so the exit really cuts into the 11-character text
    // and there is something to clear.
    ASSERT_TRUE(TickUntil([&] { return typed->isTyping() && !descText->text().empty(); }, 200));
    exit->Press();
    EXPECT_FALSE(typed->isTyping());
    EXPECT_EQ(descText->text(), "");
    EXPECT_EQ(pickedUp.size(), 1u);
    // Enough further frames for leftover typing or fading to show itself if the exit had not ended
    // it.
    Ticks(40);
    EXPECT_EQ(descText->text(), "");
    EXPECT_EQ(ui->alpha, 0) << "the fade-in does not come back after the exit";
}

TEST_F(ItemDisplayTest, FlashLightItemGivesTheLightOnExit) {
    auto& light = MakeFlashLight();
    auto& item = MakeItem<game::FlashLightItem>("Torch", {0, 0.5f, 3});
    Tick();
    EXPECT_FALSE(light.Activated);
    ui->ShowItem(&item);
    WaitShown();
    // Having the item on display is not enough to turn the light on; that comes with the exit.
    EXPECT_FALSE(light.toggle());
    exit->Press();
    EXPECT_EQ(pickedUp, std::vector<std::string>{"Torch"});
    EXPECT_TRUE(light.Activated);
    EXPECT_TRUE(light.toggle());
    EXPECT_TRUE(light.lightSource->enabled());
    EXPECT_EQ(Errors(), 0);
}

// Leaves the interface and the player to each test, since some need neither and others need them
// late or altered.
class ItemBasicsTest : public ItemTest {};

TEST_F(ItemBasicsTest, SetLayerPicksInspectionMaterialsForAnyNonZero) {
    auto& item = MakeItem("Key", {0, 0, 3});
    Tick();
    // The layer is a float and only 0 means world. The 0.5 case matters: cut down to an integer it
    // would be 0 and pick the wrong material.
    for (auto [layer, ui] : {std::pair{2.0f, true}, {0.0f, false}, {1.0f, true}, {-1.0f, true}, {0.5f, true}}) {
        item.SetLayer(layer);
        EXPECT_TRUE(Materials(item, ui ? uiMat : worldMat)) << layer;
    }
    item.SetWorld();
    EXPECT_TRUE(Materials(item, worldMat));
    item.SetUI();
    EXPECT_TRUE(Materials(item, uiMat));
}

TEST_F(ItemBasicsTest, ExtentsFollowTheMeshScaleAndRotation) {
    auto& item = MakeItem("Key", {0, 0, 3}, [](game::Item& i) {
        i.transform().localScale({2, 1, 1});
        i.transform().rotation(Euler(0, 90, 0));
    });
    Tick();
    // The 1 x 0.5 x 2 mesh becomes 2 x 0.5 x 2 by the scale, and the quarter turn then swaps x and
    // z, so z would be 1 here if the scale were ignored.
    EXPECT_NEAR(item.AABB.x, 2, 1e-4f);
    EXPECT_NEAR(item.AABB.y, 0.5f, 1e-4f);
    EXPECT_NEAR(item.AABB.z, 2, 1e-4f);
    // A quarter turn sends one axis to its negative, so an extent turned like a plain vector could
    // fall below zero.
    EXPECT_GE(item.AABB.x, 0);
}

TEST_F(ItemBasicsTest, OffscreenPositionIsFixedAtStartUpAndSnapped) {
    MakeUI({-1, 0.5f});
    MakePlayer();
    // The stored position keeps its half pixel, (-1100, 400.5), while the panel is placed at the
    // rounded (-1100, 401).
    const Vector2 want{-(300 + 800), std::round((201 + 600) * 0.5f)};
    EXPECT_EQ(ui->offscreenPos, Vector2(-(300 + 800), (201 + 600) * 0.5f));
    EXPECT_EQ(panel->anchoredPosition(), want);
    auto& item = MakeItem("Key", {0, 0.5f, 3});
    Tick();
    // Doubling the screen after start-up must not move the parking place: the panel goes back to
    // the position worked out for 800 x 600.
    Screen::SetResolution(1600, 1200);
    ui->ShowItem(&item);
    WaitShown();
    exit->Press();
    EXPECT_EQ(panel->anchoredPosition(), want);
}

TEST_F(ItemBasicsTest, ADisplayWithNoPlayerYetIsNoFault) {
    MakeUI();  // the interface root comes with the title, before any level brings a player
    Ticks(5);
    EXPECT_EQ(Errors(), 0);
    MakePlayer();
    auto& item = MakeItem("Key", {0, 1.6f, 3});
    Tick();
    ui->ShowItem(&item);
    WaitShown();
    EXPECT_EQ(ui->mainCam.Get(), controls) << "the camera is found when an item is shown";
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ItemBasicsTest, MissingPiecesAreLoggedErrorsNotCrashes) {
    MakeUI();
    ui->pauseMenu = nullptr;
    Tick();  // no player: the display has no camera
    auto& item = MakeItem("Key", {0, 0, 3}, [](game::Item& i) { i.targetObj = nullptr; });
    Tick();
    ui->ShowItem(&item);
    // Asking for a null item while another is on display is logged and leaves that one in place;
    // its name is still shown below.
    ui->ShowItem(nullptr);
    EXPECT_TRUE(log().Contains("no CameraControls in the scenes"));
    EXPECT_TRUE(log().Contains("targetObj is not set"));
    EXPECT_TRUE(log().Contains("ShowItem was given no item"));
    // Even without a camera, a target or a pause menu, the display has to reach its shown state
    // and the exit has to give the item.
    WaitShown();
    EXPECT_EQ(nameText->text(), "Key");
    exit->Press();
    EXPECT_EQ(pickedUp.size(), 1u);
    EXPECT_EQ(state->cameraState(), PlayerState::State::World);
}

}  // namespace
