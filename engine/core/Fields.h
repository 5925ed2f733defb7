#pragma once
// Fields by name: the values a level designer sets on a component, a shared
// asset or a plain value type, declared once beside the type's operations.
// Scene, prefab and asset files set them, the scene writer saves them, and
// `crawlspace check` validates them; nothing else is reachable from a file.
//
//   ENGINE_FIELDS(MonsterBehavior) {
//       f.Field("agent", &T::agent)
//        .Field("walkSpeed", &T::walkSpeed).Unit("m/s").Min(0)
//        .Field("minVolume", &T::minVolume).Range(0, 1);
//   }
//   ENGINE_FIELDS(Light) {
//       f.Property("type", &T::type, &T::type).Names({"Spot", "Directional", "Point"})
//        .Property("range", &T::range, &T::range).Unit("units").Min(0);
//   }
//
// The value's kind follows from the member's C++ type: numbers, booleans,
// strings, vectors, colours, curves, enums (by name, with Names), lists,
// optionals, references to scene objects or components (Ref<T>), references
// to shared assets (std::shared_ptr<T>), action lists, events, and any value
// type that has its own ENGINE_FIELDS (Timer, a light profile, ...). Fields
// of a base type are inherited by every type derived from it.

#include <nlohmann/json_fwd.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/ActionList.h"
#include "engine/core/Event.h"
#include "engine/core/Messages.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SharedAsset.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

using Json = nlohmann::json;

class Component;
class SceneObject;
class Transform;
struct FieldInfo;
struct TypeFields;

/// What a file reader offers the field codecs: each reads one JSON value
/// into a C++ value, or reports (naming the file and the place) and returns
/// false, in which case the field keeps the value it had.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    virtual bool Number(const Json& value, double& out, bool whole) = 0;
    virtual bool Bool(const Json& value, bool& out) = 0;
    virtual bool String(const Json& value, std::string& out) = 0;
    /// A list of exactly count numbers (a vector, a colour: a colour may omit alpha).
    virtual bool Floats(const Json& value, float* out, int count, int optionalTail) = 0;
    virtual bool Curve(const Json& value, AnimationCurve& out) = 0;
    /// An enumerator by name (or by its number).
    virtual bool Enum(const Json& value, const std::vector<std::string>& names, int& out) = 0;
    /// Element count of a list; -1 (reported) when the value is not one.
    virtual int List(const Json& value) = 0;
    virtual const Json& Item(const Json& list, int index) = 0;
    /// Where the next reports point: list element index, or -1 to leave it.
    virtual void AtIndex(int index) = 0;
    /// A scene object or component of the file, nullptr when empty or (reported) missing.
    /// accepts tells whether an object fits the field; wantObject asks for the scene object itself.
    virtual Object* Reference(const Json& value, std::string_view typeName, const std::function<bool(Object&)>& accepts,
                              bool wantObject) = 0;
    /// A shared asset by resource name, nullptr when empty or (reported) missing or of another type.
    virtual std::shared_ptr<SharedAsset> Asset(const Json& value, std::string_view typeName,
                                               const std::function<bool(SharedAsset&)>& accepts) = 0;
    virtual bool Actions(const Json& value, ActionList& out) = 0;
    using Wire = EventWire;
    virtual bool Wiring(const Json& value, std::vector<Wire>& out) = 0;
    virtual bool Struct(const Json& value, void* self, std::type_index type) = 0;
    virtual void Error(std::string message) = 0;
    /// The field being read (range, unit and enum names for the codecs).
    virtual const FieldInfo& field() const = 0;
};

/// What the scene writer offers the codecs: each writes one C++ value as JSON.
class FieldWriter {
public:
    virtual ~FieldWriter() = default;
    virtual void Number(Json& out, double value, bool isFloat) = 0;
    virtual void Bool(Json& out, bool value) = 0;
    virtual void String(Json& out, const std::string& value) = 0;
    virtual void Floats(Json& out, const float* values, int count) = 0;
    virtual void Curve(Json& out, const AnimationCurve& curve) = 0;
    virtual void Enum(Json& out, const std::vector<std::string>& names, int value) = 0;
    virtual void EmptyList(Json& out) = 0;
    /// Appends an element to a list and returns it.
    virtual Json& Push(Json& list) = 0;
    virtual void Reference(Json& out, const Object* target) = 0;
    virtual void Asset(Json& out, const SharedAsset* asset) = 0;
    virtual void Actions(Json& out, const ActionList& actions) = 0;
    /// An event's handlers wired as data; codeHandlers more are C++ code (reported, left out).
    virtual void Wiring(Json& out, const std::vector<EventWire>& wires, std::size_t codeHandlers) = 0;
    virtual void Struct(Json& out, const void* self, std::type_index type) = 0;
    virtual const FieldInfo& field() const = 0;
};

/// One declared field.
struct FieldInfo {
    std::string name;
    std::string kind;  ///< The value's kind as files and check reports name it ("float", "list of Ref<Light>").
    std::string unit;  ///< From the header's comment ("m/s", "seconds"); empty when it has none.
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    std::vector<std::string> names;  ///< Enumerator names, by value from 0.
    /// Reads the value into the declaring type's object (self); false when it was refused.
    std::function<bool(void* self, const Json& value, FieldReader& reader)> read;
    /// Writes the value; leaves out as null when there is nothing to write (an event's handlers).
    std::function<void(const void* self, Json& out, FieldWriter& writer)> write;
};

enum class FieldOwnerKind { Component, Asset, Value };

/// The declared fields of one type, with the means to make and reach it.
struct TypeFields {
    std::string name;
    FieldOwnerKind kind = FieldOwnerKind::Value;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    /// Concrete components: adds one to an object.
    std::function<Component*(SceneObject&)> addTo;
    /// Concrete assets: a new one at its defaults.
    std::function<std::shared_ptr<SharedAsset>()> makeAsset;
    /// The declaring type's view of a component or asset, nullptr when it is not one.
    std::function<void*(Object&)> fromObject;
    std::function<void*(SharedAsset&)> fromAsset;
    /// Value types: one at its defaults (the writer leaves out what equals it).
    std::function<std::shared_ptr<void>()> makeValue;

    const FieldInfo* Find(std::string_view field) const;
};

/// The registry of declared types.
class FieldRegistry {
public:
    static void Add(TypeFields type);
    static const TypeFields* Find(std::string_view typeName);
    static const TypeFields* Find(std::type_index type);
    /// Every declared type a component (or asset) is, its bases first, with the matching view of it.
    struct View {
        const TypeFields* type;
        void* self;
    };
    static std::vector<View> Of(Component& component);
    static std::vector<View> Of(SharedAsset& asset);
    /// Every declared type, for tools.
    static std::vector<const TypeFields*> All();
};

// --- codecs: how each C++ value type reads and writes ------------------------

template <typename V, typename = void>
struct FieldCodec {
    // A value type with its own ENGINE_FIELDS.
    static std::string Kind() { return "struct"; }
    static bool Read(FieldReader& r, const Json& j, V& v) { return r.Struct(j, &v, typeid(V)); }
    static void Write(FieldWriter& w, Json& j, const V& v) { w.Struct(j, &v, typeid(V)); }
};

/// Whether a number lies in the field's declared range; reports when it does not.
bool FieldInRange(FieldReader& r, double value);

template <>
struct FieldCodec<bool> {
    static std::string Kind() { return "bool"; }
    static bool Read(FieldReader& r, const Json& j, bool& v) { return r.Bool(j, v); }
    static void Write(FieldWriter& w, Json& j, bool v) { w.Bool(j, v); }
};

template <typename V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
    static std::string Kind() { return std::is_floating_point_v<V> ? "float" : "int"; }
    static bool Read(FieldReader& r, const Json& j, V& v) {
        double d = 0;
        if (!r.Number(j, d, std::is_integral_v<V>)) return false;
        if (std::is_integral_v<V> && (d < static_cast<double>(std::numeric_limits<V>::lowest()) ||
                                      d > static_cast<double>(std::numeric_limits<V>::max()))) {
            r.Error("the number " + std::to_string(d) + " does not fit the field");
            return false;
        }
        if (std::is_floating_point_v<V> && !(std::fabs(d) <= static_cast<double>(std::numeric_limits<V>::max()))) {
            r.Error("the number does not fit the field");
            return false;
        }
        if (!FieldInRange(r, d)) return false;
        v = static_cast<V>(d);
        return true;
    }
    static void Write(FieldWriter& w, Json& j, V v) {
        w.Number(j, static_cast<double>(v), std::is_floating_point_v<V>);
    }
};

template <typename V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static std::string Kind() { return "enum"; }
    static bool Read(FieldReader& r, const Json& j, V& v) {
        int i = 0;
        if (!r.Enum(j, r.field().names, i)) return false;
        v = static_cast<V>(i);
        return true;
    }
    static void Write(FieldWriter& w, Json& j, V v) { w.Enum(j, w.field().names, static_cast<int>(v)); }
};

template <>
struct FieldCodec<std::string> {
    static std::string Kind() { return "string"; }
    static bool Read(FieldReader& r, const Json& j, std::string& v) { return r.String(j, v); }
    static void Write(FieldWriter& w, Json& j, const std::string& v) { w.String(j, v); }
};

/// Vectors, quaternions and colours: lists of their components.
inline float& FloatAt(Vector2& v, int i) { return v[i]; }
inline float& FloatAt(Vector3& v, int i) { return v[i]; }
inline float& FloatAt(Vector4& v, int i) { return v[i]; }
inline float& FloatAt(Quaternion& q, int i) { return i == 0 ? q.x : i == 1 ? q.y : i == 2 ? q.z : q.w; }
inline float& FloatAt(Color& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; }

template <typename V, int N, int Tail = 0>
struct FloatsCodec {
    static std::string Kind() { return "list of " + std::to_string(N) + " numbers"; }
    static bool Read(FieldReader& r, const Json& j, V& v) {
        float f[N];
        for (int i = 0; i < N; ++i) f[i] = FloatAt(v, i);
        if (!r.Floats(j, f, N, Tail)) return false;
        for (int i = 0; i < N; ++i)
            if (!FieldInRange(r, f[i])) return false;
        for (int i = 0; i < N; ++i) FloatAt(v, i) = f[i];
        return true;
    }
    static void Write(FieldWriter& w, Json& j, const V& v) {
        float f[N];
        V copy = v;
        for (int i = 0; i < N; ++i) f[i] = FloatAt(copy, i);
        w.Floats(j, f, N);
    }
};
template <>
struct FieldCodec<Vector2> : FloatsCodec<Vector2, 2> {};
template <>
struct FieldCodec<Vector3> : FloatsCodec<Vector3, 3> {};
template <>
struct FieldCodec<Vector4> : FloatsCodec<Vector4, 4> {};
template <>
struct FieldCodec<Quaternion> : FloatsCodec<Quaternion, 4> {};
template <>
struct FieldCodec<Color> : FloatsCodec<Color, 4, 1> {
    static std::string Kind() { return "colour"; }
};

template <>
struct FieldCodec<AnimationCurve> {
    static std::string Kind() { return "curve"; }
    static bool Read(FieldReader& r, const Json& j, AnimationCurve& v) { return r.Curve(j, v); }
    static void Write(FieldWriter& w, Json& j, const AnimationCurve& v) { w.Curve(j, v); }
};

template <typename T>
struct FieldCodec<Ref<T>> {
    static std::string Kind() { return "Ref<" + std::string(RefTypeName<T>::Get()) + ">"; }
    static bool Read(FieldReader& r, const Json& j, Ref<T>& v) {
        Object* o = r.Reference(
            j, RefTypeName<T>::Get(),
            [](Object& x) {
                if constexpr (std::is_same_v<T, Object>) return true;
                else return dynamic_cast<T*>(&x) != nullptr;
            },
            std::is_same_v<T, SceneObject> || std::is_same_v<T, Object>);
        v = Ref<T>(dynamic_cast<T*>(o));
        return true;  // a missing target leaves the reference empty
    }
    static void Write(FieldWriter& w, Json& j, const Ref<T>& v) { w.Reference(j, v.Get()); }
};

/// A property that takes the object itself (it keeps its own Ref).
template <typename T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static std::string Kind() { return FieldCodec<Ref<T>>::Kind(); }
    static bool Read(FieldReader& r, const Json& j, T*& v) {
        Ref<T> ref;
        FieldCodec<Ref<T>>::Read(r, j, ref);
        v = ref.Get();
        return true;
    }
    static void Write(FieldWriter& w, Json& j, T* v) { w.Reference(j, v); }
};

template <typename T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<SharedAsset, T>>> {
    static std::string Kind() {
        if constexpr (requires { T::kTypeName; }) return "asset " + std::string(T::kTypeName);
        else return "asset";
    }
    static bool Read(FieldReader& r, const Json& j, std::shared_ptr<T>& v) {
        std::string_view name = "asset";
        if constexpr (requires { T::kTypeName; }) name = T::kTypeName;
        auto asset = r.Asset(j, name, [](SharedAsset& a) { return dynamic_cast<T*>(&a) != nullptr; });
        v = std::dynamic_pointer_cast<T>(asset);
        return true;  // a missing asset leaves the reference empty
    }
    static void Write(FieldWriter& w, Json& j, const std::shared_ptr<T>& v) { w.Asset(j, v.get()); }
};

template <typename V>
struct FieldCodec<std::vector<V>> {
    static std::string Kind() { return "list of " + FieldCodec<V>::Kind(); }
    static bool Read(FieldReader& r, const Json& j, std::vector<V>& v) {
        int n = r.List(j);
        if (n < 0) return false;
        std::vector<V> out(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            r.AtIndex(i);
            FieldCodec<V>::Read(r, r.Item(j, i),
                                out[static_cast<std::size_t>(i)]);  // a bad element stays at its default
        }
        r.AtIndex(-1);
        v = std::move(out);
        return true;
    }
    static void Write(FieldWriter& w, Json& j, const std::vector<V>& v) {
        w.EmptyList(j);
        for (const V& e : v) FieldCodec<V>::Write(w, w.Push(j), e);
    }
};

template <typename V>
struct FieldCodec<std::optional<V>> {
    static std::string Kind() { return FieldCodec<V>::Kind() + " or null"; }
    static bool Read(FieldReader& r, const Json& j, std::optional<V>& v);
    static void Write(FieldWriter& w, Json& j, const std::optional<V>& v) {
        if (v) FieldCodec<V>::Write(w, j, *v);  // empty stays null
    }
};
bool JsonIsNull(const Json& j);
template <typename V>
bool FieldCodec<std::optional<V>>::Read(FieldReader& r, const Json& j, std::optional<V>& v) {
    if (JsonIsNull(j)) {
        v.reset();
        return true;
    }
    V value = v ? *v : V{};
    if (!FieldCodec<V>::Read(r, j, value)) return false;
    v = std::move(value);
    return true;
}

template <>
struct FieldCodec<ActionList> {
    static std::string Kind() { return "action list"; }
    static bool Read(FieldReader& r, const Json& j, ActionList& v) { return r.Actions(j, v); }
    static void Write(FieldWriter& w, Json& j, const ActionList& v) { w.Actions(j, v); }
};

/// Events are wired from files (target, operation, stored argument); an entry
/// without a stored argument passes the event's own value on when the
/// operation takes one. Handlers added by code as C++ functions cannot be saved.
template <typename... Args>
struct FieldCodec<Event<Args...>> {
    static std::string Kind() { return "event"; }
    static bool Read(FieldReader& r, const Json& j, Event<Args...>& v) {
        std::vector<FieldReader::Wire> wires;
        if (!r.Wiring(j, wires)) return false;
        v.ClearWires();  // the file's list replaces a prefab's, as an action list's does
        for (auto& wire : wires) v.Wire(std::move(wire));
        return true;
    }
    static void Write(FieldWriter& w, Json& j, const Event<Args...>& v) {
        std::size_t code = 0;
        std::vector<EventWire> wires = v.wires(&code);
        w.Wiring(j, wires, code);
    }
};

// --- declaration -------------------------------------------------------------

template <typename T>
class FieldDeclarer {
public:
    explicit FieldDeclarer(TypeFields& type) : type_(type) {}

    /// A public member.
    template <typename C, typename V>
    FieldDeclarer& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f = Start<V>(std::move(name));
        f.read = [member](void* self, const Json& j, FieldReader& r) {
            V value = static_cast<T*>(self)->*member;
            if (!FieldCodec<V>::Read(r, j, value)) return false;
            static_cast<T*>(self)->*member = std::move(value);
            return true;
        };
        f.write = [member](const void* self, Json& out, FieldWriter& w) {
            FieldCodec<V>::Write(w, out, static_cast<const T*>(self)->*member);
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }
    /// An event or an action list: read in place (neither can be copied).
    template <typename C, typename... A>
    FieldDeclarer& Field(std::string name, Event<A...> C::*member) {
        using V = Event<A...>;
        FieldInfo f = Start<V>(std::move(name));
        f.read = [member](void* self, const Json& j, FieldReader& r) {
            return FieldCodec<V>::Read(r, j, static_cast<T*>(self)->*member);
        };
        f.write = [member](const void* self, Json& out, FieldWriter& w) {
            FieldCodec<V>::Write(w, out, static_cast<const T*>(self)->*member);
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }
    /// A property through its getter and setter.
    template <typename CG, typename G, typename CS, typename S>
    FieldDeclarer& Property(std::string name, G (CG::*get)() const, void (CS::*set)(S)) {
        using V = std::remove_cvref_t<G>;
        FieldInfo f = Start<V>(std::move(name));
        f.read = [get, set](void* self, const Json& j, FieldReader& r) {
            T& t = *static_cast<T*>(self);
            V value = (t.*get)();
            if (!FieldCodec<V>::Read(r, j, value)) return false;
            (t.*set)(value);
            return true;
        };
        f.write = [get](const void* self, Json& out, FieldWriter& w) {
            FieldCodec<V>::Write(w, out, (static_cast<const T*>(self)->*get)());
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    /// The unit of the last field, as its header states it.
    FieldDeclarer& Unit(std::string unit) {
        Last().unit = std::move(unit);
        return *this;
    }
    FieldDeclarer& Min(double min) {
        Last().min = min;
        return *this;
    }
    FieldDeclarer& Max(double max) {
        Last().max = max;
        return *this;
    }
    FieldDeclarer& Range(double min, double max) { return Min(min).Max(max); }
    /// Enumerator names of the last field, for the values 0, 1, 2, ...
    FieldDeclarer& Names(std::vector<std::string> names) {
        Last().names = std::move(names);
        return *this;
    }

private:
    template <typename V>
    FieldInfo Start(std::string name) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldCodec<V>::Kind();
        return f;
    }
    FieldInfo& Last() { return type_.fields.back(); }
    TypeFields& type_;
};

template <typename T>
bool RegisterFields(std::string_view name, void (*declare)(FieldDeclarer<T>&)) {
    TypeFields type;
    type.name = std::string(name);
    type.type = typeid(T);
    if constexpr (std::is_base_of_v<Component, T>) {
        type.kind = FieldOwnerKind::Component;
        type.fromObject = [](Object& o) -> void* { return dynamic_cast<T*>(&o); };
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            type.addTo = [](SceneObject& o) -> Component* { return o.template AddComponent<T>(); };
    } else if constexpr (std::is_base_of_v<SharedAsset, T>) {
        type.kind = FieldOwnerKind::Asset;
        type.fromAsset = [](SharedAsset& a) -> void* { return dynamic_cast<T*>(&a); };
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            type.makeAsset = [] { return std::shared_ptr<SharedAsset>(std::make_shared<T>()); };
    } else if constexpr (std::is_default_constructible_v<T>) {
        type.makeValue = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    }
    FieldDeclarer<T> declarer(type);
    declare(declarer);
    FieldRegistry::Add(std::move(type));
    return true;
}

#define ENGINE_FIELDS_CAT2(a, b) a##b
#define ENGINE_FIELDS_CAT(a, b) ENGINE_FIELDS_CAT2(a, b)
/// Opens the declaration block of a type's designer-set fields (in its .cpp,
/// beside ENGINE_MESSAGES). Inside, T names the type and f declares.
#define ENGINE_FIELDS(Type)                                                                           \
    template <typename T>                                                                             \
    static void ENGINE_FIELDS_CAT(DeclareFields_, __LINE__)(::engine::FieldDeclarer<T> & f);          \
    [[maybe_unused]] static const bool ENGINE_FIELDS_CAT(kFieldsRegistered_, __LINE__) =              \
        ::engine::RegisterFields<Type>(#Type, &ENGINE_FIELDS_CAT(DeclareFields_, __LINE__) < Type >); \
    template <typename T>                                                                             \
    static void ENGINE_FIELDS_CAT(DeclareFields_, __LINE__)([[maybe_unused]] ::engine::FieldDeclarer<T> & f)

}  // namespace engine
