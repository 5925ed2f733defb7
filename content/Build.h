#pragma once
// Small helpers the demo's scene builders share: solid boxes, trigger volumes,
// and interface elements placed by anchors.

#include <string>

#include "engine/core/Engine.h"
#include "engine/math/Color.h"

namespace content {

/// A static solid box with a box collider: center and size in world units, optional yaw/pitch/roll.
engine::SceneObject& SolidBox(const std::string& name, const engine::Vector3& center, const engine::Vector3& size,
                              const engine::Vector3& euler = engine::Vector3(0), const std::string& tag = "Untagged");
/// A trigger volume (box collider set as trigger).
engine::SceneObject& TriggerBox(const std::string& name, const engine::Vector3& center, const engine::Vector3& size);

/// An interface element under parent with its rectangle set by anchors and pixel size.
engine::SceneObject& UIElement(const std::string& name, engine::Transform* parent, const engine::Vector2& anchorMin,
                               const engine::Vector2& anchorMax, const engine::Vector2& anchoredPosition,
                               const engine::Vector2& size);
/// An element carrying an image of a colour (a raycast target).
engine::SceneObject& UIImage(const std::string& name, engine::Transform* parent, const engine::Vector2& anchor,
                             const engine::Vector2& anchoredPosition, const engine::Vector2& size,
                             const engine::Color& color);

}  // namespace content
