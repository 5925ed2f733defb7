#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

namespace game {

/// The sensitive-word filter over the word list shipped as the text resource
/// "BadWord" (words separated by "、", "," or line breaks). Every check first
/// readies the filter: it makes the manager object, loads the text and splits
/// it into words as needed, logging each step.
class BadWordTest : public engine::Behaviour {
    ENGINE_TYPE(BadWordTest)
public:
    /// Name of the word-list resource.
    static inline const std::string kResourceName = "BadWord";

    /// The filter's manager; nullptr before one exists or once it is gone.
    static BadWordTest* instance();

    std::optional<std::string> badWordText;  ///< The word-list text; loaded from kResourceName when missing.
    std::vector<std::string> BadWordList;    ///< The words; split from badWordText when empty.

    void Awake() override;
    /// Preparation: names the object "BadWordTestManager" and puts it at the origin.
    void Reset() override;

    /// Whether any listed word occurs inside str (case-sensitive).
    static bool HaveBadWord(std::string_view str);
    /// Whether str is exactly a listed word.
    static bool IsBadWord(std::string_view str);
    static bool IsNotBadWord(std::string_view str) { return !IsBadWord(str); }
    /// Readies the filter without checking anything.
    static void CreateBadWordTestManager();

    /// The contains test of HaveBadWord, without readying (false while nothing is loaded).
    static bool ContainsBadWord(std::string_view str);
    /// The equals test of IsBadWord, without readying (false while nothing is loaded).
    static bool EqualsBadWord(std::string_view str);

    /// The words of a list text: pieces between "、", "," and line feeds, with a
    /// carriage return ending a piece dropped and empty pieces left out.
    static std::vector<std::string> SplitWords(std::string_view text);

private:
    /// The three readying steps; the manager, or nullptr without a runtime.
    static BadWordTest* Ready();

    static engine::StaticValue<engine::Ref<BadWordTest>> instance_;
};

}  // namespace game
