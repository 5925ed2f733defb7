/*
 * Builds a small playable scene in which an item can be picked up, inspected and given to the
 * player. MakeUI and MakePlayer make the two halves, and MakeItem and MakePickup add what the
 * player meets; the raw pointers they fill in are how tests reach the scene afterwards. One player
 * state object is shared by the display, the movement, the camera controls and the camera targets,
 * so a lock set by one is seen by the others. A test can build the halves in either order or leave
 * one out, but must not use a pointer whose builder has not run.
 */
#pragma once
// The scene an inspection needs: the interface root with the pause menu and
// the item display, a player standing on a floor with its camera, and an item
// before it with a spinning part and a camera target.

#include <memory>
#include <string>
#include <type_traits>

#include "engine/host/Host.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Mesh.h"
#include "engine/ui/UI.h"
#include "game/core/GameUIManager.h"
#include "game/core/ObjectFloat.h"
#include "game/core/ObjectTimer.h"
#include "game/effects/CameraQuad.h"
#include "game/flow/TabBehavior.h"
#include "game/input/JoyUI.h"
#include "game/interaction/FlashLightItem.h"
#include "game/interaction/ItemPickup.h"
#include "game/interaction/ItemUI.h"
#include "game/interaction/PlayerItemHandler.h"
#include "game/services/ADSS.h"

#include "game_flow/FlowFixture.h"

namespace items_test {

using engine::Vector2;
using engine::Vector3;

// Googletest makes a new fixture object for every test, so the shared settings and materials below
// start fresh each time and nothing carries over through them.
class ItemTest : public flow_test::FlowTest {
protected:
    // Records the calls made to the host, so a test can count them and read their names; clear it
    // first to see only the calls of one step.
    std::shared_ptr<engine::RecordingHost> host = std::make_shared<engine::RecordingHost>();
    std::shared_ptr<game::PlayerState> state = std::make_shared<game::PlayerState>();
    std::shared_ptr<game::ObjectFloat> sensitivity = std::make_shared<game::ObjectFloat>(0.5f);
    std::shared_ptr<game::ObjectFloat> fov = std::make_shared<game::ObjectFloat>(0.5f);
    std::shared_ptr<game::ObjectFloat> maxSlide = std::make_shared<game::ObjectFloat>(3.0f);
    std::shared_ptr<game::ObjectTimer> cooldown = std::make_shared<game::ObjectTimer>(1.0f);
    // Two separate objects with no settings of their own: tests tell world from inspection look by
    // which pointer the renderer holds.
    std::shared_ptr<engine::Material> worldMat = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> uiMat = std::make_shared<engine::Material>();

    game::ItemUI* ui = nullptr;
    game::PauseMenuBehavior* menu = nullptr;
    engine::Button* pauseButton = nullptr;
    engine::Button* exit = nullptr;
    engine::Text *nameText = nullptr, *headerText = nullptr, *descText = nullptr;
    game::TypedText* typed = nullptr;
    engine::RectTransform* panel = nullptr;
    game::CameraControls* controls = nullptr;
    game::PlayerItemHandler* handler = nullptr;
    game::CameraQuad* quad = nullptr;

    void SetUp() override {
        FlowTest::SetUp();
        engine::Host::Use(host);
        // The layout below relies on this size: full-screen rects are 800 x 600 around (400, 300),
        // and the parked position of the panel is worked out from it.
        engine::Screen::SetResolution(800, 600);
        state->ResetState();
        Make("ADSS").AddComponent<game::ADSS>();
    }

    engine::Text* Label(const std::string& name, engine::Transform& parent) {
        return MakeRect(name, parent, {100, 100}, {200, 30}).AddComponent<engine::Text>();
    }

    /// The interface root with the pause button, the pause menu and the item display
    /// (a 300 x 201 panel at (600, 300) parked toward offscreenDirection).
    void MakeUI(Vector2 offscreenDirection = {1, 0}) {
        engine::BuildScope scope;
        auto& root = engine::CreateUIObject("UI");
        root.AddComponent<engine::Canvas>();
        root.AddComponent<game::GameUIManager>();
        pauseButton = MakeRect("Button_Pause", root.transform(), {20, 20}, {40, 40}).AddComponent<engine::Button>();
        auto& menuObj = MakeRect("PauseMenu", root.transform(), {400, 300}, {800, 600});
        auto* background =
            MakeRect("Background", menuObj.transform(), {400, 300}, {800, 600}).AddComponent<engine::Image>();
        auto* tab = MakeRect("Options", menuObj.transform(), {400, 300}, {800, 600}).AddComponent<game::TabBehavior>();
        MakeRect("Settings", tab->transform(), {50, 50}, {80, 40}).AddComponent<engine::Button>();
        menu = menuObj.AddComponent<game::PauseMenuBehavior>();
        menu->background = background;
        menu->optionsTab = tab;

        auto& display = MakeRect("ItemUI", root.transform(), {400, 300}, {800, 600});
        // With the odd height, a direction of 0.5 in y gives (201 + 600) * 0.5 = 400.5, a half
        // pixel that makes the snapping of the parked panel visible.
        auto& panelObj = MakeRect("Panel", display.transform(), {600, 300}, {300, 201});
        panel = panelObj.GetComponent<engine::RectTransform>();
        nameText = Label("Name", panelObj.transform());
        headerText = Label("Header", panelObj.transform());
        descText = Label("Description", panelObj.transform());
        // Sits on the same object as the label it writes to; the display gets this component for
        // the description, while name and header are plain labels.
        typed = descText->gameObject().AddComponent<game::TypedText>();
        typed->text = descText;
        typed->timeBetweenCharacters = 0.1f;
        typed->maxTimeToType = 10;
        exit = MakeRect("Exit", panelObj.transform(), {150, 20}, {80, 30}).AddComponent<engine::Button>();
        auto& spot = MakeRect("ItemSpot", display.transform(), {0, 0}, {10, 10});
        // Anchored to the middle, so the zero offset means the screen centre, (400, 300) at 800 x
        // 600, whatever the resolution becomes later.
        spot.GetComponent<engine::RectTransform>()->anchorMin({0.5f, 0.5f});
        spot.GetComponent<engine::RectTransform>()->anchorMax({0.5f, 0.5f});

        ui = display.AddComponent<game::ItemUI>();
        ui->state = state;
        ui->pauseMenu = menu;
        ui->nameText = nameText;
        ui->headerText = headerText;
        ui->descrptText = typed;
        ui->exitBtn = exit;
        ui->textFadeDuration = 0.5f;
        ui->panel = panel;
        // Scales the distance the panel is parked away: (1, 0) moves it 300 + 800 = 1100 to the
        // right and leaves its height alone.
        ui->offscreenDirection = offscreenDirection;
        ui->itemPosition = spot.GetComponent<engine::RectTransform>();
        ui->raiseTime = 0.5f;
        ui->moveTime = 0.5f;
    }

    /// The player on a floor at the origin, looking along +Z, eye at 1.6, with the camera quad on its pivot.
    void MakePlayer() {
        {
            // The inner block ends this scope before the frames at the end of the method run, so
            // they meet a player that is complete and wired.
            engine::BuildScope scope;
            auto& joy = Make("JoyUI");
            Make("Button_Space", &joy.transform());
            Make("Button_E", &joy.transform());
            joy.AddComponent<game::JoyUI>();
            auto& floor = Make("Floor");
            // The floor is 1 thick, so a centre at -0.5 puts its top at y = 0, where the player
            // stands.
            floor.transform().position({0, -0.5f, 0});
            floor.AddComponent<engine::BoxCollider>()->size({100, 1, 100});
            auto& obj = Make("Player");
            auto* cc = obj.AddComponent<engine::CharacterController>();
            cc->center({0, 1, 0});
            auto* pm = obj.AddComponent<game::PlayerMovement>();
            pm->state = state;
            pm->maxSlideSpeed = maxSlide;
            pm->crawlCooldown = cooldown;
            pm->crawlCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
            auto& pivot = Make("Pivot", &obj.transform());
            // This is the eye height: a raised item is expected to stop level with this pivot.
            pivot.transform().localPosition({0, 1.6f, 0});
            auto* cam = pivot.AddComponent<engine::Camera>();
            quad = Make("Quad", &pivot.transform()).AddComponent<game::CameraQuad>();
            quad->gameObject().AddComponent<engine::MeshFilter>();
            quad->gameObject().AddComponent<engine::MeshRenderer>();
            quad->cam = cam;
            quad->mat = std::make_shared<engine::Material>();
            controls = obj.AddComponent<game::CameraControls>();
            controls->state = state;
            controls->movement = pm;
            controls->controller = cc;
            controls->camPivot = &pivot.transform();
            controls->cam = cam;
            controls->sensitivity = sensitivity;
            controls->FOV = fov;
            handler = obj.AddComponent<game::PlayerItemHandler>();
        }
        Ticks(10);
    }

    /// A 1 x 0.5 x 2 item at position with a spinning part and a camera target.
    template <typename T = game::Item>
    T& MakeItem(const std::string& name, Vector3 position,
                const std::type_identity_t<std::function<void(T&)>>& setup = {}) {
        engine::BuildScope scope;
        auto& obj = Make(name);
        obj.transform().position(position);
        auto mesh = std::make_shared<engine::Mesh>();
        // Three different sides, so a test on the extents can tell the axes apart.
        mesh->bounds(engine::Bounds(Vector3(0), {1, 0.5f, 2}));
        auto* filter = obj.AddComponent<engine::MeshFilter>();
        filter->sharedMesh(mesh);
        auto* rndr = obj.AddComponent<engine::MeshRenderer>();
        auto& spinner = Make("Spinner", &obj.transform());
        auto* target = Make("Target", &obj.transform()).AddComponent<game::CameraTarget>();
        target->pState = state;
        T& item = *obj.AddComponent<T>();
        item.itemName = "Key";
        item.uiData = {"Found", "A rusty key"};
        item.targetObj = target;
        // Depth at which the item is held before the camera; tests project the screen centre to
        // this depth to find where it should be.
        item.distanceFromCamera = 1.5f;
        item.filter = filter;
        item.rndr = rndr;
        item.objectMaterials = {worldMat};
        item.uiMaterials = {uiMat};
        item.localRotater = &spinner.transform();
        item.rotateSpeed = 90;
        // Stores the object name passed to MakeItem, not itemName, which is "Key" for every item
        // unless setup changes it.
        item.OnPickUp.Add([this, name] { pickedUp.push_back(name); });
        // Runs last, so a test can override any default above, and still inside the build scope.
        // The std::type_identity_t in the signature keeps T from being deduced from setup, so a
        // lambda can be passed directly and T is either named by the caller or the default.
        if (setup) setup(item);
        return item;
    }

    /// A pickup volume for item around the player, entered on the next physics step.
    game::ItemPickup& MakePickup(game::Item& item, Vector3 at = {0, 1, 0}) {
        return MakeVolume<game::ItemPickup>("Pickup", at, [&](game::ItemPickup& p) {
            p.item = &item;
            // Counts volumes taken, apart from pickedUp, which grows only when the item's own
            // OnPickUp runs. During an inspection the first has already changed and the second has
            // not.
            p.OnPickup.Add([this] { pickups++; });
        });
    }

    /// Ticks until the panel is on screen with its texts faded in.
    void WaitShown() {
        // A fatal assertion leaves only this helper, not the calling test, so on a timeout the
        // test's later checks still run.
        ASSERT_TRUE(TickUntil([&] { return ui->alpha >= 1; }, 300));
    }
    // Compares the whole list by pointer, so it is true only when the renderer holds exactly this
    // one material.
    bool Materials(game::Item& item, const std::shared_ptr<engine::Material>& m) {
        return item.rndr->sharedMaterials() == std::vector<std::shared_ptr<engine::Material>>{m};
    }

    // Both are filled by listeners that capture this, so they are valid only while the test object
    // lives.
    std::vector<std::string> pickedUp;
    int pickups = 0;
};

}  // namespace items_test
