#pragma once
// The one dispatcher that isolates faults: every hook, routine step, event
// handler and tween callback runs through Guarded, so one broken component
// logs an error and the frame goes on.

#include <exception>
#include <string_view>

namespace engine {

class Object;

/// Logs a fault as an error naming the type and object of the context.
void ReportFault(const Object* context, std::string_view what, std::string_view message);

/// Runs f; an exception is logged against context and swallowed. Returns
/// whether f finished normally.
template <typename F>
bool Guarded(const Object* context, std::string_view what, F&& f) noexcept {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        ReportFault(context, what, e.what());
    } catch (...) {
        ReportFault(context, what, "unknown exception");
    }
    return false;
}

}  // namespace engine
