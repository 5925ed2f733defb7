#pragma once

#include "game/services/ServicePageButton.h"

namespace game {

/// The button that opens the host's more-games page, and hides itself when the host says so.
class MoreGameManager : public ServicePageButton {
    ENGINE_TYPE(MoreGameManager)
public:
    MoreGameManager();

    /// The host's answer: "-1" hides the button; other values change nothing.
    void setMoreGame(const std::string& value) { Answer(value); }
    /// Sends "SetMoreGame" with (object name, SetMethod, value).
    void SetMoreGame(const std::string& objectName, const std::string& SetMethod, const std::string& value) {
        Request(objectName, SetMethod, value);
    }
    /// Asks the host for the more-games page.
    void MoreGame() { OpenPage(); }
};

}  // namespace game
