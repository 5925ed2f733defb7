/*
 * Creates scene objects already set up for levels and screens, and returns a reference to what was
 * made so that calls can be nested. World pieces start as SolidBox or TriggerBox at the scene
 * root, then Paint, Surface and Under dress and group them. Interface pieces go through UIElement,
 * which alone sets the rectangle; images, labels, buttons and sliders add components on top.
 * Default materials come from TheAssets, which must be ready first.
 */
#include "content/Build.h"

#include "content/Assets.h"
#include "engine/audio/AudioListener.h"
#include "engine/physics/BoxCollider.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshFilter.h"
#include "engine/rendering/MeshRenderer.h"

namespace content {

using namespace engine;

// Collider and mesh both take the full size and the transform's scale is left alone, so objects
// parented to a box are not stretched by it.
SceneObject& SolidBox(const std::string& name, const Vector3& center, const Vector3& size, const Vector3& euler,
                      const std::string& tag) {
    SceneObject& o = SceneObject::Create(name);
    o.transform().position(center);
    o.transform().rotation(Euler(euler));
    o.tag(tag);
    o.AddComponent<BoxCollider>()->size(size);
    // The one place boxes get their looks, so a renderer's own primitives can replace these later.
    o.AddComponent<MeshFilter>()->sharedMesh(BoxMesh(size));
    o.AddComponent<MeshRenderer>()->sharedMaterial(TheAssets().concrete);
    return o;
}

// An object without a renderer, such as a trigger box, comes back unchanged. The material is
// shared, not copied for this object.
SceneObject& Paint(SceneObject& o, std::shared_ptr<Material> material) {
    if (auto* r = o.GetComponent<MeshRenderer>()) r->sharedMaterial(std::move(material));
    return o;
}

SceneObject& TriggerBox(const std::string& name, const Vector3& center, const Vector3& size) {
    SceneObject& o = SceneObject::Create(name);
    o.transform().position(center);
    auto* box = o.AddComponent<BoxCollider>();
    box->size(size);
    box->isTrigger(true);
    return o;
}

SceneObject& Lamp(const std::string& name, const Vector3& at, float range, float intensity, const Color& color) {
    SceneObject& o = SceneObject::Create(name);
    o.transform().position(at);
    auto* light = o.AddComponent<Light>();
    light->range(range);
    light->intensity(intensity);
    light->color(color);
    return o;
}

// With both anchors at one point, size is the element's size. With anchors apart, it is added to
// the span between them, so zero means an exact fit; UIFull depends on that.
SceneObject& UIElement(const std::string& name, Transform* parent, const Vector2& anchorMin, const Vector2& anchorMax,
                       const Vector2& anchoredPosition, const Vector2& size) {
    SceneObject& o = CreateUIObject(name, parent);
    RectTransform& rt = RectTransform::Of(o);
    rt.anchorMin(anchorMin);
    rt.anchorMax(anchorMax);
    rt.anchoredPosition(anchoredPosition);
    rt.sizeDelta(size);
    return o;
}

SceneObject& UIFull(const std::string& name, Transform* parent) {
    return UIElement(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

SceneObject& UIImage(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& anchoredPosition,
                     const Vector2& size, const Color& color) {
    SceneObject& o = UIElement(name, parent, anchor, anchor, anchoredPosition, size);
    o.AddComponent<Image>()->color(color);
    return o;
}

Text& UILabel(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& anchoredPosition,
              const Vector2& size, const std::string& text, int fontSize) {
    SceneObject& o = UIElement(name, parent, anchor, anchor, anchoredPosition, size);
    auto* label = o.AddComponent<Text>();
    label->text(text);
    label->fontSize(fontSize);
    // The game's labels sit centred on their anchors (captions on buttons, titles, hints), pale on
    // its dark rooms and panels.
    label->alignment(TextAnchor::MiddleCenter);
    label->color(Color(0.88f, 0.86f, 0.82f, 1));
    // A button's label is as large as the button, so as a raycast target it would cover the image
    // that should take the press.
    label->raycastTarget(false);
    return *label;
}

Button& UIButton(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& anchoredPosition,
                 const Vector2& size, const std::string& label, const Color& color) {
    SceneObject& o = UIImage(name, parent, anchor, anchoredPosition, size, color);
    auto* button = o.AddComponent<Button>();
    // The font is 40% of the button's height, cut to a whole number: a height of 64 gives 25.6, so
    // 25.
    UILabel("Text", &o.transform(), {0.5f, 0.5f}, {0, 0}, size, label, static_cast<int>(size.y * 0.4f));
    return *button;
}

SceneObject& ScreenCamera() {
    auto& o = SceneObject::Create("ScreenCamera");
    o.AddComponent<Camera>();
    o.AddComponent<AudioListener>();
    return o;
}

SceneObject& ScreenCanvas(const std::string& name, int sortingOrder, const Color& backdrop) {
    auto& screen = CreateUIObject(name);
    screen.AddComponent<Canvas>()->sortingOrder(sortingOrder);
    auto* scaler = screen.AddComponent<CanvasScaler>();
    scaler->uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // Sizes are laid out for this resolution. On a 1280 x 720 screen they shrink to two thirds, so
    // a width of 180 becomes 120.
    scaler->referenceResolution({1920, 1080});
    auto* image = UIFull("Backdrop", &screen.transform()).AddComponent<Image>();
    image->color(backdrop);
    image->raycastTarget(false);
    // Runs on every call, so a scene with two such canvases also gets two cameras and two
    // listeners.
    ScreenCamera();
    return screen;
}

Slider& UISlider(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& anchoredPosition,
                 const Vector2& size, float min, float max, float value) {
    SceneObject& o = UIImage(name, parent, anchor, anchoredPosition, size, Color(0.1f, 0.1f, 0.1f, 0.8f));
    // Anchored to the left edge at full height with no width of its own; the slider gets it as its
    // fill below and sets its extent.
    auto& fill = UIElement("Fill", &o.transform(), {0, 0}, {0, 1}, {0, 0}, {0, 0});
    fill.AddComponent<Image>()->color(Color(0.6f, 0.1f, 0.1f, 1));
    auto& handle = UIImage("Handle", &o.transform(), {0, 0.5f}, {0, 0}, {size.y, size.y}, Color(0.9f, 0.9f, 0.9f, 1));
    auto* slider = o.AddComponent<Slider>();
    slider->minValue(min);
    slider->maxValue(max);
    slider->fillRect(&RectTransform::Of(fill));
    slider->handleRect(&RectTransform::Of(handle));
    // Comes after the range and the rectangles, so the value is applied to a finished slider, and
    // listeners do not hear of this initial value.
    slider->SetValueWithoutNotify(value);
    return *slider;
}

}  // namespace content

#include "engine/navigation/NavMeshSource.h"
#include "game/audio/FootStepProfile.h"

namespace content {

using namespace engine;

SceneObject& WalkableRoot(const std::string& name) {
    SceneObject& o = SceneObject::Create(name);
    o.AddComponent<NavMeshSource>();
    return o;
}

// Keeping the world pose lets pieces be placed in world coordinates first and grouped afterwards,
// wherever the parent stands.
SceneObject& Under(SceneObject& parent, SceneObject& child) {
    child.transform().SetParent(&parent.transform(), true);
    return child;
}

SceneObject& Surface(SceneObject& floor, std::shared_ptr<Material> material,
                     std::vector<std::shared_ptr<AudioClip>> steps, float loudness) {
    // Does nothing on a floor without a renderer, yet the footstep profile is still added. Call
    // this once per floor, since each call adds another profile.
    Paint(floor, std::move(material));
    auto* profile = floor.AddComponent<game::FootStepProfile>();
    profile->footsteps = std::move(steps);
    profile->volumeLevel = loudness;
    return floor;
}

// Runs centred on world x = 0, and z1 must be greater than z0. Walls are 0.5 thick and pushed out
// by half of that, so width is the clear space between them: for width 4 their centres are at
// -2.25 and 2.25, their inner faces at -2 and 2.
void Corridor(SceneObject& parent, const std::string& prefix, float z0, float z1, float floorY, float width,
              float wallHeight, bool ceiling) {
    Assets& a = TheAssets();
    const float length = z1 - z0, mid = (z0 + z1) / 2, half = width / 2;
    Under(parent,
          SolidBox(prefix + "WallL", {-half - 0.25f, floorY + wallHeight / 2, mid}, {0.5f, wallHeight, length}));
    Under(parent, SolidBox(prefix + "WallR", {half + 0.25f, floorY + wallHeight / 2, mid}, {0.5f, wallHeight, length}));
    // The extra 1 in width covers both wall thicknesses, and the 0.25 lift puts the underside
    // exactly on top of the walls.
    if (ceiling)
        Paint(Under(parent,
                    SolidBox(prefix + "Ceiling", {0, floorY + wallHeight + 0.25f, mid}, {width + 1, 0.5f, length})),
              a.wallpaper);
}

}  // namespace content
