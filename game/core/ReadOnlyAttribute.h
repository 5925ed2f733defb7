#pragma once

namespace game {

/// Marks a field that the level designer's inspector shows but does not let
/// anyone edit. Documentation only: it does nothing at run time.
struct ReadOnlyAttribute {};

}  // namespace game
