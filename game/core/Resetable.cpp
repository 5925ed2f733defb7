#include "game/core/Resetable.h"

namespace game {

Resetable::~Resetable() = default;

}  // namespace game
