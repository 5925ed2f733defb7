#pragma once

#include "game/services/ServicePageButton.h"

namespace game {

/// The button that opens the host's privacy-policy page, and hides itself when the host says so.
class PolicyManager : public ServicePageButton {
    ENGINE_TYPE(PolicyManager)
public:
    PolicyManager();

    /// The host's answer: "-1" hides the button; other values change nothing.
    void setPolicy(const std::string& value) { Answer(value); }
    /// Sends "SetPolicy" with (object name, SetMethod, value).
    void SetPolicy(const std::string& objectName, const std::string& SetMethod, const std::string& value) {
        Request(objectName, SetMethod, value);
    }
    /// Asks the host for the privacy-policy page.
    void Policy() { OpenPage(); }
};

}  // namespace game
