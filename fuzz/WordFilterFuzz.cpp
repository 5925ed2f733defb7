// The word list and its filter: any list text and any query. The list splits
// as stated (at "、", "," and line feeds; a carriage return ending a word
// dropped; no empty words), and the checks agree with a plain model of it:
// HaveBadWord finds a listed word inside the text, IsBadWord only the whole
// text, IsNotBadWord is its negation, and every check after the first logs the
// three "already" lines.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/services/BadWordTest.h"

#include "FuzzCheck.h"

namespace {

namespace fs = std::filesystem;

/// The list by its stated rule, written out plainly.
std::vector<std::string> ReferenceWords(const std::string& text) {
    std::vector<std::string> words;
    std::string piece;
    auto end = [&] {
        if (!piece.empty() && piece.back() == '\r') piece.pop_back();
        if (!piece.empty()) words.push_back(piece);
        piece.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ',') end();
        else if (text[i] == '\n') end();
        else if (text.compare(i, 3, "\xE3\x80\x81") == 0) end(), i += 2;
        else piece += text[i];
    }
    end();
    return words;
}

engine::Runtime& Game() {
    // Never deleted: a runtime ending after main would outlive the engine's own statics.
    static engine::Runtime* runtime = [] {
        const fs::path dir = fuzz::ScratchFolder("words");
        engine::RuntimeOptions o;
        o.contentDir = dir.string();
        o.settingsPath = (dir / "settings.json").string();
        o.logToStderr = false;
        return new engine::Runtime(o);
    }();
    return *runtime;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The list, then the queries, separated by NUL bytes.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t nul; (nul = bytes.find('\0', start)) != std::string::npos && parts.size() < 8; start = nul + 1)
        parts.push_back(bytes.substr(start, nul - start));
    parts.push_back(bytes.substr(start));
    const std::string& list = parts.front();

    engine::Runtime& game = Game();
    { std::ofstream(fs::path(game.resources().contentDir()) / "BadWord.txt", std::ios::binary) << list; }
    if (game::BadWordTest* manager = game::BadWordTest::instance()) {
        manager->badWordText.reset();  // ready anew from the file
        manager->BadWordList.clear();
    }

    const std::vector<std::string> words = ReferenceWords(list);
    FUZZ_CHECK(game::BadWordTest::SplitWords(list) == words, "the list " + fuzz::Shown(list) + " splits otherwise");

    engine::LogCapture log;
    game::BadWordTest::CreateBadWordTestManager();
    FUZZ_CHECK(game::BadWordTest::instance() && game::BadWordTest::instance()->BadWordList == words,
               "the manager's words differ from the list");
    for (std::size_t q = 1; q < parts.size(); ++q) {
        const std::string& text = parts[q];
        const bool inside = std::any_of(words.begin(), words.end(),
                                        [&](const std::string& w) { return text.find(w) != std::string::npos; });
        const bool whole = std::find(words.begin(), words.end(), text) != words.end();
        log.Clear();
        FUZZ_CHECK(game::BadWordTest::HaveBadWord(text) == inside, "HaveBadWord(" + fuzz::Shown(text) + ")");
        FUZZ_CHECK(game::BadWordTest::IsBadWord(text) == whole, "IsBadWord(" + fuzz::Shown(text) + ")");
        FUZZ_CHECK(game::BadWordTest::IsNotBadWord(text) == !whole, "IsNotBadWord(" + fuzz::Shown(text) + ")");
        // Every check readies the filter anew and says so; an empty list is split again each time.
        std::vector<std::string> ready = {"敏感词检测器已创建", "已加载屏蔽词文件"};
        if (words.empty()) ready.insert(ready.end(), {"没有加载屏蔽词列表", "屏蔽词列表加载成功"});
        else ready.push_back("已加载屏蔽词列表");
        std::vector<std::string> said;
        for (const auto& line : log.lines()) said.push_back(line.text);
        std::vector<std::string> expected;
        for (int check = 0; check < 3; ++check) expected.insert(expected.end(), ready.begin(), ready.end());
        FUZZ_CHECK(said == expected, "the readying lines differ");
    }
    return 0;
}
