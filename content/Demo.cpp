/*
 * Plays a whole run by stepping a Session until its Frame returns false, then hands back what
 * Finish yields. The name checks tell which scenes and hosts this build knows, and the scene ones
 * rest on the build list. The text lookups on a result share one substring search over the
 * timeline.
 */
#include "content/Demo.h"

#include <algorithm>

#include "content/SceneFiles.h"
#include "content/Scenes.h"
#include "content/Session.h"

namespace content {

bool DemoResult::Has(const std::string& text) const { return IndexOf(text) >= 0; }

// A negative start counts as 0 and one past the end finds nothing, so passing the last hit plus
// one walks through successive matches.
int DemoResult::IndexOf(const std::string& text, int from) const {
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < timeline.size(); ++i)
        if (timeline[i].what.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

bool IsScene(const std::string& name) {
    const auto& scenes = BuildListScenes();
    return std::find(scenes.begin(), scenes.end(), name) != scenes.end();
}

bool IsLevel(const std::string& name) {
    return IsScene(name) && name != kFrameworkScene && name != kTitleScene && name != kDeathScene && name != kEndScene;
}

bool HasHost(const std::string& name) {
#if CRAWLSPACE_JAVA_HOST
    if (name == "java") return true;
#endif
    return name == "recording" || name == "desktop";
}

DemoResult RunDemo(const DemoOptions& options, std::ostream* out) {
    // One level on its own is a part of the scripted track; the recording is of the whole game.
    const bool scripted = options.scripted || (!options.startScene.empty() && options.replayPath.empty());
    Session session(options, scripted ? InputSource::Scripted : InputSource::Replay, out);
    if (!session.ok()) return session.Finish();
    while (session.Frame(options.delta)) {}
    return session.Finish();
}

}  // namespace content
