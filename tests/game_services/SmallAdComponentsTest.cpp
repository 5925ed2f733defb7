/*
 * Covers the small components that each send ad requests in a simple way of their own.
 * ShowADOnPlay and ShowADOnAnyWhere attach to the scene's widgets, ShowADOnFinish sends on being
 * enabled, ClickAD counts presses on its object, and OV_ClickAD offers a static call that takes
 * the method name. Each test triggers a component and reads the host calls through TakeCalls,
 * which also empties the record.
 */
#include "engine/ui/PointerEventData.h"
#include "game/services/ClickAD.h"
#include "game/services/OV_ClickAD.h"
#include "game/services/ShowADOnAnyWhere.h"
#include "game/services/ShowADOnFinish.h"
#include "game/services/ShowADOnPlay.h"

#include "AdButtonsFixture.h"

using namespace engine;
using adbuttons_test::Args;
using game::ADClass;
using game::ClickAD;

namespace {

class SmallAdComponentsTest : public adbuttons_test::AdButtonsTest {};

TEST_F(SmallAdComponentsTest, AllButtonComponentsMakeEveryWidgetAskForTheirOnePlacement) {
    auto& button = MakeButton("B");
    auto& toggle = MakeToggle("T");
    auto& hidden = MakeButton("Hidden");
    hidden.gameObject().SetActive(false);
    Make("ShowADOnPlay").AddComponent<game::ShowADOnPlay>();
    Tick();  // they listen from their first frame
    button.Press();
    toggle.isOn(true);
    hidden.gameObject().SetActive(true);
    hidden.Press();
    EXPECT_EQ(TakeCalls(), (Args{"ShowADOnPlay", "ShowADOnPlay", "ShowADOnPlay"}));

    // Listens to the same widgets beside the first component, so one press now gives two requests,
    // in the order the components started listening.
    auto& anywhere = *Make("X").AddComponent<game::ShowADOnAnyWhere>();
    Tick();
    button.Press();
    EXPECT_EQ(TakeCalls(), (Args{"ShowADOnPlay", "ShowADOnAnyWhere"}));
    // Destruction takes effect during the following tick, so the press has to wait for it.
    Destroy(&anywhere.gameObject());
    Tick();
    button.Press();  // its listeners go with it
    EXPECT_EQ(TakeCalls(), Args{"ShowADOnPlay"});
}

TEST_F(SmallAdComponentsTest, PreparationZeroesAndNamesTheObjectAfterTheClass) {
    auto& a = Make("a");
    a.transform().position(Vector3(4, 5, 6));
    a.AddComponent<game::ShowADOnAnyWhere>()->Reset();
    auto& p = Make("p");
    p.AddComponent<game::ShowADOnPlay>()->Reset();
    EXPECT_EQ(a.name(), "ShowADOnAnyWhere");
    EXPECT_EQ(a.transform().position(), Vector3(0));
    EXPECT_EQ(p.name(), "ShowADOnPlay");
}

TEST_F(SmallAdComponentsTest, TheFinishAdComesEachTimeTheComponentIsEnabled) {
    // Adding the component counts as the first enabling. Switching the component and then its
    // object off and on gives two more, for three requests; disabling sends none.
    auto& finish = *Make("F").AddComponent<game::ShowADOnFinish>();
    finish.enabled(false);
    finish.enabled(true);
    finish.gameObject().SetActive(false);
    finish.gameObject().SetActive(true);
    EXPECT_EQ(TakeCalls(), (Args{"ShowADOnFinish", "ShowADOnFinish", "ShowADOnFinish"}));
}

TEST_F(SmallAdComponentsTest, ClickAdLetsTheThresholdPassThenAsksForThePlacementNamedByItsKind) {
    auto& click = *Make("C").AddComponent<ClickAD>();
    // With 2, presses 1 and 2 only raise ClickTime to 2; press 3 asks for the ad and sets it back
    // to 0. Presses 4 and 5 count up again, 6 asks, and 7 leaves ClickTime at 1.
    click.弹出广告的点击次数 = 2;
    PointerEventData press;
    std::vector<int> adAt;
    for (int i = 1; i <= 7; ++i) {
        click.OnPointerDown(press);
        if (!TakeCalls().empty()) adAt.push_back(i);
    }
    EXPECT_EQ(adAt, (std::vector<int>{3, 6}));
    EXPECT_EQ(click.ClickTime, 1);

    const std::vector<std::pair<ADClass, std::string>> kinds = {
        {ADClass::ShowTestNative, "ShowTestNative"},
        {ADClass::ShowTestTable, "ShowTestTable"},
        {ADClass::ShowADOnPlay, "ShowADOnPlay"},
        {ADClass::ShowADOnAnyWhere, "ShowADOnAnyWhere"},
        {ADClass::ShowOPPO, "ShowOPPO"},
        {ADClass::ShowVIVO, "ShowVIVO"},
        {ADClass::ShowOV, "ShowOV"},
    };
    // A threshold of 0 makes every press ask, so each kind needs just one press and the leftover
    // count of 1 does not matter.
    click.弹出广告的点击次数 = 0;
    for (const auto& [kind, method] : kinds) {
        click._adtype = kind;
        click.OnPointerDown(press);
        EXPECT_EQ(TakeCalls(), Args{method});
    }
    host->failCalls = true;  // off the phone: dropped silently
    click.OnPointerDown(press);
    // The log was not cleared in this test, so this covers the successful presses as well as the
    // failed one.
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(SmallAdComponentsTest, OvClickAdSendsAnyPlacementAndLogsItsLineWhenTheHostCannotServe) {
    game::OV_ClickAD::ShowAD("ShowOPPO");
    EXPECT_EQ(TakeCalls(), Args{"ShowOPPO"});
    EXPECT_TRUE(log().lines().empty());
    // Unlike ClickAD, the static call reports a failed request, with the method name it was given
    // in the line.
    Host::Use(std::make_shared<DesktopHost>());
    game::OV_ClickAD::ShowAD("ShowVIVO");
    EXPECT_EQ(Infos(), Args{"接口：ShowVIVO没有实现。"});

    auto& ov = *Make("OV").AddComponent<game::OV_ClickAD>();
    PointerEventData press;
    log().Clear();
    ov.OnPointerDown(press);  // takes the press and does nothing
    EXPECT_TRUE(log().lines().empty());
}

}  // namespace
