/*
 * Turns button and toggle presses into ad requests, chosen by the pressed object's name. Awake
 * elects one registry, loads the lists and subscribes to scene loads; isNewScene waits for the
 * active scene, and CreateListener attaches the listeners. A press then reaches the static
 * ClickEvent, which edits the lists if developer keys are held and afterwards looks the name up in
 * them. The lists are static and shared, so an edit applies to later presses in other scenes too.
 */
#include "game/services/ShowADManager.h"

#include "engine/core/Fields.h"
#include "engine/core/Find.h"
#include "game/services/QuorlADManager.h"
#include "game/services/Quorl_KuoZhan.h"

namespace game {

engine::StaticValue<engine::Ref<ShowADManager>> ShowADManager::instance_{engine::Ref<ShowADManager>()};
engine::StaticValue<std::shared_ptr<ADList>> ShowADManager::adList_{nullptr};

// Invoke looks up isNewScene and RefreshBtnList_Con by these strings, so they must stay the same
// as in the calls.
ENGINE_MESSAGES(ShowADManager) {
    m.Op("isNewScene", &ShowADManager::isNewScene)
        .Op("CreateListener", &ShowADManager::CreateListener)
        .Op("RefreshBtnList_Con", &ShowADManager::RefreshBtnList_Con);
}

std::shared_ptr<ADList> ShowADManager::_ADList() { return adList_.get(); }

ShowADManager* ShowADManager::_instance() { return instance_.get().Get(); }

void ShowADManager::Awake() {
    if (ShowADManager* first = _instance(); first && first != this) {
        // A copy on the first registry's own object must not take that object with it.
        if (&first->gameObject() == &gameObject()) engine::Destroy(this);
        else engine::Destroy(&gameObject());
        // A copy leaves before loading lists or subscribing, so scene loads are handled by the
        // first registry.
        return;
    }
    instance_ = engine::Ref<ShowADManager>(*this);
    adList_ = engine::Resources::Load<ADList>("btnManager");
    engine::DontDestroyOnLoad(gameObject());
    engine::SceneManager::sceneLoaded().Add(this, &ShowADManager::OnSceneLoaded);
    // Called directly so that the scene already active is registered without waiting for another
    // load event.
    isNewScene();
}

// The scene event outlives this object, so the handler has to be taken off here.
void ShowADManager::OnDestroy() { engine::SceneManager::sceneLoaded().Remove(this, &ShowADManager::OnSceneLoaded); }

void ShowADManager::Reset() {
    Quorl_KuoZhan::Zero(transform());
    engine::Log::Info("按钮检测器已就绪");
    if (!GetComponent<QuorlADManager>()) gameObject().AddComponent<QuorlADManager>();
    if (gameObject().name() != "Quorl_ADManager") gameObject().name("Quorl_ADManager");
}

void ShowADManager::OnSceneLoaded(engine::Scene, engine::LoadSceneMode) { isNewScene(); }

void ShowADManager::isNewScene() {
    engine::Log::Info("检测场景加载是否完成");
    engine::Scene active = engine::SceneManager::GetActiveScene();
    // CreateListener updates _thisScene, and this test then ends the half-second polling. A scene
    // loaded beside an unchanged active scene also stops here; RefreshBtnList_Con can pick up its
    // widgets.
    if (active == _thisScene) return;
    if (active.isLoaded()) CreateListener();
    else Invoke("isNewScene", 0.5f);
}

template <typename Fn>
void ShowADManager::ForEachLoadedObject(const Fn& visit) {
    engine::ForEachSceneObject([&](engine::SceneObject& o) {
        const engine::SceneData* scene = o.sceneData();
        // Skips objects about to be destroyed and those whose scene has not finished loading, so
        // neither gets a listener.
        if (scene && scene->isLoaded && !o.IsDestroyPending()) visit(o);
        return true;
    });
}

// The visible lists are rebuilt from nothing, but listened_ is kept apart from dead entries. A
// button that survived the scene change is thus listed again without a second listener, which
// would double its requests.
void ShowADManager::CreateListener() {
    _allButton.clear();
    _allToggle.clear();
    _thisScene = engine::SceneManager::GetActiveScene();
    engine::Log::Info("新场景已加载，场景名字" + _thisScene.name());
    ForEachLoadedObject([&](engine::SceneObject& o) {
        if (auto* button = o.GetComponent<engine::Button>()) _allButton.emplace_back(*button);
        if (auto* toggle = o.GetComponent<engine::Toggle>()) _allToggle.emplace_back(*toggle);
    });
    std::erase_if(listened_, [](const auto& entry) { return !entry.second.IsAlive(); });
    for (const auto& button : _allButton) Listen(*button.Get());
    for (const auto& toggle : _allToggle) Listen(*toggle.Get());
}

void ShowADManager::RefreshBtnList_Con() {
    ForEachLoadedObject([&](engine::SceneObject& o) {
        // Listen returns true just for a widget it had not seen, so those already in the list are
        // not appended twice.
        if (auto* button = o.GetComponent<engine::Button>(); button && Listen(*button))
            _allButton.emplace_back(*button);
        if (auto* toggle = o.GetComponent<engine::Toggle>(); toggle && Listen(*toggle))
            _allToggle.emplace_back(*toggle);
    });
}

bool ShowADManager::Listen(engine::Button& button) {
    // The insertion doubles as the test: try_emplace fails when the id is present, and the widget
    // then keeps its one listener.
    if (!listened_.try_emplace(button.GetInstanceID(), engine::Ref<engine::Object>(button)).second) return false;
    // The name is read at press time: the object may have been renamed since.
    engine::Ref<engine::SceneObject> pressed(button.gameObject());
    button.onClick.Add(*this, [pressed] {
        if (engine::SceneObject* o = pressed.Get()) ClickEvent(o->name());
    });
    return true;
}

bool ShowADManager::Listen(engine::Toggle& toggle) {
    if (!listened_.try_emplace(toggle.GetInstanceID(), engine::Ref<engine::Object>(toggle)).second) return false;
    engine::Ref<engine::SceneObject> pressed(toggle.gameObject());
    // The new value is ignored, so switching on and switching off both count as a press.
    toggle.onValueChanged.Add(*this, [pressed](bool) {
        if (engine::SceneObject* o = pressed.Get()) ClickEvent(o->name());
    });
    return true;
}

bool ShowADManager::checkButton(ADType ad_type, const std::string& btn_name) {
    // Without loaded lists no name matches, so ClickEvent falls through to the anywhere ad.
    const ADList* lists = _ADList().get();
    return lists && lists->List(ad_type).Contains(btn_name);
}

bool ShowADManager::checkButton(ADType ad_type, const std::string& btn_name, const std::function<void()>& ADMethpd) {
    if (!checkButton(ad_type, btn_name)) return false;
    if (ADMethpd) ADMethpd();
    return true;
}

void ShowADManager::AdAddBtn(engine::KeyCode key_1, engine::KeyCode key_2, ADType adType, const std::string& btn_name) {
    if (!engine::Input::GetKey(key_1) || !engine::Input::GetKey(key_2)) return;
    ADList* lists = _ADList().get();
    if (!lists) {
        engine::Log::Error("ShowADManager: no button lists (\"btnManager\") are loaded, so '" + btn_name +
                           "' cannot be added");
        return;
    }
    BtnList& list = lists->List(adType);
    // The check keeps a name from being stored again each time the same keys are held during a
    // press.
    if (!list.Contains(btn_name)) list.Add(btn_name);
}

void ShowADManager::AdRemoveBtn(engine::KeyCode key_1, engine::KeyCode key_2, const std::string& btn_name) {
    if (!engine::Input::GetKey(key_1) || !engine::Input::GetKey(key_2)) return;
    ADList* lists = _ADList().get();
    if (!lists) {
        engine::Log::Error("ShowADManager: no button lists (\"btnManager\") are loaded, so '" + btn_name +
                           "' cannot be removed");
        return;
    }
    // Repeats on each list until Remove reports nothing left, so a name entered twice disappears
    // completely.
    for (BtnList& list : lists->按钮列表)
        while (list.Remove(btn_name)) {}
}

void ShowADManager::ClickEvent(const std::string& btn_name) {
    using engine::KeyCode;
    // Edits come before the lookups, so the same press already follows the changed lists. Removal
    // runs last: with T, N and D held, the name is added and then taken out again.
    AdAddBtn(KeyCode::A, KeyCode::N, ADType::OV都弹广告按钮, btn_name);
    AdAddBtn(KeyCode::A, KeyCode::O, ADType::OPPO广告的按钮, btn_name);
    AdAddBtn(KeyCode::A, KeyCode::V, ADType::VIVO广告的按钮, btn_name);
    AdAddBtn(KeyCode::T, KeyCode::N, ADType::测试原生的按钮, btn_name);
    AdAddBtn(KeyCode::T, KeyCode::I, ADType::测试插屏的按钮, btn_name);
    AdAddBtn(KeyCode::T, KeyCode::P, ADType::游戏操作的按钮, btn_name);
    AdAddBtn(KeyCode::T, KeyCode::V, ADType::激励广告的按钮, btn_name);
    AdAddBtn(KeyCode::H, KeyCode::D, ADType::不接广告的按钮, btn_name);
    AdAddBtn(KeyCode::T, KeyCode::C, ADType::更新列表的按钮, btn_name);
    AdRemoveBtn(KeyCode::T, KeyCode::D, btn_name);

    // These checks are independent, so a name in several lists triggers several requests.
    checkButton(ADType::OV都弹广告按钮, btn_name, [] { QuorlADManager::ShowOV(); });
    checkButton(ADType::OPPO广告的按钮, btn_name, &QuorlADManager::ShowOPPO);
    checkButton(ADType::VIVO广告的按钮, btn_name, &QuorlADManager::ShowVIVO);
    checkButton(ADType::测试原生的按钮, btn_name, &QuorlADManager::ShowTestNative);
    checkButton(ADType::测试插屏的按钮, btn_name, &QuorlADManager::ShowTestTable);
    checkButton(ADType::更新列表的按钮, btn_name, &ShowADManager::RefreshBtnList);

    // Takes priority over the two exempting lists below: a name in this list and in one of them
    // still gets the ShowADOnPlay request.
    if (checkButton(ADType::游戏操作的按钮, btn_name)) {
        QuorlADManager::ShowADOnPlay();
        return;
    }
    if (checkButton(ADType::激励广告的按钮, btn_name) || checkButton(ADType::不接广告的按钮, btn_name)) return;
    // Also reached by names matched further up. A name listed just for OPPO causes ShowOPPO and
    // then this request.
    QuorlADManager::ShowADOnAnyWhere();
}

void ShowADManager::RefreshBtnList() {
    engine::Log::Info("更新列表");
    ShowADManager* registry = _instance();
    if (!registry) {
        engine::Log::Error("ShowADManager: no registry exists, so the button lists cannot be refreshed");
        return;
    }
    // Pressing again within the second is harmless to the registration, as Listen skips widgets
    // that already carry the listener.
    registry->Invoke("RefreshBtnList_Con", 1.0f);
}

ENGINE_FIELDS(ShowADManager) {
    f.Field("_allButton", &T::_allButton);
    f.Field("_allToggle", &T::_allToggle);
}

}  // namespace game
