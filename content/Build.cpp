#include "content/Build.h"

#include "engine/physics/BoxCollider.h"
#include "engine/ui/UI.h"

namespace content {

using namespace engine;

SceneObject& SolidBox(const std::string& name, const Vector3& center, const Vector3& size, const Vector3& euler,
                      const std::string& tag) {
    SceneObject& o = SceneObject::Create(name);
    o.transform().position(center);
    o.transform().rotation(Euler(euler));
    o.tag(tag);
    o.AddComponent<BoxCollider>()->size(size);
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

SceneObject& UIImage(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& anchoredPosition,
                     const Vector2& size, const Color& color) {
    SceneObject& o = UIElement(name, parent, anchor, anchor, anchoredPosition, size);
    o.AddComponent<Image>()->color(color);
    return o;
}

}  // namespace content
