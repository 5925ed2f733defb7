#pragma once

#include <string>

#include "game/core/GameUIManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadFader.h"

namespace game {

/// What the title, death and end screens reach: the user-interface root, its
/// fader and the level manager. None of these lookups makes what it looks for:
/// an empty root or manager made on demand would outlive the screen and push
/// aside the next scene's real one (each removes a later duplicate).
class ScreenLinks {
public:
    ScreenLinks() = delete;

    /// The registered root; else the first active one in the loaded scenes (which it registers); else nullptr.
    static GameUIManager* UIRoot();
    /// The first LoadFader under the root (the root's own object first), inactive ones included; nullptr when none.
    static LoadFader* UIFader();
    /// Destroys the root's scene object (at the end of the frame); false when there is no root.
    static bool DestroyUIRoot();
    /// The level manager through the single-instance lookup, when one exists; otherwise a logged
    /// error naming who needed it for what, and nullptr.
    static LevelManager* Manager(const std::string& who, const char* operation);
};

}  // namespace game
