#pragma once
// Fields an animation curve may drive, by name. A component type declares the
// fields it lets clips animate; nothing else is reachable from clip data.
//
//   ENGINE_ANIMATED(FlashLight) { a.Float("animIntensity", &FlashLight::animIntensity); }
//   ENGINE_ANIMATED(AnimationSound) { a.Bool("play", &AnimationSound::play).Bool("stop", &AnimationSound::stop); }

#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

enum class AnimatedFieldKind { Float, Bool, Int };

class AnimatedFields {
public:
    struct Field {
        std::string typeName;  ///< The declaring type.
        std::string name;
        AnimatedFieldKind kind = AnimatedFieldKind::Float;
        std::function<Component*(Object&)> cast;  // the declaring type, or nullptr
        /// Writes a curve value: floats as they are, bools as value > 0.5, ints rounded.
        std::function<void(Component&, float)> set;
        std::function<float(const Component&)> get;
    };

    /// The declared field of that name on this component (any type in its
    /// ancestry that declares it), or nullptr.
    static const Field* Find(const Component& component, std::string_view field);
    /// The first component of the object whose type (by its own name or the
    /// declaring type's name) matches typeName (any, when empty) and that
    /// declares the field; the field through out.
    static Component* FindOn(const SceneObject& object, std::string_view typeName, std::string_view field,
                             const Field** out);

    static void Add(Field field);
};

template <typename T>
class AnimatedFieldDeclarer {
public:
    AnimatedFieldDeclarer& Float(std::string name, float T::*member) {
        Declare(
            std::move(name), AnimatedFieldKind::Float,
            [member](Component& c, float v) { static_cast<T&>(c).*member = v; },
            [member](const Component& c) { return static_cast<const T&>(c).*member; });
        return *this;
    }
    AnimatedFieldDeclarer& Bool(std::string name, bool T::*member) {
        Declare(
            std::move(name), AnimatedFieldKind::Bool,
            [member](Component& c, float v) { static_cast<T&>(c).*member = v > 0.5f; },
            [member](const Component& c) { return static_cast<const T&>(c).*member ? 1.0f : 0.0f; });
        return *this;
    }
    AnimatedFieldDeclarer& Int(std::string name, int T::*member) {
        Declare(
            std::move(name), AnimatedFieldKind::Int,
            [member](Component& c, float v) { static_cast<T&>(c).*member = static_cast<int>(std::lround(v)); },
            [member](const Component& c) { return static_cast<float>(static_cast<const T&>(c).*member); });
        return *this;
    }

private:
    void Declare(std::string name, AnimatedFieldKind kind, std::function<void(Component&, float)> set,
                 std::function<float(const Component&)> get) {
        AnimatedFields::Field f;
        f.typeName = std::string(T::kTypeName);
        f.name = std::move(name);
        f.kind = kind;
        f.cast = [](Object& o) -> Component* { return dynamic_cast<T*>(&o); };
        f.set = std::move(set);
        f.get = std::move(get);
        AnimatedFields::Add(std::move(f));
    }
};

template <typename T>
bool RegisterAnimatedFields(void (*declare)(AnimatedFieldDeclarer<T>&)) {
    AnimatedFieldDeclarer<T> declarer;
    declare(declarer);
    return true;
}

#define ENGINE_ANIMATED_CAT2(a, b) a##b
#define ENGINE_ANIMATED_CAT(a, b) ENGINE_ANIMATED_CAT2(a, b)
/// Opens the declaration block of a type's animatable fields (in its .cpp).
#define ENGINE_ANIMATED(Type)                                                                               \
    static void ENGINE_ANIMATED_CAT(DeclareAnimated_, __LINE__)(::engine::AnimatedFieldDeclarer<Type> & a); \
    [[maybe_unused]] static const bool ENGINE_ANIMATED_CAT(kAnimatedRegistered_, __LINE__) =                \
        ::engine::RegisterAnimatedFields<Type>(&ENGINE_ANIMATED_CAT(DeclareAnimated_, __LINE__));           \
    static void ENGINE_ANIMATED_CAT(DeclareAnimated_,                                                       \
                                    __LINE__)([[maybe_unused]] ::engine::AnimatedFieldDeclarer<Type> & a)

}  // namespace engine
