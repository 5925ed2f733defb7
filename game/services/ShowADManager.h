#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/services/ADList.h"

namespace game {

/// The ad-button registry: whenever a new scene becomes active it listens to
/// every button and toggle of the loaded scenes, and each press asks the host
/// for the placement the button lists of "btnManager" give the pressed object's
/// name (the anywhere ad for a name in no exempting list). Holding two keys on
/// a developer keyboard while pressing edits those lists.
class ShowADManager : public engine::Behaviour {
    ENGINE_TYPE(ShowADManager)
public:
    /// The active scene at the last registration; no scene before the first.
    engine::Scene _thisScene;
    /// What the last registration found (and refreshes added).
    std::vector<engine::Ref<engine::Button>> _allButton;
    std::vector<engine::Ref<engine::Toggle>> _allToggle;

    /// The button lists, loaded from the resource "btnManager" when the first registry is created.
    static std::shared_ptr<ADList> _ADList();
    /// The first registry created; nullptr before one exists or once it is gone.
    static ShowADManager* _instance();
    static ShowADManager* ShowADOnAnyWhereInstance() { return _instance(); }

    void Awake() override;
    void OnDestroy() override;
    /// Preparation when the component is added in the editor.
    void Reset() override;

    /// Registers the loaded scenes once the active scene has changed and finished loading.
    void isNewScene();
    /// Listens to every button and toggle of the loaded scenes, from scratch.
    void CreateListener();
    /// Listens to the buttons and toggles that appeared since the last registration.
    void RefreshBtnList_Con();

    /// What a registered press does: the developer chords, then the placements the lists give.
    static void ClickEvent(const std::string& btn_name);
    /// Logs "更新列表" and refreshes the registration one second of game time later.
    static void RefreshBtnList();
    /// Whether the list of ad_type holds btn_name; the second form then runs ADMethpd (if given).
    static bool checkButton(ADType ad_type, const std::string& btn_name);
    static bool checkButton(ADType ad_type, const std::string& btn_name, const std::function<void()>& ADMethpd);
    /// With both keys held, adds btn_name to the list of adType (once).
    static void AdAddBtn(engine::KeyCode key_1, engine::KeyCode key_2, ADType adType, const std::string& btn_name);
    /// With both keys held, removes btn_name from every list that holds it.
    static void AdRemoveBtn(engine::KeyCode key_1, engine::KeyCode key_2, const std::string& btn_name);

private:
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    /// Gives the button or toggle the press listener unless it already carries it; true when it was new.
    bool Listen(engine::Button& button);
    bool Listen(engine::Toggle& toggle);
    template <typename Fn>
    static void ForEachLoadedObject(const Fn& visit);

    // The widgets carrying this registry's listener, by id, so a later registration adds no second one.
    std::unordered_map<engine::InstanceId, engine::Ref<engine::Object>> listened_;

    static engine::StaticValue<engine::Ref<ShowADManager>> instance_;
    static engine::StaticValue<std::shared_ptr<ADList>> adList_;
};

}  // namespace game
