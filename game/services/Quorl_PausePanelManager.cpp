/*
 * Runs a two-step overlay: a tip with one button, then a pause panel whose button resumes the
 * game. A tip request fills the text and shows the tip panel. OnTipButton swaps it for the pause
 * panel and asks the host for its placements, and OnPauseButton closes that panel, restores the
 * time scale and queues CallBack if a message is held. The held message lives in static fields
 * shared by all instances, so a request must store it before the buttons are pressed. Reset builds
 * the panels beforehand, while Awake elects one manager and Start wires the buttons.
 */
#include "game/services/Quorl_PausePanelManager.h"

#include "engine/core/Fields.h"
#include "engine/host/Host.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/services/Quorl_PausePanelController.h"

namespace game {

engine::StaticValue<engine::Ref<Quorl_PausePanelManager>> Quorl_PausePanelManager::instance_{
    engine::Ref<Quorl_PausePanelManager>()};
// This reference yields null once the target is destroyed, while preName_ keeps its text.
// IsWaiting relies on that difference to tell a lost target from no message at all.
engine::StaticValue<engine::Ref<engine::SceneObject>> Quorl_PausePanelManager::waiting_{
    engine::Ref<engine::SceneObject>()};
engine::StaticObject<std::string> Quorl_PausePanelManager::preName_;
engine::StaticObject<std::string> Quorl_PausePanelManager::method_;
engine::StaticObject<std::string> Quorl_PausePanelManager::value_;

ENGINE_MESSAGES(Quorl_PausePanelManager) {
    // Invoke finds these operations by name, so the strings must match those used in Start,
    // ShowTip and OnPauseButton. The cast picks the overload without arguments out of the four
    // named ShowTip.
    m.Op("ShowTip", static_cast<void (Quorl_PausePanelManager::*)()>(&Quorl_PausePanelManager::ShowTip))
        .Op("CallBack", &Quorl_PausePanelManager::CallBack)
        .Op("ShowAD", &Quorl_PausePanelManager::ShowAD)
        .Op("ShowOV", &Quorl_PausePanelManager::ShowOV);
}

namespace {

// The look of the prepared panels, text and buttons, in canvas units.
constexpr engine::Vector2 kPanelSize{800, 600};
constexpr int kFontSize = 45;
constexpr float kButtonInset = 63, kButtonHeight = 75, kButtonWidth = 225;

// Returns a zero size for an object without a RectTransform, so a label made under such a parent
// gets a zero sizeDelta.
engine::Vector2 SizeOf(engine::SceneObject& obj) {
    engine::RectTransform* rect = engine::RectTransform::Find(obj);
    return rect ? rect->rect().size() : engine::Vector2(0);
}

engine::SceneObject& MakePanel(const std::string& panelName, engine::Transform& canvas) {
    engine::SceneObject& panel = engine::CreateUIObject(panelName, &canvas);
    panel.AddComponent<engine::Image>();
    engine::RectTransform& rect = engine::RectTransform::Of(panel);
    panel.transform().localScale(engine::Vector3(1));
    rect.anchoredPosition({0, 0});
    rect.sizeDelta(kPanelSize);
    return panel;
}

// The text takes the parent's size at this moment, so the parent must be sized first. Later
// changes to the parent do not go through here again.
engine::Text& MakeText(engine::SceneObject& parent, const std::string& label) {
    engine::SceneObject& obj = engine::CreateUIObject("Text", &parent.transform());
    engine::Text& text = *obj.AddComponent<engine::Text>();
    engine::RectTransform& rect = engine::RectTransform::Of(obj);
    obj.transform().localScale(engine::Vector3(1));
    text.fontSize(kFontSize);
    text.color(engine::Color(0, 0, 0, 1));
    text.alignment(engine::TextAnchor::MiddleCenter);
    rect.anchoredPosition({0, 0});
    rect.sizeDelta(SizeOf(parent));
    text.text(label);
    return text;
}

engine::Button& MakeButton(engine::SceneObject& panel, const std::string& label) {
    engine::SceneObject& obj = engine::CreateUIObject("Button", &panel.transform());
    obj.AddComponent<engine::Image>();
    engine::Button& button = *obj.AddComponent<engine::Button>();
    engine::RectTransform& rect = engine::RectTransform::Of(obj);
    obj.transform().localScale(engine::Vector3(1));
    rect.anchoredPosition({0, 0});
    // Places the button from 63 to 138 units above the panel's lower edge (63 + 75), whatever the
    // panel's height.
    rect.SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Bottom, kButtonInset, kButtonHeight);
    rect.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, kButtonWidth);
    // The label comes last because MakeText copies the button's size, by now 225 by 75. Made
    // earlier, it would copy the size the button had before.
    MakeText(obj, label);
    return button;
}

}  // namespace

Quorl_PausePanelManager* Quorl_PausePanelManager::instance() { return instance_.get().Get(); }

engine::SceneObject* Quorl_PausePanelManager::GameObjectName() { return waiting_.get().Get(); }

void Quorl_PausePanelManager::Awake() {
    if (Quorl_PausePanelManager* first = instance(); first && first != this) {
        // A copy on the first manager's own object must not take that object with it.
        if (&first->gameObject() == &gameObject()) engine::Destroy(this);
        else engine::Destroy(&gameObject());
        // Leaves before the assignment below, so a copy does not replace the registered manager or
        // make itself persistent.
        return;
    }
    instance_ = engine::Ref<Quorl_PausePanelManager>(*this);
    if (跨场景展示) engine::DontDestroyOnLoad(gameObject());
}

void Quorl_PausePanelManager::OnDestroy() {
    // A copy being destroyed also gets here. The test keeps it from clearing the reference to the
    // manager that stays.
    if (instance() == this) instance_ = engine::Ref<Quorl_PausePanelManager>();
}

void Quorl_PausePanelManager::Start() {
    // Without this check a copy would add its own listeners and start a second timer for the
    // notice.
    if (instance() != this) return;  // a copy on its way out

    if (engine::Button* tipButton = TipButton()) tipButton->onClick.Add(*this, [this] { OnTipButton(); });
    else engine::Log::Error("Quorl_PausePanelManager on '" + name() + "': the tip panel has no button");

    // An assigned panel wins. Otherwise a child is looked up by the name that the controller's
    // Reset gives a prepared panel.
    if (!PausePanel) {
        if (engine::Transform* child = transform().Find(Quorl_PausePanelController::PanelName))
            PausePanel = &child->gameObject();
    }
    // The search passes true to include inactive children, since Reset leaves the prepared pause
    // panel switched off.
    engine::Button* pauseButton = PausePanel ? PausePanel->GetComponentInChildren<engine::Button>(true) : nullptr;
    if (pauseButton) pauseButton->onClick.Add(*this, [this] { OnPauseButton(); });
    else engine::Log::Error("Quorl_PausePanelManager on '" + name() + "': no pause panel with a continue button");

    // Both panels are hidden after the buttons were found and wired, so a panel left visible in
    // the editor does not show at the start.
    if (engine::SceneObject* tip = TipPanel.Get()) tip->SetActive(false);
    if (engine::SceneObject* pause = PausePanel.Get()) pause->SetActive(false);
    // With the default TipDelay of 30 the first notice comes after 45 seconds. ShowTip then
    // schedules itself every 30 seconds.
    if (定时提示) Invoke("ShowTip", static_cast<float>(TipDelay) * 1.5f);
}

// Can be run again on a prepared object: existing canvas components are reused and a panel already
// assigned is left as it is.
void Quorl_PausePanelManager::Reset() {
    gameObject().name("Quorl_PausePanelManager");
    engine::Canvas* canvas = GetComponent<engine::Canvas>();
    if (!canvas) canvas = gameObject().AddComponent<engine::Canvas>();
    canvas->sortingOrder(32767);
    engine::CanvasScaler* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler) scaler = gameObject().AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->referenceResolution({1280, 720});

    if (!TipPanel) {
        engine::SceneObject& panel = MakePanel("TipPanel", transform());
        TipPanel = &panel;
        // A text assigned beforehand is kept, and the new panel then receives just its button.
        if (!TipPanelText) {
            engine::Text& text = MakeText(panel, "记得修改一下这个的尺寸");
            text.verticalOverflow(engine::VerticalWrapMode::Overflow);
            text.horizontalOverflow(engine::HorizontalWrapMode::Wrap);
            engine::RectTransform& rect = engine::RectTransform::Of(text.gameObject());
            // Replaces the full-panel size from MakeText. At 600 by 300 and raised by 50, the text
            // leaves the lower part of the 800 by 600 panel to the button.
            rect.anchoredPosition({0, 50});
            rect.sizeDelta({600, 300});
            TipPanelText = &text;
        }
        MakeButton(panel, "好的");
    }
    if (!PausePanel) {
        engine::SceneObject& panel = MakePanel("PausePanel", transform());
        engine::Button& button = MakeButton(panel, "继续游戏");
        // Reset is called by hand here to rename the object from "PausePanel" to PanelName, the
        // name Start searches for when the reference is not set.
        panel.AddComponent<Quorl_PausePanelController>()->Reset();
        // Stretched over the canvas, so it covers the screen at any size.
        engine::RectTransform& rect = engine::RectTransform::Of(panel);
        rect.anchorMin({0, 0});
        rect.anchorMax({1, 1});
        rect.sizeDelta({0, 0});
        rect.anchoredPosition({0, 0});
        // Moves the button after the panel is stretched, replacing the position that MakeButton
        // chose for an 800 by 600 panel.
        engine::RectTransform::Of(button.gameObject()).anchoredPosition({0, 350});
        panel.SetActive(false);
        PausePanel = &panel;
    }
}

void Quorl_PausePanelManager::OnTipButton() {
    if (engine::SceneObject* tip = TipPanel.Get()) tip->SetActive(false);
    if (engine::SceneObject* pause = PausePanel.Get()) {
        if (engine::Image* image = pause->GetComponent<engine::Image>()) {
            std::string picture = RandomImage();
            // With no picture available the image keeps the sprite it has, and the pause panel is
            // still shown.
            if (!picture.empty()) image->sprite(std::move(picture));
        }
        pause->SetActive(true);
    }
    ShowOV();
}

void Quorl_PausePanelManager::OnPauseButton() {
    // IsWaiting also discards a message whose target has gone, so CallBack is not queued for it.
    // The short delay lets the panel close before the message is delivered.
    if (IsWaiting()) Invoke("CallBack", 0.1f);
    if (engine::SceneObject* pause = PausePanel.Get()) pause->SetActive(false);
    // Written after the panel is hidden, because its controller restores a time scale of its own
    // when disabled. In this order m_TimeScale is the value that remains.
    engine::Time::timeScale(m_TimeScale);
}

void Quorl_PausePanelManager::ShowTip() {
    // The scale is recorded before any panel can stop time. Read after the pause panel appeared,
    // it would be the stopped scale.
    m_TimeScale = engine::Time::timeScale();
    if (!IsWaiting()) ShowTipPanel(健康提示);
    // One chain of notices, however often the notice is asked for.
    CancelInvoke("ShowTip");
    // Rescheduled even when a waiting message suppressed the notice, so the chain goes on after
    // that message is delivered.
    Invoke("ShowTip", static_cast<float>(TipDelay));
}

void Quorl_PausePanelManager::ShowTip(const std::string& info) {
    m_TimeScale = engine::Time::timeScale();
    // Checked before the log line because IsWaiting may drop a lost message and clear the name.
    // The log then shows an empty name, not a stale one.
    const bool waiting = IsWaiting();
    engine::Log::Info(preGameObjectName());
    if (waiting) return;
    ShowTipPanel(info);
}

void Quorl_PausePanelManager::ShowTip(const std::string& info, int Delay) {
    m_TimeScale = engine::Time::timeScale();
    if (engine::Button* button = TipButton()) {
        // A countdown still running owns the real label: stop it and count down from that label.
        if (countdown_.IsRunning()) {
            StopRoutine(countdown_);
            // The stopped routine leaves text such as "好的(2)" behind. Unless the label is put
            // back, the new countdown would take that as the label and show "好的(2)(5)".
            if (engine::Text* label = button->GetComponentInChildren<engine::Text>(true)) label->text(countdownLabel_);
        }
        countdown_ = StartRoutine(Countdown(engine::Ref<engine::Button>(*button), Delay));
    } else {
        engine::Log::Error("Quorl_PausePanelManager on '" + name() + "': the tip panel has no button to count down on");
    }
    ShowTip(info);
}

void Quorl_PausePanelManager::ShowTip(engine::SceneObject* target, const std::string& _method,
                                      const std::string& _value, const std::string& info) {
    // A null target is refused before anything is stored, so a message already waiting stays
    // intact.
    if (!target) {
        engine::Log::Error("Quorl_PausePanelManager on '" + name() + "': a tip asked to hold back '" + _method +
                           "' for no object");
        return;
    }
    const std::string targetName = target->name();
    engine::Log::Info(targetName + "(" + targetName + Quorl_TYPE + ")的 " + _method + " 方法调用了弹窗.\n值为：" +
                      _value + " ,提示信息为： " + info);
    // The message it replaces is dropped, so its object goes back to its own name.
    if (engine::SceneObject* previous = GameObjectName()) previous->name(preGameObjectName());
    // Read after the previous target got its name back. If "Door" is requested twice, this reads
    // "Door" again; in the other order it would read "Door_Tesk" and the mark would be added
    // twice.
    preName_.get() = target->name();
    waiting_ = engine::Ref<engine::SceneObject>(*target);
    target->name(target->name() + Quorl_TYPE);
    method_.get() = _method;
    value_.get() = _value;
    ShowTipPanel(info);
}

// Sets the time scale even when no message waits. The held strings must last until the final log
// line, so ClearWaiting comes at the end.
void Quorl_PausePanelManager::CallBack() {
    engine::Time::timeScale(m_TimeScale);
    engine::Log::Info("CallBack");
    if (!IsWaiting()) return;
    // Rebuilds the marked name from the stored one, for example "Door" plus "_Tesk", as set when
    // the message was held back.
    const std::string marked = preGameObjectName() + Quorl_TYPE;
    engine::SceneObject* target = engine::FindSceneObject(marked);
    // An inactive target is not found by name; the one held still is.
    if (!target) target = GameObjectName();
    engine::Guarded(this, "CallBack", [&] { engine::Messages::Send(*target, MethodName(), CallBackValue()); });
    // The message may have destroyed or renamed things: look the target up again.
    if (engine::SceneObject* held = GameObjectName()) held->name(preGameObjectName());
    engine::Log::Info("CallBack：" + MethodName() + CallBackValue() + preGameObjectName());
    ClearWaiting();
}

std::string Quorl_PausePanelManager::RandomImage() {
    if (宣传图.empty()) {
        engine::Log::Error("Quorl_PausePanelManager on '" + name() + "': 宣传图 holds no picture for the pause panel");
        return {};
    }
    // The upper bound must be left out for the index to be valid: three pictures give 0, 1 or 2.
    return 宣传图[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(宣传图.size())))];
}

void Quorl_PausePanelManager::ShowAD(const std::string& ADName) {
    try {
        engine::Host::Call(ADName);
    } catch (...) {
        // The framework's own panel requests are best effort.
    }
}

// Each ShowAD call catches its own failure, so "ShowVIVO" is still requested when "ShowOPPO"
// fails.
void Quorl_PausePanelManager::ShowOV() {
    ShowAD("ShowOPPO");
    ShowAD("ShowVIVO");
}

// Has a side effect: a stored name without a live target means the target was destroyed, so the
// message is logged and dropped. Otherwise its leftover strings would outlive it.
bool Quorl_PausePanelManager::IsWaiting() {
    if (GameObjectName()) return true;
    if (!preGameObjectName().empty()) {
        engine::Log::Warning("Quorl_PausePanelManager: the object '" + preGameObjectName() + Quorl_TYPE +
                             "' is gone; its held-back '" + MethodName() + "' is dropped");
        ClearWaiting();
    }
    return false;
}

// Clears all four parts together. A name left behind alone would make IsWaiting report a lost
// target.
void Quorl_PausePanelManager::ClearWaiting() {
    waiting_ = engine::Ref<engine::SceneObject>();
    preName_.get().clear();
    method_.get().clear();
    value_.get().clear();
}

void Quorl_PausePanelManager::ShowTipPanel(const std::string& info) {
    // The two references are checked separately, so a missing text is logged and the panel still
    // opens.
    if (engine::Text* text = TipPanelText.Get()) text->text(info);
    else engine::Log::Error("Quorl_PausePanelManager on '" + name() + "': TipPanelText is not set");
    if (engine::SceneObject* tip = TipPanel.Get()) tip->SetActive(true);
    else engine::Log::Error("Quorl_PausePanelManager on '" + name() + "': TipPanel is not set");
}

engine::Button* Quorl_PausePanelManager::TipButton() const {
    engine::SceneObject* tip = TipPanel.Get();
    return tip ? tip->GetComponentInChildren<engine::Button>(true) : nullptr;
}

// The caller must pass a live button, as it is used before the first wait. With n = 3 the label
// gets "(3)", "(2)" and "(1)" for a second each, then its plain text returns. With n of 0 or less
// the loop is skipped and the button is usable at once.
engine::Routine Quorl_PausePanelManager::Countdown(engine::Ref<engine::Button> button, int n) {
    engine::Text* label = button ? button->GetComponentInChildren<engine::Text>(true) : nullptr;
    // Kept in a member, not a local, so that ShowTip can restore the label after stopping this
    // routine midway.
    countdownLabel_ = label ? label->text() : std::string();
    const engine::Ref<engine::Text> labelRef(label);
    button->interactable(false);
    for (int i = n; i >= 1; --i) {
        // The label is checked separately from the button on each pass, since either may be
        // destroyed during a wait.
        if (engine::Text* l = labelRef.Get()) l->text(countdownLabel_ + "(" + std::to_string(i) + ")");
        co_await engine::WaitRealSeconds(1);
        if (!button) co_return;  // the tip panel went away
    }
    if (engine::Text* l = labelRef.Get()) l->text(countdownLabel_);
    button->interactable(true);
}

// The held message and the countdown state are left out of this list, as they belong to a running
// game and not to the prepared object.
ENGINE_FIELDS(Quorl_PausePanelManager) {
    f.Field("健康提示", &T::健康提示);
    f.Field("宣传图", &T::宣传图);
    f.Field("定时提示", &T::定时提示);
    f.Field("TipDelay", &T::TipDelay).Unit("s").Min(1);
    f.Field("跨场景展示", &T::跨场景展示);
    f.Field("TipPanel", &T::TipPanel);
    f.Field("PausePanel", &T::PausePanel);
    f.Field("TipPanelText", &T::TipPanelText);
    f.Field("m_TimeScale", &T::m_TimeScale);
}

}  // namespace game
