/*
 * Turns a caught fault and its optional context object into one line of error log.
 */
#include "engine/core/Dispatch.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

void ReportFault(const Object* context, std::string_view what, std::string_view message) {
    std::string text = "Exception in ";
    // A null context leaves out type and object, giving for example "Exception in event handler:
    // unknown exception".
    if (context) {
        text += context->TypeName();
        text += '.';
        text += what;
        text += " on '";
        text += context->name();
        text += "': ";
    } else {
        text += what;
        text += ": ";
    }
    text += message;
    Log::Error(text);
}

}  // namespace engine
