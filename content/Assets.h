#pragma once
// The resources code makes, registered under the names the scene, prefab and
// asset files use. What a designer tunes lives in content/assets and
// content/prefabs; these stay code because they are generated or are graphs:
// - "sounds/<name>": the clip of content/sounds/<name>.wav, which the sound
//   tool synthesises at build time (content/tools/SoundSynth.cpp);
// - "meshes/box/...", "meshes/limb/...": meshes generated from their names
//   (content/Meshes.h);
// - "animators/<name>": animator graphs (states, transitions, clips with
//   their curves and events);
// - "materials/<name>", "mixers/Master", "profiles/Atmosphere" (the fog),
//   "shaders/Dither": renderer and mixer objects that declare no fields.

namespace content {

/// Registers them with the current runtime (each run has its own).
void MakeAssets();

}  // namespace content
