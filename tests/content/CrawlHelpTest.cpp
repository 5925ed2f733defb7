// The interface root's crawl hints over a run of Level1: each shows only when its moment comes.
#include <gtest/gtest.h>

#include "content/Demo.h"
#include "engine/core/Find.h"
#include "engine/ui/Text.h"
#include "game/core/CreateMonoGO.h"
#include "game/core/GameUIManager.h"
#include "game/flow/LevelManager.h"
#include "game/player/CrawlTutorialText.h"
#include "game/player/PlayerMovement.h"

namespace {

// Plays Level1 alone and samples both crawl hints from a callback that runs during the demo. The
// callback mostly counts: frames with the level loaded, early sightings of either hint, and
// sightings of the tutorial hint with and without crawling. The counters are locals captured by
// reference, and the expectations read them once RunDemo has returned.
TEST(CrawlHelpTest, NeitherCrawlHintShowsBeforeItsMomentAndTheTutorialHintShowsInItsVolume) {
    int framesLoaded = 0, tutorialShownEarly = 0, holdShownEarly = 0, tutorialShown = 0, tutorialShownWalking = 0;
    content::DemoOptions options;
    options.startScene = "Level1";
    options.onFrame = [&] {
        game::LevelManager* manager = game::LevelManager::Instance();
        game::GameUIManager* ui = game::GameUIManager::Instance();
        if (!manager || !manager->fullyLoaded() || !ui) return;
        auto* tutorial = ui->GetComponentInChildren<game::CrawlTutorialText>(true);
        auto* hold = game::CreateMonoGO::FindChild<engine::Text>(&ui->transform(), "HoldText");
        // A fatal assertion leaves only this callback, not the test, so the run goes on and later
        // frames try again.
        ASSERT_TRUE(tutorial && hold);
        const bool tutorialVisible = tutorial->gameObject().activeInHierarchy();
        const bool holdVisible = hold->isActiveAndEnabled();
        ++framesLoaded;
        // The count has already been raised, so the window covers loaded frames 1 to 50.
        if (framesLoaded <= 50) {  // the level's first second: the player stands at its start
            tutorialShownEarly += tutorialVisible;
            holdShownEarly += holdVisible;
        }
        if (!tutorialVisible) return;
        ++tutorialShown;
        const auto* player = engine::FindObjectOfType<game::PlayerMovement>();
        // Adds 1 only for a player that exists and isn't crawling.
        tutorialShownWalking += player && !player->IsState(game::PlayerMovement::MoveState::crawling);
    };
    content::DemoResult run = content::RunDemo(options, nullptr);
    ASSERT_TRUE(run.reachedGoal) << run.summary;
    // Keeps the two zero checks below from passing on a run too short to fill the window.
    EXPECT_GT(framesLoaded, 50);
    EXPECT_EQ(tutorialShownEarly, 0);
    EXPECT_EQ(holdShownEarly, 0);
    EXPECT_GT(tutorialShown, 0) << "the tutorial volume shows its hint";
    EXPECT_EQ(tutorialShownWalking, 0) << "its volume lies inside the crawl passage";
}

}  // namespace
