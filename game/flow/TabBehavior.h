#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace game {

/// One panel of a menu. Panels close as a tree: closing a panel closes the
/// panels it lists first, each of them its own, and so on down.
class TabBehavior : public engine::Behaviour {
    ENGINE_TYPE(TabBehavior)
public:
    /// The panels that close with this one, in closing order. Entries that are gone are skipped.
    std::vector<engine::Ref<TabBehavior>> childTabs;

    /// Drops this panel's own entry from childTabs (the last one), so closing does not recurse into itself.
    void Awake() override;

    /// Shows the panel's object if it is hidden.
    void Open();
    /// Closes every listed panel, in list order, then hides this one.
    void Close();
    /// Opens the tab when open is set and leaves it as it is otherwise (wired to a menu's toggle,
    /// so the menu opens on this tab).
    void OpenWhen(bool open);
    /// Asks the ad placement component to leave the game.
    void Exit();

private:
    bool closing_ = false;  // set while Close walks the children; a second entry means a cycle in the lists
};

}  // namespace game
