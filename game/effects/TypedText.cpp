#include "game/effects/TypedText.h"

#include <vector>

#include "engine/core/Fields.h"

namespace game {

ENGINE_MESSAGES(TypedText) { m.Op("SetText", &TypedText::SetText).Op("Clear", &TypedText::Clear); }

namespace {

// Byte offset where each prefix of n code points ends, n = 0..count, so a
// prefix never cuts a multi-byte character (the framework's texts are Chinese).
std::vector<std::size_t> PrefixEnds(const std::string& s) {
    std::vector<std::size_t> ends{0};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
        if (!continuation && i > 0) ends.push_back(i);
    }
    if (!s.empty()) ends.push_back(s.size());
    return ends;
}

}  // namespace

void TypedText::ShowLabel(const std::string& value) {
    if (engine::Text* label = text.Get()) label->text(value);
}

void TypedText::StopTypingSound() {
    if (UISound* s = typingSound.Get()) s->Stop();
}

void TypedText::SetText(std::string txt) {
    if (!text.Get()) engine::Log::Error("TypedText on '" + name() + "': text is not set, so the typing shows nowhere");
    ShowLabel("");
    targetTxt_ = std::move(txt);
    currChar_ = 0;
    // Two runs would share currChar and type at double speed; the newest text wins.
    StopRoutine(typing_);
    typing_ = StartRoutine(TypeRoutine());
}

void TypedText::Clear() {
    ShowLabel("");
    targetTxt_.clear();
    currChar_ = 0;
    StopRoutine(typing_);
    typing_ = engine::RoutineHandle();
    StopTypingSound();
    isTyping_ = false;
}

engine::Routine TypedText::TypeRoutine() {
    isTyping_ = true;
    const std::vector<std::size_t> ends = PrefixEnds(targetTxt_);
    const int length = static_cast<int>(ends.size()) - 1;
    if (length == 0) {
        // Nothing to type: the empty label is the whole text, and the run ends at once.
        isTyping_ = false;
        co_return;
    }
    const float whole = engine::Clamp(timeBetweenCharacters * static_cast<float>(length), minTimeToType, maxTimeToType);
    const float step = whole / static_cast<float>(length);
    if (UISound* s = typingSound.Get()) s->Play();
    while (currChar_ != length + 1) {
        ShowLabel(targetTxt_.substr(0, ends[static_cast<std::size_t>(currChar_)]));
        ++currChar_;
        co_await engine::WaitSeconds(step);
    }
    isTyping_ = false;
    StopTypingSound();
}

TypedText::~TypedText() = default;

ENGINE_FIELDS(TypedText) {
    f.Field("text", &T::text);
    f.Field("timeBetweenCharacters", &T::timeBetweenCharacters);
    f.Field("minTimeToType", &T::minTimeToType);
    f.Field("maxTimeToType", &T::maxTimeToType);
    f.Field("typingSound", &T::typingSound);
}

}  // namespace game
