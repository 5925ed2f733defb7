#include "game/flow/TabBehavior.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/SceneObject.h"
#include "game/services/ADSS.h"

namespace game {

ENGINE_MESSAGES(TabBehavior) {
    m.Op("Open", &TabBehavior::Open)
        .Op("Close", &TabBehavior::Close)
        .Op("Exit", &TabBehavior::Exit)
        .Op("OpenWhen", &TabBehavior::OpenWhen);
}

void TabBehavior::Awake() {
    for (auto it = childTabs.rbegin(); it != childTabs.rend(); ++it) {
        if (it->Get() == this) {
            childTabs.erase(std::next(it).base());
            break;
        }
    }
}

void TabBehavior::Open() {
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
}

void TabBehavior::OpenWhen(bool open) {
    if (open) Open();
}

void TabBehavior::Close() {
    if (closing_) {
        // Only a cycle in the lists gets here; going on would never end.
        engine::Log::Error("TabBehavior on '" + name() +
                           "': reached again while closing; its childTabs form a loop, which is not followed");
        return;
    }
    closing_ = true;
    const std::vector<engine::Ref<TabBehavior>> children = childTabs;  // a panel may change lists as it closes
    for (const auto& ref : children) {
        TabBehavior* child = ref.Get();
        // A panel that never woke still lists itself; skipping it here keeps that from being a loop.
        if (!child || child == this) continue;
        child->Close();
    }
    closing_ = false;
    gameObject().SetActive(false);
}

void TabBehavior::Exit() {
    if (ADSS* ads = ADSS::Instance()) ads->GameExit();
}

ENGINE_FIELDS(TabBehavior) { f.Field("childTabs", &T::childTabs); }

}  // namespace game
