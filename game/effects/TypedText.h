#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/effects/UISound.h"

namespace game {

/// Types a text into a label one character (code point) at a time, with a
/// typing sound. The whole run takes timeBetweenCharacters per character,
/// held within [minTimeToType, maxTimeToType], on game time.
class TypedText : public engine::Behaviour {
    ENGINE_TYPE(TypedText)
public:
    /// Out of line, so adding the component links its file and with it the operations it offers by name.
    ~TypedText() override;

    /// True while a text is being typed.
    bool isTyping() const { return isTyping_; }
    /// Where the text shows.
    engine::Ref<engine::Text> text;
    /// Time per character before the bounds apply, seconds. [>= 0]
    float timeBetweenCharacters = 0;
    /// Shortest whole typing time, seconds. [>= 0]
    float minTimeToType = 0;
    /// Longest whole typing time, seconds. [>= minTimeToType]
    float maxTimeToType = 0;
    /// Plays while typing; may be empty (types silently).
    engine::Ref<UISound> typingSound;

    /// Empties the label and types txt from its start. A run still typing is replaced.
    void SetText(std::string txt);
    /// Empties the label at once, ends the run and stops the typing sound.
    void Clear();

    const std::string& targetTxt() const { return targetTxt_; }
    /// Number of characters the next step shows.
    int currChar() const { return currChar_; }

private:
    engine::Routine TypeRoutine();
    void ShowLabel(const std::string& value);
    void StopTypingSound();

    bool isTyping_ = false;
    std::string targetTxt_;
    int currChar_ = 0;
    engine::RoutineHandle typing_;
};

}  // namespace game
