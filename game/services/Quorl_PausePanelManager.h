#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

/// The framework's overlay canvas with a tip panel (a text and one button) and
/// a pause panel (a promotional picture and a continue button). It shows the
/// healthy-gaming notice at intervals, shows tips on request, and can hold a
/// caller's message back until the player has gone through the tip and the
/// pause panel. Only one message waits at a time; while it waits no other tip
/// or notice is shown.
class Quorl_PausePanelManager : public engine::Behaviour {
    ENGINE_TYPE(Quorl_PausePanelManager)
public:
    /// The manager; nullptr before one exists or once it is gone.
    static Quorl_PausePanelManager* instance();

    /// Suffix that marks the name of an object whose message waits.
    static inline const std::string Quorl_TYPE = "_Tesk";

    std::string 健康提示 = "健康游戏提醒：请合理安排游戏时间。";  ///< The healthy-gaming notice.
    std::vector<std::string> 宣传图;  ///< Promotional pictures (sprite names) for the pause panel; at least one.
    bool 定时提示 = false;            ///< Whether the notice repeats on a timer.
    int TipDelay = 30;       ///< Interval of the notice, seconds of game time; the first comes after 1.5 x. [>= 1]
    bool 跨场景展示 = true;  ///< Whether the canvas survives scene loads.
    engine::Ref<engine::SceneObject> TipPanel;    ///< The tip: a text and one button.
    engine::Ref<engine::SceneObject> PausePanel;  ///< The pause panel: a picture and a continue button.
    engine::Ref<engine::Text> TipPanelText;       ///< The tip panel's text.
    float m_TimeScale = 1;  ///< The time scale to restore after a pause panel (stored by each tip request).

    /// The object whose message waits (carrying the marked name), or nullptr.
    static engine::SceneObject* GameObjectName();
    /// Its name before it was marked; empty when nothing waits.
    static const std::string& preGameObjectName() { return preName_.get(); }
    /// The held-back operation; empty when nothing waits.
    static const std::string& MethodName() { return method_.get(); }
    /// The held-back string argument; empty when nothing waits.
    static const std::string& CallBackValue() { return value_.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    /// Preparation when the component is added in the editor: names the object,
    /// sets up its canvas and builds the tip and pause panels that are missing.
    void Reset() override;

    /// The timed healthy-gaming notice: shown unless a message waits, then again after TipDelay seconds.
    void ShowTip();
    /// Shows a tip, unless a message waits.
    void ShowTip(const std::string& info);
    /// Shows a tip whose button stays unusable for Delay seconds of real time, counting down on its label.
    void ShowTip(const std::string& info, int Delay);
    /// Shows a tip and holds back the message _method(_value) for target until the
    /// player has gone through the tip and the pause panel. The target is renamed
    /// with Quorl_TYPE while it waits.
    void ShowTip(engine::SceneObject* target, const std::string& _method, const std::string& _value,
                 const std::string& info);
    /// Delivers the held-back message, gives the target its name back and forgets the message.
    void CallBack();
    /// One picture of 宣传图, chosen uniformly; empty when the list is empty.
    std::string RandomImage();

    /// Calls the host method ADName without arguments; failures are dropped silently.
    void ShowAD(const std::string& ADName);
    /// "ShowOPPO", then "ShowVIVO".
    void ShowOV();

    /// Whether a message waits; forgets one whose target is gone.
    static bool IsWaiting();

private:
    void OnTipButton();
    void OnPauseButton();
    void ShowTipPanel(const std::string& info);
    engine::Button* TipButton() const;
    engine::Routine Countdown(engine::Ref<engine::Button> button, int n);
    static void ClearWaiting();

    engine::RoutineHandle countdown_;
    std::string countdownLabel_;  // the label a running countdown will restore

    static engine::StaticValue<engine::Ref<Quorl_PausePanelManager>> instance_;
    static engine::StaticValue<engine::Ref<engine::SceneObject>> waiting_;
    static engine::StaticObject<std::string> preName_;
    static engine::StaticObject<std::string> method_;
    static engine::StaticObject<std::string> value_;
};

}  // namespace game
