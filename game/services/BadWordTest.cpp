/*
 * Matches text against a word list held by one shared manager object. HaveBadWord and IsBadWord
 * first go through Ready, which finds or creates the manager, loads the text and splits it;
 * ContainsBadWord and EqualsBadWord skip that and use whatever is loaded. Each stage of Ready does
 * its work only while its result is missing, so later checks reuse the stored words.
 */
#include "game/services/BadWordTest.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "game/services/Quorl_KuoZhan.h"

namespace game {

engine::StaticValue<engine::Ref<BadWordTest>> BadWordTest::instance_{engine::Ref<BadWordTest>()};

BadWordTest* BadWordTest::instance() { return instance_.get().Get(); }

void BadWordTest::Awake() {
    // The reference reads as null once its manager is gone, so a later manager can take the place.
    if (BadWordTest* first = instance(); !first) {
        instance_ = engine::Ref<BadWordTest>(*this);
    } else if (first != this) {
        // A copy on the first manager's own object must not take that object with it.
        if (&first->gameObject() == &gameObject()) engine::Destroy(this);
        else engine::Destroy(&gameObject());
    }
    engine::DontDestroyOnLoad(gameObject());
}

void BadWordTest::Reset() {
    gameObject().name("BadWordTestManager");
    Quorl_KuoZhan::Zero(transform());
    engine::Log::Info("敏感词检测器已就绪");
}

BadWordTest* BadWordTest::Ready() {
    BadWordTest* manager = instance();
    if (!manager) {
        if (!engine::Runtime::Current()) return nullptr;
        engine::Log::Info("敏感词检测器不存在，创建敏感词检测器");
        manager = engine::SceneObject::Create("GameObject").AddComponent<BadWordTest>();
        // Inside a build scope Awake comes later; the new manager is the instance all the same.
        if (!instance()) instance_ = engine::Ref<BadWordTest>(*manager);
        manager->Reset();
    } else {
        engine::Log::Info("敏感词检测器已创建");
    }

    if (!manager->badWordText) {
        engine::Log::Info("没有加载屏蔽词文件");
        // A missing list is reported by the resources; the filter then knows no words and tries again next time.
        manager->badWordText = engine::Resources::LoadText(kResourceName);
        if (manager->badWordText) engine::Log::Info("屏蔽词文件加载成功");
    } else {
        engine::Log::Info("已加载屏蔽词文件");
    }

    // A list that is already filled is kept even if it differs from the text. A text of nothing
    // but separators leaves it empty, so it is split again at the next check.
    if (!manager->BadWordList.empty()) {
        engine::Log::Info("已加载屏蔽词列表");
    } else {
        engine::Log::Info("没有加载屏蔽词列表");
        if (manager->badWordText) {
            manager->BadWordList = SplitWords(*manager->badWordText);
            engine::Log::Info("屏蔽词列表加载成功");
        }
    }
    return manager;
}

// Cuts at each separator and lets keep tidy the piece: "ab,,cd\r\nef" gives "ab", an empty piece
// that is dropped, "cd" without its carriage return, and "ef".
std::vector<std::string> BadWordTest::SplitWords(std::string_view text) {
    static constexpr std::string_view kIdeographicComma = "\u3001";
    std::vector<std::string> words;
    auto keep = [&](std::string_view piece) {
        if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        // An empty word would be found inside every text.
        if (!piece.empty()) words.emplace_back(piece);
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t width = 0;
        // The ideographic comma takes several bytes in UTF-8, so it is compared as a substring and
        // skipped whole; stepping over one byte would leave its remainder at the front of the next
        // word.
        if (text[i] == ',' || text[i] == '\n') width = 1;
        else if (text.substr(i, kIdeographicComma.size()) == kIdeographicComma) width = kIdeographicComma.size();
        if (width == 0) {
            ++i;
            continue;
        }
        keep(text.substr(start, i - start));
        i += width;
        start = i;
    }
    // The last word has no separator behind it. If the text ends in one, this piece is empty and
    // keep drops it.
    keep(text.substr(start));
    return words;
}

bool BadWordTest::ContainsBadWord(std::string_view str) {
    BadWordTest* manager = instance();
    if (!manager) return false;
    const auto& words = manager->BadWordList;
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& w) { return str.find(w) != std::string_view::npos; });
}

bool BadWordTest::EqualsBadWord(std::string_view str) {
    BadWordTest* manager = instance();
    if (!manager) return false;
    const auto& words = manager->BadWordList;
    return std::find(words.begin(), words.end(), str) != words.end();
}

bool BadWordTest::HaveBadWord(std::string_view str) {
    // When there is neither a manager nor a runtime, nothing is created and the test below answers
    // false.
    Ready();
    return ContainsBadWord(str);
}

bool BadWordTest::IsBadWord(std::string_view str) {
    Ready();
    return EqualsBadWord(str);
}

void BadWordTest::CreateBadWordTestManager() { Ready(); }

ENGINE_FIELDS(BadWordTest) {
    f.Field("badWordText", &T::badWordText);
    f.Field("BadWordList", &T::BadWordList);
}

}  // namespace game
