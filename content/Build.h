#pragma once
// Small helpers the scene builders share: solid boxes with their mesh and
// material, trigger volumes, and interface elements placed by anchors.

#include <memory>
#include <string>

#include "content/Meshes.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Mesh.h"
#include "engine/ui/UI.h"

namespace content {

/// A static solid box with a box collider, a box mesh and the default material: center and size in
/// world units, optional yaw/pitch/roll. Every floor and wall of the levels is one.
engine::SceneObject& SolidBox(const std::string& name, const engine::Vector3& center, const engine::Vector3& size,
                              const engine::Vector3& euler = engine::Vector3(0), const std::string& tag = "Untagged");
/// Gives an object's renderer its material.
engine::SceneObject& Paint(engine::SceneObject& o, std::shared_ptr<engine::Material> material);
/// A trigger volume (box collider set as trigger).
engine::SceneObject& TriggerBox(const std::string& name, const engine::Vector3& center, const engine::Vector3& size);
/// A point lamp.
engine::SceneObject& Lamp(const std::string& name, const engine::Vector3& at, float range, float intensity = 1,
                          const engine::Color& color = engine::Color::white());

/// An interface element under parent with its rectangle set by anchors and pixel size.
engine::SceneObject& UIElement(const std::string& name, engine::Transform* parent, const engine::Vector2& anchorMin,
                               const engine::Vector2& anchorMax, const engine::Vector2& anchoredPosition,
                               const engine::Vector2& size);
/// An element stretched over its parent.
engine::SceneObject& UIFull(const std::string& name, engine::Transform* parent);
/// An element carrying an image of a colour (a raycast target).
engine::SceneObject& UIImage(const std::string& name, engine::Transform* parent, const engine::Vector2& anchor,
                             const engine::Vector2& anchoredPosition, const engine::Vector2& size,
                             const engine::Color& color);
/// A text label filling its element.
engine::Text& UILabel(const std::string& name, engine::Transform* parent, const engine::Vector2& anchor,
                      const engine::Vector2& anchoredPosition, const engine::Vector2& size, const std::string& text,
                      int fontSize = 36);
/// A button with an image and a label child "Text".
engine::Button& UIButton(const std::string& name, engine::Transform* parent, const engine::Vector2& anchor,
                         const engine::Vector2& anchoredPosition, const engine::Vector2& size, const std::string& label,
                         const engine::Color& color = engine::Color(0.15f, 0.15f, 0.15f, 0.85f));
/// The camera of a scene without a player (the canvas, the title, the screens): what hears its music.
engine::SceneObject& ScreenCamera();
/// A screen's own canvas drawn over the interface root (sorting order), scaled from 1920 x 1080, with a
/// backdrop of a colour that lets presses through, and its screen camera.
engine::SceneObject& ScreenCanvas(const std::string& name, int sortingOrder, const engine::Color& backdrop);
/// A horizontal slider with its fill and handle.
engine::Slider& UISlider(const std::string& name, engine::Transform* parent, const engine::Vector2& anchor,
                         const engine::Vector2& anchoredPosition, const engine::Vector2& size, float min, float max,
                         float value);

}  // namespace content

namespace content {

/// The root of a level's walkable geometry: the nav mesh is baked from what lies under it.
engine::SceneObject& WalkableRoot(const std::string& name);
/// Puts child under parent (world pose kept) and returns the child.
engine::SceneObject& Under(engine::SceneObject& parent, engine::SceneObject& child);
/// Gives a floor its material and its footstep sounds.
engine::SceneObject& Surface(engine::SceneObject& floor, std::shared_ptr<engine::Material> material,
                             std::vector<std::shared_ptr<engine::AudioClip>> steps, float loudness = 1);
/// A corridor along +Z from z0 to z1: floor (top at floorY), two walls of wallHeight, and a ceiling
/// when ceiling is set; every piece under parent.
void Corridor(engine::SceneObject& parent, const std::string& prefix, float z0, float z1, float floorY, float width = 4,
              float wallHeight = 3, bool ceiling = true);

}  // namespace content
