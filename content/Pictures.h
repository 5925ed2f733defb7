#pragma once
// The pictures the interface names (the framework's promotion images), painted
// in code at start-up like the synthesised sounds, so the game ships no image files.

namespace content {

/// Registers every picture as a named texture of the current runtime.
void RegisterPictures();

}  // namespace content
