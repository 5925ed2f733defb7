#pragma once

#include "game/core/SingletonBehaviour.h"

namespace game {

/// The root of the game's user interface. Its pieces (fader, prompt, item
/// display, tutorial text, named buttons) are found among its descendants.
class GameUIManager : public SingletonBehaviour<GameUIManager> {
    ENGINE_TYPE(GameUIManager)
};

}  // namespace game
