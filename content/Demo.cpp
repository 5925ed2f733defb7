#include "content/Demo.h"

#include "content/Session.h"

namespace content {

bool DemoResult::Has(const std::string& text) const { return IndexOf(text) >= 0; }

int DemoResult::IndexOf(const std::string& text) const {
    for (std::size_t i = 0; i < timeline.size(); ++i)
        if (timeline[i].what.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

DemoResult RunDemo(const DemoOptions& options, std::ostream* out) {
    Session session(options, options.scripted ? InputSource::Scripted : InputSource::Replay, out);
    if (!session.ok()) return session.Finish();
    while (session.Frame(options.delta)) {
    }
    return session.Finish();
}

}  // namespace content
