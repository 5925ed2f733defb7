/*
 * Tests a word filter that sets itself up on first use: a check creates the manager, loads the
 * BadWord text and splits it into a list. HaveBadWord looks for a listed word inside the text,
 * while IsBadWord wants the whole text to be one. ShipList writes a list into a temporary folder
 * and points the resources there, so it must run before the check that is to load it. The expected
 * Chinese log lines tell which of the set-up stages a call went through.
 */
#include <fstream>

#include "game/services/BadWordTest.h"

#include "FrameworkFixture.h"

using namespace engine;
using framework_test::Args;
using game::BadWordTest;

namespace {

class BadWordFilterTest : public framework_test::FrameworkTest {
protected:
    /// Ships this word-list text as the resource.
    void ShipList(const std::string& text) {
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // anyone reads it. Binary mode keeps \r\n and \n exactly as the test wrote them.
        std::ofstream(TempDir() / "BadWord.txt", std::ios::binary) << text;
        runtime().resources().contentDir(TempDir().string());
    }
};

TEST_F(BadWordFilterTest, TheFirstCheckCreatesAndLoadsEverythingAndLaterChecksOnlySayItIsThere) {
    ShipList("笨蛋、傻瓜,idiot\nmoron");
    EXPECT_TRUE(BadWordTest::HaveBadWord("你这个笨蛋"));
    // Two lines for each stage, missing and then ready: first the checker, then the text file,
    // then the word list.
    EXPECT_EQ(Infos(), (Args{"敏感词检测器不存在，创建敏感词检测器", "敏感词检测器已就绪", "没有加载屏蔽词文件",
                             "屏蔽词文件加载成功", "没有加载屏蔽词列表", "屏蔽词列表加载成功"}));
    BadWordTest* manager = BadWordTest::instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject().name(), "BadWordTestManager");
    EXPECT_EQ(manager->gameObject().sceneName(), SceneManager::persistentScene().name());
    EXPECT_EQ(manager->BadWordList, (Args{"笨蛋", "傻瓜", "idiot", "moron"}));

    // The plus turns each lambda into a plain function pointer; without it the four would have
    // different types and could not share one braced list.
    for (auto check : {+[] { BadWordTest::IsBadWord("x"); }, +[] { BadWordTest::IsNotBadWord("x"); },
                       +[] { BadWordTest::HaveBadWord("x"); }, +[] { BadWordTest::CreateBadWordTestManager(); }}) {
        log().Clear();
        check();
        EXPECT_EQ(Infos(), (Args{"敏感词检测器已创建", "已加载屏蔽词文件", "已加载屏蔽词列表"}));
    }
    EXPECT_EQ(BadWordTest::instance(), manager);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(BadWordFilterTest, ContainingAWordIsNotTheSameAsBeingOne) {
    ShipList("笨蛋,Idiot");
    const struct {
        const char* text;
        // For 你是笨蛋吗 the listed 笨蛋 lies inside, so have is true, but the text is longer than the
        // word, so is stays false. 笨 alone is just part of a word and gives false for both.
        bool have, is;
    } cases[] = {
        {"笨蛋", true, true},  {"你是笨蛋吗", true, false}, {"笨", false, false},
        {"Idiot", true, true}, {"an Idiot!", true, false},  {"idiot", false, false},  // case counts
        {"", false, false},    {"好人", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BadWordTest::HaveBadWord(c.text), c.have) << c.text;
        EXPECT_EQ(BadWordTest::IsBadWord(c.text), c.is) << c.text;
        EXPECT_EQ(BadWordTest::IsNotBadWord(c.text), !c.is) << c.text;
    }
}

TEST_F(BadWordFilterTest, SplittingTakesTheThreeSeparatorsAndDropsEmptyWordsAndCarriageReturns) {
    // Splitting "a\r\nb\r\n" at the line breaks leaves "a\r", "b\r" and an empty piece; without
    // the carriage returns and the empty piece, a and b remain.
    const struct {
        std::string text;
        Args words;
    } cases[] = {
        {"a、b,c\nd", {"a", "b", "c", "d"}},
        {"a,b,\n", {"a", "b"}},  // a separator at the end gives no empty word
        {"a,,b", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},  // a list saved with two-character line breaks
        {"a\r,b\r", {"a", "b"}},     // a carriage return ends no word, whatever follows it
        {"a，b", {"a，b"}},          // the full-width comma is no separator
        {"", {}},
        {"、,\n", {}},
        {"坏词", {"坏词"}},
    };
    for (const auto& c : cases) EXPECT_EQ(BadWordTest::SplitWords(c.text), c.words) << c.text;
}

TEST_F(BadWordFilterTest, AListWithATrailingLineBreakDoesNotFlagEveryText) {
    // Every text contains the empty string, so an empty word kept after the last break would flag
    // the harmless sentence. A carriage return left on "badword" would make the second check miss
    // it.
    ShipList("badword\r\nworse\r\n");
    EXPECT_FALSE(BadWordTest::HaveBadWord("a clean sentence"));
    EXPECT_TRUE(BadWordTest::HaveBadWord("some badword here"));
    EXPECT_TRUE(BadWordTest::IsBadWord("worse"));
}

TEST_F(BadWordFilterTest, WithoutTheResourceNothingIsFlaggedAndNoSuccessIsClaimed) {
    EXPECT_FALSE(BadWordTest::HaveBadWord("anything"));
    EXPECT_FALSE(BadWordTest::IsBadWord(""));
    EXPECT_FALSE(log().Contains("屏蔽词文件加载成功"));
    EXPECT_FALSE(log().Contains("屏蔽词列表加载成功"));
    EXPECT_GE(Errors(), 1);  // the resources report the missing list

    // A failed load must not be remembered as done, or this list would go unread.
    ShipList("late");  // shipped later: the next check loads it
    EXPECT_TRUE(BadWordTest::IsBadWord("late"));
}

TEST_F(BadWordFilterTest, TheTestsWithoutReadyingSeeOnlyWhatIsLoaded) {
    ShipList("word");
    // These two neither create the manager nor load the list, so a shipped word is still unknown
    // to them.
    EXPECT_FALSE(BadWordTest::ContainsBadWord("word"));
    EXPECT_FALSE(BadWordTest::EqualsBadWord("word"));
    EXPECT_EQ(BadWordTest::instance(), nullptr);
    BadWordTest::CreateBadWordTestManager();
    log().Clear();
    EXPECT_TRUE(BadWordTest::ContainsBadWord("a word"));
    EXPECT_TRUE(BadWordTest::EqualsBadWord("word"));
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(BadWordFilterTest, AManagerSetUpInTheSceneIsUsedWithItsOwnListAndACopyRemovesItself) {
    BadWordTest* placed = nullptr;
    {
        BuildScope scope;
        placed = Make("Filter").AddComponent<BadWordTest>();
        placed->badWordText = std::string("own");
    }
    EXPECT_EQ(BadWordTest::instance(), placed);
    EXPECT_TRUE(BadWordTest::IsBadWord("own"));
    // The checker and its text were there already, so only the list stage reports something
    // missing. No resource was shipped, so "own" can come only from the placed text.
    EXPECT_EQ(Infos(), (Args{"敏感词检测器已创建", "已加载屏蔽词文件", "没有加载屏蔽词列表", "屏蔽词列表加载成功"}));

    auto& copy = Make("Copy");
    copy.AddComponent<BadWordTest>();
    // Taken before the frame in which the duplicate goes, to see afterwards that its whole object
    // went with it.
    Ref<SceneObject> copyRef(copy);
    Tick();
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(BadWordTest::instance(), placed);
}

TEST_F(BadWordFilterTest, TheShippedDemoListLoads) {
    // Three steps up from this source file, past game_services and tests, lead to the folder that
    // holds content.
    const auto content = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
    ASSERT_TRUE(std::filesystem::exists(content / "BadWord.txt"));
    runtime().resources().contentDir(content.string());
    EXPECT_TRUE(BadWordTest::HaveBadWord("别当笨蛋"));
    EXPECT_TRUE(BadWordTest::IsBadWord("stupid"));
    EXPECT_FALSE(BadWordTest::HaveBadWord("The crawlspace is dark."));
    EXPECT_GE(BadWordTest::instance()->BadWordList.size(), 5u);
}

TEST_F(BadWordFilterTest, PreparationNamesTheManagerAndPutsItAtTheOrigin) {
    auto& obj = Make("Whatever");
    // Position and scale start away from their defaults, so that the values checked below can only
    // come from Reset.
    obj.transform().position({1, 2, 3});
    obj.transform().localScale({2, 2, 2});
    obj.AddComponent<BadWordTest>()->Reset();
    EXPECT_EQ(obj.name(), "BadWordTestManager");
    EXPECT_EQ(obj.transform().position(), Vector3(0));
    EXPECT_EQ(obj.transform().localScale(), Vector3(1));
    EXPECT_EQ(Infos(), Args{"敏感词检测器已就绪"});
}

}  // namespace
