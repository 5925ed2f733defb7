/*
 * Fills a label with the customer-service mailbox supplied by the host. OnEnable sends a request
 * that carries this object's name and the callback name, and the answer arrives separately in
 * setEmail, which hides the object or writes the text. SetEmail and setEmail differ only in the
 * case of one letter: the first sends, the second receives. Reset prepares the label with
 * TestValue as sample content.
 */
#include "game/services/EmailManager.h"

#include "engine/core/Fields.h"
#include "engine/host/Host.h"
#include "engine/ui/Button.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"

namespace game {

// This name has to stay equal to the callback name OnEnable sends, or the answer would not find
// its method.
ENGINE_MESSAGES(EmailManager) { m.HostOp("setEmail", &EmailManager::setEmail); }

namespace {
const std::string kLabelPrefix = "客服邮箱：";
}  // namespace

void EmailManager::OnEnable() {
    SetEmail(gameObject().name(), "setEmail", TestValue);
    // The label is not pressable.
    if (engine::Button* button = GetComponent<engine::Button>()) button->enabled(false);
}

void EmailManager::SetEmail(const std::string& objectName, const std::string& SetMethod, const std::string& value) {
    try {
        engine::Host::Call("SetEmail", objectName, SetMethod, value);
    } catch (const engine::HostCallError&) {
        engine::Log::Info("接口：SetEmail()没有实现");
    }
}

void EmailManager::setEmail(const std::string& value) {
    if (value == "-1") {
        engine::Log::Info("隐藏" + gameObject().name());
        // Deactivates the whole object, not just the text; enabling it again sends a new request.
        gameObject().SetActive(false);
        return;
    }
    if (engine::Text* label = EmailNum.Get()) label->text(kLabelPrefix + value + mailSuffix);
    else engine::Log::Error("EmailManager on '" + name() + "': EmailNum is not set; the address is not shown");
}

void EmailManager::Reset() {
    engine::Log::Info("邮箱检测器已就绪");
    if (gameObject().name() != "Quorl_EmailManager") {
        engine::Log::Info("邮箱管理器名字已重置");
        gameObject().name("Quorl_EmailManager");
    }
    if (engine::RectTransform* rect = engine::RectTransform::Find(gameObject())) {
        // Insets of 5 with size 0 pin the rectangle to the top left corner. The text still shows
        // because both overflow modes set below let it run past the rectangle.
        rect->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Left, 5, 0);
        rect->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Top, 5, 0);
    }
    // A label that is already wired is kept; the search only fills an empty reference.
    if (!EmailNum) EmailNum = GetComponentInChildren<engine::Text>(true);
    engine::Text* label = EmailNum.Get();
    if (!label) {
        engine::Log::Error("EmailManager on '" + name() + "': there is no text label to show the address in");
        return;
    }
    label->color(engine::Color(0.5f, 0.5f, 0.5f, 1));
    label->text(kLabelPrefix + TestValue + mailSuffix);
    label->fontStyle(engine::FontStyle::Bold);
    label->alignment(engine::TextAnchor::UpperLeft);
    label->horizontalOverflow(engine::HorizontalWrapMode::Overflow);
    label->verticalOverflow(engine::VerticalWrapMode::Overflow);
    label->fontSize(20);
    engine::SceneObject& labelObject = label->gameObject();
    // Checked first so that repeated preparation does not stack outlines; an existing one keeps
    // its colour and distance.
    if (!labelObject.GetComponent<engine::Outline>()) {
        engine::Outline* outline = labelObject.AddComponent<engine::Outline>();
        outline->effectColor(engine::Color::white());
        outline->effectDistance({2, 2});
    }
}

ENGINE_FIELDS(EmailManager) {
    f.Field("EmailNum", &T::EmailNum);
    f.Field("TestValue", &T::TestValue);
    f.Field("mailSuffix", &T::mailSuffix);
}

}  // namespace game
