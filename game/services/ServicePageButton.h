#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/EventHandlers.h"

namespace game {

/// Base of the framework's service-page buttons (more games, privacy policy):
/// each time it is enabled it asks the host whether to show itself, naming its
/// own object and a callback; the answer "-1" hides it; a press opens the page.
class ServicePageButton : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    /// What tells one service button from another.
    struct Texts {
        const char* requestMethod;  ///< Host method asked on enable, with (object name, callback, value).
        const char* callback;       ///< The host's answer, a host callback of the concrete type.
        const char* pageMethod;     ///< Host method that opens the page.
        const char* objectName;     ///< The name preparation gives the object.
        const char* readyLine;      ///< Logged by preparation.
        const char* renamedLine;    ///< Logged when preparation renames the object.
        const char* relabelLine;    ///< Logged when preparation sets the label.
        const char* label;          ///< The label preparation sets.
    };

    std::string TestValue = "1";  ///< The value sent with the request.

    void OnEnable() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    /// Preparation when the component is added in the editor: names the object and labels the button.
    void Reset() override;

protected:
    explicit ServicePageButton(const Texts& texts) : texts_(texts) {}

    /// Sends the request with these strings.
    void Request(const std::string& objectName, const std::string& SetMethod, const std::string& value);
    /// The host's answer: "-1" hides the object, anything else changes nothing.
    void Answer(const std::string& value);
    /// Asks the host for the page.
    void OpenPage();

private:
    Texts texts_;
};

}  // namespace game
