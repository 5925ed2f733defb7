#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace game {

/// The label that shows the customer-service mailbox: each time it is enabled it
/// asks the host for the address, naming its own object and a callback; the
/// answer "-1" hides it, any other answer is shown as the address.
class EmailManager : public engine::Behaviour {
    ENGINE_TYPE(EmailManager)
public:
    engine::Ref<engine::Text> EmailNum;    ///< The label; the first text under the object when preparation finds none.
    std::string TestValue = "1234567890";  ///< The value sent with the request.
    /// The mailbox's domain, appended to the host's answer.
    std::string mailSuffix = "@crawlspace.example";

    void OnEnable() override;
    /// Preparation when the component is added in the editor: names, places and styles the label.
    void Reset() override;

    /// The host's answer: "-1" hides the label, anything else is shown as the address.
    void setEmail(const std::string& value);
    /// Sends "SetEmail" with (object name, SetMethod, value).
    void SetEmail(const std::string& objectName, const std::string& SetMethod, const std::string& value);
};

}  // namespace game
