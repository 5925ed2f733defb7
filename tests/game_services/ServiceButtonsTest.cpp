/*
 * Puts the email, more-game, policy and video-icon components through their life against a
 * recording host. The first three send a request when enabled, passing their object's name, a
 * callback name and a test value; AnswerLast plays the host's reply and the next Tick is given for
 * it to land before label, active state or log is checked. Presses are delivered by calling
 * OnPointerDown directly. The video icon has no host traffic here: it follows a static switch that
 * it listens to while enabled. Because requests go out on enabling, a different host has to be in
 * place before the components are made.
 */
#include "engine/ui/Outline.h"
#include "engine/ui/PointerEventData.h"
#include "game/services/EmailManager.h"
#include "game/services/MoreGameManager.h"
#include "game/services/PlayVideoIcon.h"
#include "game/services/PolicyManager.h"

#include "FrameworkFixture.h"

using namespace engine;
using framework_test::Args;
using game::EmailManager;
using game::MoreGameManager;
using game::PlayVideoIcon;
using game::PolicyManager;

namespace {

class ServiceButtonsTest : public framework_test::FrameworkTest {
public:
    /// One service component on a labelled button object.
    template <typename T>
    T& MakeService(const std::string& name) {
        BuildScope scope;
        Button& button = MakeButton(name, nullptr, "label");
        return *button.gameObject().AddComponent<T>();
    }
};

struct ServiceCase {
    std::string request, callback, testValue;
    // Takes the fixture as an argument because the lambdas capture nothing, and returns the base
    // type so one loop can drive three different components.
    std::function<Behaviour&(ServiceButtonsTest&)> make;
};

TEST_F(ServiceButtonsTest, EachEnableAsksTheHostAndTheAnswerMinusOneHidesTheObject) {
    const std::vector<ServiceCase> cases = {
        {"SetEmail", "setEmail", "1234567890",
         [](ServiceButtonsTest& t) -> Behaviour& { return t.MakeService<EmailManager>("Mail"); }},
        {"SetMoreGame", "setMoreGame", "1",
         [](ServiceButtonsTest& t) -> Behaviour& { return t.MakeService<MoreGameManager>("More"); }},
        {"SetPolicy", "setPolicy", "1",
         [](ServiceButtonsTest& t) -> Behaviour& { return t.MakeService<PolicyManager>("Privacy"); }},
    };
    for (const ServiceCase& c : cases) {
        // Drops the calls of the previous case; without this the check for exactly one call would
        // fail from the second case on.
        host->Clear();
        Behaviour& service = c.make(*this);
        SceneObject& obj = service.gameObject();
        ASSERT_EQ(host->calls().size(), 1u) << c.request;
        EXPECT_EQ(host->calls()[0].method, c.request);
        EXPECT_EQ(host->calls()[0].args, (Args{obj.name(), c.callback, c.testValue}));

        // Making the service was request 1. Round 0 hides and re-enables the object for a count of
        // 2, round 1 for a count of 3, hence round + 2.
        for (int round = 0; round < 2; ++round) {  // every time it is enabled
            // Asserted, because without an accepted answer the rest of the round would be checking
            // an object that was never told to hide.
            ASSERT_TRUE(host->AnswerLast(c.request, "-1"));
            Tick();
            EXPECT_FALSE(obj.activeSelf()) << c.request;
            EXPECT_EQ(Infos().back(), "隐藏" + obj.name());
            // Activating the object enables the component again, which must send a fresh request
            // instead of relying on the earlier answer.
            obj.SetActive(true);
            EXPECT_EQ(host->Count(c.request), round + 2);
        }
        EXPECT_EQ(log().Count(LogType::Warning), 0) << c.request;  // the answer reached a host callback
    }
}

TEST_F(ServiceButtonsTest, AnyOtherAnswerShowsTheAddressOrChangesNothing) {
    auto& mail = MakeService<EmailManager>("Mail");
    // Links the label by hand, the step Reset performs in the preparation test; the answer is
    // written through this reference.
    mail.EmailNum = LabelOf(*mail.GetComponent<Button>());
    auto& more = MakeService<MoreGameManager>("More");
    // Neither answer is "-1", so neither object may hide. The mail service treats its answer as
    // text to show, while the more-game service has nothing to do with "0".
    host->AnswerLast("SetEmail", "service");
    host->AnswerLast("SetMoreGame", "0");
    Tick();
    // The answer lands between a fixed prefix and the component's own suffix, so the whole label
    // is replaced, not appended to.
    EXPECT_EQ(mail.EmailNum->text(), "客服邮箱：service" + mail.mailSuffix);
    EXPECT_TRUE(more.gameObject().activeSelf());
    EXPECT_EQ(LabelOf(*more.GetComponent<Button>())->text(), "label");
}

TEST_F(ServiceButtonsTest, TheMailLabelIsNotPressable) {
    auto& mail = MakeService<EmailManager>("Mail");
    // The service switches off the Button beside it as part of coming up, so no tick is needed
    // before the check.
    EXPECT_FALSE(mail.GetComponent<Button>()->enabled());
}

TEST_F(ServiceButtonsTest, APressOpensThePage) {
    auto& more = MakeService<MoreGameManager>("More");
    auto& policy = MakeService<PolicyManager>("Privacy");
    // Removes the two requests sent on enabling, so that indexes 0 and 1 below are the two
    // presses.
    host->Clear();
    PointerEventData press;
    more.OnPointerDown(press);
    policy.OnPointerDown(press);
    EXPECT_EQ(host->methods(), (Args{"MoreGame", "Policy"}));
    EXPECT_TRUE(host->calls()[0].args.empty());
    EXPECT_TRUE(host->calls()[1].args.empty());
}

TEST_F(ServiceButtonsTest, OffThePhoneTheButtonsStayAndLogTheirFailureLines) {
    // Swapped in before the services are made, since they send their first request as soon as they
    // are enabled.
    Host::Use(std::make_shared<DesktopHost>());
    auto& mail = MakeService<EmailManager>("Mail");
    auto& more = MakeService<MoreGameManager>("More");
    auto& policy = MakeService<PolicyManager>("Privacy");
    PointerEventData press;
    more.OnPointerDown(press);
    policy.OnPointerDown(press);
    Ticks(2);
    // Order matters: the three requests from enabling come first, in the order the services were
    // made, then the two presses. Each failed call logs one line and none is repeated during the
    // ticks.
    EXPECT_EQ(Infos(), (Args{"接口：SetEmail()没有实现",
                             "接口：SetMoreGame(String GameObjectName,String Method,String CallbackValue)没有实现",
                             "接口：SetPolicy(String GameObjectName,String Method,String CallbackValue)没有实现",
                             "接口：MoreGame()没有实现", "接口：Policy()没有实现"}));
    // A request the host cannot serve is not the same as the answer "-1": nothing gets hidden.
    for (Behaviour* b : std::initializer_list<Behaviour*>{&mail, &more, &policy})
        EXPECT_TRUE(b->gameObject().activeSelf());
}

TEST_F(ServiceButtonsTest, ThePageButtonsPreparationNamesAndLabelsThem) {
    struct Case {
        // Runs twice on one object, so both AddComponent and Reset are repeated there.
        std::function<void(SceneObject&)> addAndReset;
        std::string objectName;
        Args lines;
        std::string label;
    };
    const std::vector<Case> cases = {
        {[](SceneObject& o) { o.AddComponent<MoreGameManager>()->Reset(); },
         "Quorl_MoreGameManager",
         {"更多精彩检测器已就绪", "更多精彩管理器名字已重置", "更多精彩按钮文案已重置为“更多精彩”"},
         "更多精彩"},
        {[](SceneObject& o) { o.AddComponent<PolicyManager>()->Reset(); },
         "Quorl_PolicyManager",
         {"隐私政策检测器已就绪", "隐私政策管理器名字已重置", "隐私政策按钮文案已重置为“隐私政策”"},
         "隐私政策"},
    };
    for (const Case& c : cases) {
        log().Clear();
        Button& button = MakeButton("Button", nullptr, "old");
        c.addAndReset(button.gameObject());
        EXPECT_EQ(button.gameObject().name(), c.objectName);
        EXPECT_EQ(LabelOf(button)->text(), c.label);
        Args infos = Infos();
        // Keeps only the lines of the preparation itself by dropping the host-call lines. rfind
        // with position 0 can match only at the start, which makes it a prefix test.
        infos.erase(
            std::remove_if(infos.begin(), infos.end(), [](const std::string& l) { return l.rfind("接口", 0) == 0; }),
            infos.end());
        EXPECT_EQ(infos, c.lines);

        // Prepared again: already named, so only the ready and label lines.
        log().Clear();
        // The first pass logged ready, renamed and label lines, three in all. The name now
        // matches, so the rename line drops out and two remain; this count is taken on the
        // unfiltered log.
        c.addAndReset(button.gameObject());
        EXPECT_EQ(Infos().size(), 2u) << c.objectName;
    }
}

TEST_F(ServiceButtonsTest, TheMailPreparationPlacesAndStylesItsLabel) {
    auto& parent = CreateUIObject("Panel");
    // Gives the parent a real area, so that its left and top edges lie away from its centre and
    // the placement check below means something.
    RectTransform::Of(parent).sizeDelta({400, 300});
    auto& obj = CreateUIObject("Mail", &parent.transform());
    auto& labelObj = CreateUIObject("Label", &obj.transform());
    auto* label = labelObj.AddComponent<Text>();
    auto* mail = obj.AddComponent<EmailManager>();
    log().Clear();
    mail->Reset();
    EXPECT_EQ(Infos(), (Args{"邮箱检测器已就绪", "邮箱管理器名字已重置"}));
    EXPECT_EQ(obj.name(), "Quorl_EmailManager");
    // Nobody assigned EmailNum here: Reset found the Text on the child object by itself.
    EXPECT_EQ(mail->EmailNum.Get(), label);
    EXPECT_EQ(label->text(), "客服邮箱：1234567890" + mail->mailSuffix);
    EXPECT_EQ(label->color(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(label->fontStyle(), FontStyle::Bold);
    EXPECT_EQ(label->alignment(), TextAnchor::UpperLeft);
    EXPECT_EQ(label->horizontalOverflow(), HorizontalWrapMode::Overflow);
    EXPECT_EQ(label->verticalOverflow(), VerticalWrapMode::Overflow);
    EXPECT_EQ(label->fontSize(), 20);
    // The outline did not exist before; Reset adds it to the label's object, not to the manager's.
    auto* outline = labelObj.GetComponent<Outline>();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->effectColor(), Color::white());
    EXPECT_EQ(outline->effectDistance(), Vector2(2, 2));

    // 5 units in from the parent's left and top edges, no size.
    RectTransform& rect = RectTransform::Of(obj);
    // With zero size the left and right edges coincide, as do top and bottom, so either edge gives
    // the position.
    EXPECT_EQ(rect.rect().size(), Vector2(0, 0));
    const Rect parentRect = RectTransform::Of(parent).screenRect();
    const Rect own = rect.screenRect();
    EXPECT_NEAR(own.xMin() - parentRect.xMin(), 5, 1e-3);
    // The y axis points up, so yMax is the top edge and the parent's value is the larger one;
    // hence the subtraction is the reverse of the one for x.
    EXPECT_NEAR(parentRect.yMax() - own.yMax(), 5, 1e-3);

    mail->Reset();  // a second preparation adds no second outline
    EXPECT_EQ(labelObj.GetComponents<Outline>().size(), 1u);
}

TEST_F(ServiceButtonsTest, AMailManagerWithoutALabelSaysSo) {
    // No Text exists on or under this object, so Reset has nothing to link to EmailNum.
    auto& mail = *Make("Mail").AddComponent<EmailManager>();
    mail.Reset();
    host->AnswerLast("SetEmail", "x");
    Tick();
    // Reset has renamed the object from "Mail" by now, so the error carries the new name. It must
    // appear once over the preparation and the answer together.
    EXPECT_EQ(log().Count("EmailManager on 'Quorl_EmailManager'", LogType::Error), 1);
    EXPECT_GE(Errors(), 1);
}

TEST_F(ServiceButtonsTest, TheVideoIconFollowsTheSwitchWhileEnabled) {
    // Runs before this test has made an icon, so the switch has to cope with an empty listener
    // list.
    EXPECT_NO_FATAL_FAILURE(PlayVideoIcon::ShowVideoIcon(true));  // nobody listens
    PlayVideoIcon* icon = nullptr;
    SceneObject* child = nullptr;
    {
        BuildScope scope;
        auto& obj = Make("Icons");
        child = &Make("Icon", &obj.transform());
        icon = obj.AddComponent<PlayVideoIcon>();
        // Reset both renames the object and stores the child in _chi, the object the switch turns
        // on and off.
        icon->Reset();
    }
    EXPECT_EQ(icon->gameObject().name(), "Quorl_PlayVideoIconManager");
    EXPECT_EQ(icon->_chi.Get(), child);
    Tick();
    EXPECT_FALSE(child->activeSelf());  // starts hidden
    PlayVideoIcon::ShowVideoIcon(true);
    EXPECT_TRUE(child->activeSelf());
    PlayVideoIcon::ShowVideoIcon(false);
    EXPECT_FALSE(child->activeSelf());
    // Disabling must take the listener off the static list, not merely ignore the switch: the
    // child stays hidden and the list is empty afterwards.
    icon->enabled(false);
    PlayVideoIcon::ShowVideoIcon(true);
    EXPECT_FALSE(child->activeSelf());
    EXPECT_TRUE(PlayVideoIcon::ShowPlayerVideoIcon().empty());
    icon->enabled(true);
    PlayVideoIcon::ShowVideoIcon(true);
    EXPECT_TRUE(child->activeSelf());
    // Exactly one entry after disabling and enabling again shows that the subscription is neither
    // lost nor doubled.
    EXPECT_EQ(PlayVideoIcon::ShowPlayerVideoIcon().size(), 1u);
}

}  // namespace
