#pragma once
// Scene pieces the interaction tests share: the interface root with the touch
// panel and the prompt, a view that carries the interacter, and usable boxes
// in front of it.

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/ui/UI.h"
#include "game/core/GameUIManager.h"
#include "game/effects/TypedText.h"
#include "game/input/JoyUI.h"
#include "game/interaction/InteractText.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableChain.h"
#include "game/interaction/Interacter.h"

#include "game_flow/FlowFixture.h"

namespace interaction_test {

class InteractionTest : public flow_test::FlowTest {
protected:
    /// The interface root "UI" (a canvas) holding the panel "JoyUI" with "Button_E" at
    /// (200,0)-(300,100) and "Button_Space", the button "Button_F" at (0,0)-(100,100),
    /// and the prompt (typing 0.1 s a character, with its hint).
    void MakeUI(bool withPrompt = true) {
        engine::BuildScope scope;
        auto& root = engine::CreateUIObject("UI");
        root.AddComponent<engine::Canvas>();
        root.AddComponent<game::GameUIManager>();
        auto& panel = engine::CreateUIObject("JoyUI", &root.transform());
        auto& panelRect = *panel.GetComponent<engine::RectTransform>();
        panelRect.anchorMin({0, 0});
        panelRect.anchorMax({1, 1});
        panelRect.sizeDelta({0, 0});
        joy = panel.AddComponent<game::JoyUI>();
        buttonE = &MakeButton("Button_E", 200, panel);
        MakeButton("Button_Space", 400, panel);
        MakeButton("Button_F", 0, root);
        if (!withPrompt) return;
        auto& promptObj = engine::CreateUIObject("InteractText", &root.transform());
        prompt = promptObj.AddComponent<game::InteractText>();
        auto& descObj = engine::CreateUIObject("Description", &promptObj.transform());
        label = descObj.AddComponent<engine::Text>();
        typed = descObj.AddComponent<game::TypedText>();
        typed->text = label;
        typed->timeBetweenCharacters = 0.1f;
        typed->maxTimeToType = 10;
        hint = engine::CreateUIObject("Hint", &promptObj.transform()).AddComponent<engine::Text>();
        hint->text("[E]");
        prompt->descriptionText = typed;
        prompt->buttonPromptText = hint;
    }

    /// The player's view at the origin looking along +Z, casting 5 units, with the panel when there is one.
    game::Interacter& MakeView() {
        interacter = &MakeWith<game::Interacter>("View", [&](game::Interacter& i) {
            i.interactRadius = 5;
            i.joyUI = joy;
        });
        return *interacter;
    }

    /// A 1-unit box 3 units ahead of the origin, turned by yaw degrees, on layer.
    engine::SceneObject& MakeBox(const std::string& name, float yaw, int layer = 0) {
        auto& obj = Make(name);
        obj.layer(layer);
        obj.transform().position(engine::Quaternion(engine::Euler(0, yaw, 0)) * engine::Vector3(0, 0, 3));
        obj.AddComponent<engine::BoxCollider>()->size({1, 1, 1});
        return obj;
    }
    /// A usable box; its uses are counted in used[name].
    template <typename T = game::Interactable>
    T& MakeUsable(const std::string& name, float yaw, const std::string& text) {
        auto& obj = MakeBox(name, yaw);
        T& usable = *obj.AddComponent<T>();
        usable.interactText = text;
        usable.OnInteract.Add([this, name] { uses.push_back(name); });
        return usable;
    }

    /// Turns the view to yaw degrees (0 looks straight ahead, along +Z).
    void Look(float yaw) { interacter->transform().rotation(engine::Euler(0, yaw, 0)); }
    /// Whether the interact button shows.
    bool ButtonShown() const { return buttonE->activeSelf(); }
    /// Waits until the prompt has typed out.
    void FinishTyping() {
        ASSERT_TRUE(TickUntil([&] { return !typed->isTyping(); }));
    }

    engine::SceneObject& MakeButton(const std::string& name, float x, engine::SceneObject& parent) {
        auto& b = engine::CreateUIObject(name, &parent.transform());
        auto& rt = *b.GetComponent<engine::RectTransform>();
        rt.anchorMin({0, 0});
        rt.anchorMax({0, 0});
        rt.pivot({0, 0});
        rt.sizeDelta({100, 100});
        rt.anchoredPosition({x, 0});
        b.AddComponent<engine::Image>();
        b.AddComponent<engine::Button>();
        return b;
    }

    game::JoyUI* joy = nullptr;
    engine::SceneObject* buttonE = nullptr;
    game::InteractText* prompt = nullptr;
    game::TypedText* typed = nullptr;
    engine::Text* label = nullptr;
    engine::Text* hint = nullptr;
    game::Interacter* interacter = nullptr;
    std::vector<std::string> uses;
};

}  // namespace interaction_test
