/*
 * Turns scene objects, a prefab root or an asset into readable JSON text, and puts such text on
 * disk. For scenes and prefabs a first walk hands out ids and matches prefab copies with fresh
 * ones; a second walk writes the objects. The walks stay apart because a reference may name an
 * object that comes later in the tree. Registered fields call back into the Writer for their
 * values, and a component or asset field equal to its default is left out. What can't be expressed
 * is reported as a problem with its place, and writing goes on.
 */
#include "engine/core/SceneWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <unordered_map>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/math/FloatText.h"

namespace engine {

namespace {

using Ordered = nlohmann::ordered_json;

// Rebuilds the value recursively in the JSON type that keeps insertion order, so the writer
// decides the order of an object's own keys.
Ordered ToOrdered(const Json& j) {
    if (j.is_object()) {
        Ordered o = Ordered::object();
        for (auto& [k, v] : j.items()) o[k] = ToOrdered(v);
        return o;
    }
    if (j.is_array()) {
        Ordered a = Ordered::array();
        for (auto& v : j) a.push_back(ToOrdered(v));
        return a;
    }
    // A scalar crosses between the two JSON types by being printed and parsed again. A non-finite
    // number is printed as null and arrives as null.
    return Ordered::parse(j.dump());
}

bool Scalar(const Ordered& j) { return !j.is_object() && !j.is_array(); }
// True for a scalar, or for a container whose elements are scalars or arrays of scalars. [[0, 1],
// [1, 0]] passes; {"a": {"b": 1}} does not, because an object inside is never flat.
bool Flat(const Ordered& j) {
    if (Scalar(j)) return true;
    for (auto& e : j) {
        if (!Scalar(e) && !(e.is_array() && std::all_of(e.begin(), e.end(), Scalar))) return false;
    }
    return true;
}

/// Pretty text a designer can read: lists of numbers and small flat objects stay on one line.
void Print(const Ordered& j, std::string& out, int indent) {
    std::string pad(static_cast<std::size_t>(indent), ' ');
    // The limit of 96 is measured on the tight dump, before spaces are added and without the
    // indent or key, so the finished line may be longer. Empty containers take this branch too and
    // print as [] or {}.
    if (Scalar(j) || j.empty() || (Flat(j) && j.dump().size() <= 96)) {
        std::string flat = j.dump();
        if (j.is_object() || j.is_array()) {
            // dump() packs separators tightly; a space after each reads better.
            std::string spaced;
            // Tracks whether the scan is inside a quoted string, where commas and colons belong to
            // the text and must not gain a space.
            bool inString = false;
            for (std::size_t i = 0; i < flat.size(); ++i) {
                char c = flat[i];
                spaced += c;
                if (inString) {
                    // An escaped character is copied together with its backslash, so the quote in
                    // \" isn't taken for the end of the string.
                    if (c == '\\' && i + 1 < flat.size()) spaced += flat[++i];
                    else if (c == '"') inString = false;
                } else if (c == '"') {
                    inString = true;
                } else if (c == ',' || c == ':') {
                    spaced += ' ';
                }
            }
            flat = spaced;
        }
        out += flat;
        return;
    }
    bool object = j.is_object();
    out += object ? "{\n" : "[\n";
    std::size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        out += pad + "  ";
        // The key is dumped as a JSON string of its own, which adds the quotes and escapes
        // whatever needs it.
        if (object) out += Ordered(it.key()).dump() + ": ";
        Print(*it, out, indent + 2);
        out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += pad + (object ? "}" : "]");
}

std::string Text(const Ordered& doc) {
    std::string out;
    Print(doc, out, 0);
    out += '\n';
    return out;
}

// Holds the state of one document. AssignIds must have run over all the roots before the first
// WriteObject, which looks ids up with at() and would throw for an object without one.
class Writer final : public FieldWriter {
public:
    explicit Writer(std::vector<SceneFileProblem>* problems) : problems_(problems) {}

    void Number(Json& out, double v, bool isFloat) override {
        // A value that isn't a float is cast to an integer, which drops any fraction.
        if (!isFloat) {
            out = static_cast<long long>(v);
            return;
        }
        // The shortest text that reads back as the same float: 0.8, not 0.800000011920929.
        float f = static_cast<float>(v);
        // Whole floats below 1e9 in size are written as integers: 2.0 gives 2, and -0.0 gives 0.
        // The finite test comes first because casting an infinity or NaN to an integer is
        // undefined.
        if (std::isfinite(f) && f == std::trunc(f) && std::fabs(f) < 1e9f) {
            out = static_cast<long long>(f);
            return;
        }
        out = std::strtod(ShortestText(f).c_str(), nullptr);
    }
    void Bool(Json& out, bool v) override { out = v; }
    void String(Json& out, const std::string& v) override { out = v; }
    void Floats(Json& out, const float* v, int count) override {
        out = Json::array();
        // The reference from emplace_back is filled at once, before the next element can make the
        // array move its storage.
        for (int i = 0; i < count; ++i) Number(out.emplace_back(), v[i], true);
    }
    void Curve(Json& out, const AnimationCurve& curve) override {
        out = Json::array();
        for (const Keyframe& k : curve.keys()) {
            float values[4] = {k.time, k.value, k.inTangent, k.outTangent};
            // A key with both tangents zero is written as [time, value], otherwise as all four
            // numbers: time 0, value 1 and flat tangents give [0, 1].
            int n = (k.inTangent == 0 && k.outTangent == 0) ? 2 : 4;
            Floats(out.emplace_back(), values, n);
        }
    }
    void Enum(Json& out, const std::vector<std::string>& names, int value) override {
        // A value without a name is kept as its number, so it isn't lost.
        if (value >= 0 && value < static_cast<int>(names.size())) out = names[static_cast<std::size_t>(value)];
        else out = value;
    }
    void EmptyList(Json& out) override { out = Json::array(); }
    Json& Push(Json& list) override { return list.emplace_back(); }
    void Reference(Json& out, const Object* target) override {
        // No target leaves the value null, whereas a target that can't be named becomes an empty
        // string from ReferenceText.
        if (!target) return;
        out = ReferenceText(*target);
    }
    void Asset(Json& out, const SharedAsset* asset) override {
        if (!asset) return;
        Runtime* rt = Runtime::Current();
        // Without a running Runtime no asset has a name, so each one met here is reported and left
        // null.
        std::string name = rt ? rt->resources().NameOf(asset) : std::string();
        if (name.empty()) {
            Problem("asset \"" + asset->name + "\" is not registered under a resource name; left empty");
            return;
        }
        out = name;
    }
    void Actions(Json& out, const ActionList& actions) override {
        out = Json::array();
        for (const ActionList::Entry& e : actions.entries()) {
            // An entry that holds code has no operation name to write, so it is reported and
            // dropped; the remaining entries keep their order.
            if (e.call) {
                Problem("an action (" + (e.label.empty() ? std::string("C++ code") : e.label) +
                        ") is C++ code and cannot be saved; left out");
                continue;
            }
            if (const Object* target = e.target.Get())  // gone: it would be skipped when run
                out.push_back(Entry(*target, e.operation, e.arg, !std::holds_alternative<std::monostate>(e.arg)));
        }
    }
    void Wiring(Json& out, const std::vector<EventWire>& wires, std::size_t codeHandlers) override {
        if (codeHandlers > 0)
            Problem(std::to_string(codeHandlers) + " handler" + (codeHandlers == 1 ? " is" : "s are") +
                    " C++ code and cannot be saved; left out");
        // No wires leaves the value null instead of an empty array, which Fields treats as nothing
        // to write when there is no default for the field.
        if (wires.empty()) return;
        out = Json::array();
        for (const EventWire& w : wires)
            if (const Object* target = w.target.Get()) out.push_back(Entry(*target, w.operation, w.arg, w.hasArg));
    }
    Json Entry(const Object& target, const std::string& operation, const MessageArg& argument, bool hasArg) {
        Json entry = Json::object();
        entry["target"] = ReferenceText(target);
        entry["op"] = operation;
        if (hasArg) {
            // Indexing creates the key with a null value. An empty argument or a reference to an
            // object that is gone therefore still shows up as "arg": null when hasArg is set.
            Json& arg = entry["arg"];
            std::visit(
                [&](const auto& a) {
                    using A = std::decay_t<decltype(a)>;
                    if constexpr (std::is_same_v<A, std::monostate>) {
                    } else if constexpr (std::is_same_v<A, float>) Number(arg, a, true);
                    else if constexpr (std::is_same_v<A, Ref<Object>>) {
                        if (a) arg = ReferenceText(*a.Get());
                    } else arg = a;
                },
                argument);
        }
        return entry;
    }
    void Struct(Json& out, const void* self, std::type_index type) override {
        const TypeFields* fields = FieldRegistry::Find(type);
        if (!fields) {
            Problem("the field's type declares no fields; left out");
            return;
        }
        // A default-made value is the baseline for the nested fields. A type that can't make one
        // gets every field written.
        std::shared_ptr<void> fresh = fields->makeValue ? fields->makeValue() : nullptr;
        out = Json::object();
        // A nested field may itself be a struct and come back into this method, so the enclosing
        // field is remembered and restored; field() then answers for the outer one again.
        const FieldInfo* outer = field_;
        for (const FieldInfo& f : fields->fields) {
            field_ = &f;
            Json value, base;
            f.write(self, value, *this);
            if (fresh) f.write(fresh.get(), base, *this);
            // The comparison is between written forms, so two values that would give the same JSON
            // count as equal.
            if (!fresh || value != base) out[f.name] = std::move(value);
        }
        field_ = outer;
    }
    const FieldInfo& field() const override { return *field_; }

    // --- objects ------------------------------------------------------------

    ~Writer() {
        // Destroying the holder also destroys the fresh prefab copies under it, to which
        // instances_ and alias_ point. The handle yields null if the holder is already gone or was
        // never made.
        if (SceneObject* holder = scratch_.Get()) DestroyImmediate(holder);
    }

    void AssignIds(const SceneObject& o) {
        // Ids count up from 1 in depth-first order, parent before children. Objects under a
        // prefab's copy get none: with a root, a copy below it and then a sibling of the copy, the
        // ids are 1, 2 and 3.
        ids_.emplace(&o, static_cast<long long>(ids_.size()) + 1);
        if (SceneObject* fresh = FreshCopyMatching(o)) {
            // A prefab's copy is written as the prefab and its overrides: what lies under it is
            // named by its path from the copy.
            instances_[&o] = fresh;
            // For a copy with id 2, the prefix "&2" leads to names such as "&2/Arm/Hand" for what
            // lies below it.
            Pair(o, *fresh, "&" + std::to_string(ids_.at(&o)), "");
            return;
        }
        // What lies under an object built once is named by its path from it, so references reach a
        // running one that took its place.
        if (!SceneFile::OnceOf(o).empty()) Pair(o, o, "&" + std::to_string(ids_.at(&o)), "");
        // Children of an object built once still get ids as a fallback for those no path reaches.
        // A prefab's copy or another such object nested deeper is paired later, and replaces the
        // paths below it with ones that start from itself.
        for (auto& child : o.children()) AssignIds(*child);
    }

    /// The transform's local pose as a file writes it; all keys when full, else those off the identity.
    Ordered TransformOf(const SceneObject& o, bool full) {
        Ordered transform = Ordered::object();
        const Transform& t = o.transform();
        auto floats = [&](const float* v, int n) {
            Json j;
            Floats(j, v, n);
            return ToOrdered(j);
        };
        // An interface element's rectangle places it; its position only follows.
        bool placedByRect = std::any_of(o.components().begin(), o.components().end(),
                                        [](auto& c) { return c->TypeName() == "RectTransform"; });
        // An element placed by its rectangle has no position even in full form, so comparing two
        // full poses ignores it there.
        if (!placedByRect && (full || t.localPosition() != Vector3(0)))
            transform["position"] = floats(&t.localPosition()[0], 3);
        // The test takes the size of w because a quaternion and its negative are the same
        // rotation, so both 1 and -1 mean no rotation.
        if (full || std::fabs(std::fabs(t.localRotation().w) - 1) > 1e-7f) {
            Vector3 e = t.localEulerAngles();
            for (int i = 0; i < 3; ++i) {
                if (e[i] > 180) e[i] -= 360;  // -90 reads better than 270
                // Rounded to 1e-4 degrees, so a read and a write again give the same text.
                e[i] = static_cast<float>(std::round(static_cast<double>(e[i]) * 1e4) / 1e4);
                if (e[i] == 0) e[i] = 0;  // no -0
            }
            transform["rotation"] = floats(&e[0], 3);
        }
        if (full || t.localScale() != Vector3(1)) transform["scale"] = floats(&t.localScale()[0], 3);
        return transform;
    }

    Ordered WriteObject(const SceneObject& o, const std::string& parentPlace) {
        place_ = parentPlace.empty() ? o.name() : parentPlace + "/" + o.name();
        // Writing children overwrites place_, so this object's own place is kept in a local and
        // put back before each component.
        std::string place = place_;
        // A matched copy takes the other form entirely: its children are not written as objects
        // but expressed as additions and overrides.
        if (auto instance = instances_.find(&o); instance != instances_.end())
            return WriteInstance(o, *instance->second, place);
        Ordered out = Ordered::object();
        out["id"] = ids_.at(&o);
        out["name"] = o.name();
        if (std::string once = SceneFile::OnceOf(o); !once.empty()) out["once"] = once;
        if (o.tag() != "Untagged") out["tag"] = o.tag();
        if (o.layer() != 0) out["layer"] = o.layer();
        if (!o.activeSelf()) out["active"] = false;
        Ordered transform = TransformOf(o, false);
        if (!transform.empty()) out["transform"] = std::move(transform);

        Ordered components = Ordered::array();
        for (auto& c : o.components()) {
            // The transform was written above as a pose, so it is not repeated among the
            // components.
            if (c.get() == &o.transform()) continue;
            place_ = place;
            // Null means the component can't be saved and has been reported; skipping it keeps
            // null entries out of the list.
            if (auto written = WriteComponent(*c); !written.is_null()) components.push_back(std::move(written));
        }
        if (!components.empty()) out["components"] = std::move(components);
        Ordered children = Ordered::array();
        for (auto& child : o.children()) children.push_back(WriteObject(*child, place));
        if (!children.empty()) out["children"] = std::move(children);
        return out;
    }

    /// A prefab's copy: the prefab's name, where the copy differs from a fresh copy (name, tag, layer,
    /// active, the root's pose) and the fields that differ, as overrides by "[child/path:]Type".
    Ordered WriteInstance(const SceneObject& o, const SceneObject& fresh, const std::string& place) {
        Ordered out = Ordered::object();
        out["id"] = ids_.at(&o);
        out["name"] = o.name();
        if (std::string once = SceneFile::OnceOf(o); !once.empty()) out["once"] = once;
        out["prefab"] = SceneFile::PrefabOf(o);
        if (o.tag() != fresh.tag()) out["tag"] = o.tag();
        if (o.layer() != fresh.layer()) out["layer"] = o.layer();
        if (o.activeSelf() != fresh.activeSelf()) out["active"] = o.activeSelf();
        // Both poses are taken in full, because the short form omits identity values. If the
        // prefab's scale is 2 and the copy was set back to 1, the short form would lose that
        // change.
        Ordered mine = TransformOf(o, true), theirs = TransformOf(fresh, true), transform = Ordered::object();
        for (auto& [key, value] : mine.items())
            if (theirs[key] != value) transform[key] = value;
        if (!transform.empty()) out["transform"] = std::move(transform);
        Ordered components = Ordered::array();
        // SameShape has checked that the copy's first components match the prefab's in order, so
        // the rest are its own. With 3 in the prefab and 5 on the copy, indices 3 and 4 are
        // written.
        for (std::size_t i = fresh.components().size(); i < o.components().size(); ++i) {
            place_ = place;
            if (auto written = WriteComponent(*o.components()[i]); !written.is_null())
                components.push_back(std::move(written));
        }
        if (!components.empty()) out["components"] = std::move(components);
        Ordered added = Ordered::object();
        Added(o, fresh, "", place, added);
        if (!added.empty()) out["add"] = std::move(added);
        Ordered overrides = Ordered::object();
        Overrides(o, fresh, "", place, overrides);
        if (!overrides.empty()) out["overrides"] = std::move(overrides);
        return out;
    }

    /// Components added under a copy's root, by path.
    void Added(const SceneObject& o, const SceneObject& fresh, const std::string& path, const std::string& place,
               Ordered& out) {
        // The two trees are walked in step by child index, which holds because SameShape required
        // equal child counts at every level.
        auto mine = Children(o), theirs = Children(fresh);
        for (std::size_t i = 0; i < mine.size(); ++i) {
            const SceneObject& child = *mine[i];
            std::string at = path.empty() ? child.name() : path + "/" + child.name();
            Ordered components = Ordered::array();
            for (std::size_t c = theirs[i]->components().size(); c < child.components().size(); ++c) {
                place_ = place + "/" + child.name();
                if (auto written = WriteComponent(*child.components()[c]); !written.is_null())
                    components.push_back(std::move(written));
            }
            if (!components.empty()) out[at] = std::move(components);
            Added(child, *theirs[i], at, place + "/" + child.name(), out);
        }
    }

    void Overrides(const SceneObject& o, const SceneObject& fresh, const std::string& path, const std::string& place,
                   Ordered& out) {
        std::map<std::string, int> seen;
        // Stops at the prefab's component count; what the copy has beyond that is written whole by
        // WriteInstance or Added.
        for (std::size_t i = 0; i < fresh.components().size(); ++i) {
            engine::Component& c = *o.components()[i];
            engine::Component& f = *fresh.components()[i];
            if (&c == &o.transform()) continue;
            const TypeFields* type = FieldRegistry::Find(std::type_index(typeid(c)));
            if (!type) continue;
            place_ = place;
            componentPlace_ = type->name;
            Json live = Json::object(), base = Json::object();
            // Both sides are written with defaults included, so a field set back to its default
            // still differs from a prefab that changed it.
            for (auto& view : FieldRegistry::Of(c)) Fields(*view.type, view.self, Json::object(), live, false);
            {
                auto saved = problems_;
                problems_ = nullptr;  // the fresh copy's values are no problem of the file
                // While this is set, ReferenceText names the fresh copy's objects as their
                // counterparts in the saved copy. Otherwise a component pointing at its own child
                // would look changed in every copy.
                aliasing_ = true;
                for (auto& view : FieldRegistry::Of(f)) Fields(*view.type, view.self, Json::object(), base, false);
                aliasing_ = false;
                problems_ = saved;
            }
            Ordered changed = Ordered::object();
            for (auto& [key, value] : live.items())
                if (base[key] != value) changed[key] = ToOrdered(value);
            // The count must go up even for an unchanged component, so it is tested first: when
            // the first of two alike is unchanged and the second differs, the second is still
            // reported and not mistaken for the first.
            if (seen[type->name]++ > 0 && !changed.empty()) {
                Problem("a second " + type->name +
                        " of a prefab's copy differs from the prefab; overrides reach the first only, so this is "
                        "left out");
                continue;
            }
            // The key is the bare type name on the copy's root and has the path in front below it,
            // as in "Arm/Hand:Type".
            if (!changed.empty()) out[path.empty() ? type->name : path + ":" + type->name] = std::move(changed);
        }
        componentPlace_.clear();
        auto mine = Children(o), theirs = Children(fresh);
        for (std::size_t i = 0; i < mine.size(); ++i) {
            const SceneObject& child = *mine[i];
            std::string at = path.empty() ? child.name() : path + "/" + child.name();
            Overrides(child, *theirs[i], at, place + "/" + child.name(), out);
        }
    }

    /// A fresh copy of the prefab the object was made from, when it still has the prefab's shape
    /// (children, names, component types) and poses below its root, so overrides can say the rest.
    SceneObject* FreshCopyMatching(const SceneObject& o) {
        std::string resource = SceneFile::PrefabOf(o);
        // An object not made from a prefab, or one whose prefab can't be loaded, returns null here
        // without a problem, and AssignIds treats it as an ordinary object.
        if (resource.empty()) return nullptr;
        auto prefab = std::dynamic_pointer_cast<engine::Prefab>(SceneFile::LoadAsset(resource));
        if (!prefab) return nullptr;
        // One holder is made on first need and shared by all the copies of this document; they
        // stay alive because WriteInstance compares against them later.
        if (!scratch_) {
            SceneObject& holder = SceneObject::Create("SceneWriterPrefabs");
            holder.SetActive(false);  // copies made here never wake
            scratch_ = Ref<SceneObject>(holder);
        }
        SceneObject* fresh = Instantiate(*prefab, &scratch_->transform());
        if (!fresh) return nullptr;
        if (SameShape(o, *fresh, true)) return fresh;
        place_ = o.name();
        Problem("no longer has the shape of its prefab \"" + resource +
                "\" (children, components or poses below "
                "its root changed), so it is written whole");
        // A copy that doesn't match is not entered in instances_, so it can go at once.
        DestroyImmediate(fresh);
        return nullptr;
    }

    static std::vector<const SceneObject*> Children(const SceneObject& o) {
        std::vector<const SceneObject*> out;
        for (auto& child : o.children()) out.push_back(&*child);
        return out;
    }

    // Checks what the index-by-index walks of Added, Overrides and Pair rely on. The root is let
    // off the name, tag, layer, active and pose tests because WriteInstance can state those
    // differences itself.
    bool SameShape(const SceneObject& a, const SceneObject& b, bool root) {
        // The copy may carry components of its own after the prefab's.
        if (a.children().size() != b.children().size() || a.components().size() < b.components().size()) return false;
        if (!root && (a.name() != b.name() || a.tag() != b.tag() || a.layer() != b.layer() ||
                      a.activeSelf() != b.activeSelf() || TransformOf(a, true) != TransformOf(b, true)))
            return false;
        // Types are compared by position, so the same components in another order count as a
        // changed shape.
        for (std::size_t i = 0; i < b.components().size(); ++i) {
            const Component& mine = *a.components()[i];
            const Component& theirs = *b.components()[i];
            if (typeid(mine) != typeid(theirs)) return false;
        }
        auto ac = Children(a), bc = Children(b);
        for (std::size_t i = 0; i < ac.size(); ++i)
            if (!SameShape(*ac[i], *bc[i], false)) return false;
        return true;
    }

    /// Names what lies under a copy by its path, and maps the fresh copy's objects onto the copy's.
    void Pair(const SceneObject& o, const SceneObject& fresh, const std::string& text, const std::string& path,
              const SceneObject* root = nullptr) {
        // The first call fixes the root, and the recursion passes it on, since each path is looked
        // up from there.
        if (!root) root = &o;
        // An object built once is paired with itself and needs no alias.
        if (&fresh != &o) alias_[&fresh] = &o;
        // A path names the first child of each name; an object behind a namesake keeps its id.
        if (!path.empty()) {
            const Transform* found = root->transform().Find(path);
            if (found && &found->gameObject() == &o) paths_[&o] = text + "/" + path;
        }
        auto mine = Children(o), theirs = Children(fresh);
        for (std::size_t i = 0; i < mine.size(); ++i) {
            const SceneObject& child = *mine[i];
            Pair(child, *theirs[i], text, path.empty() ? child.name() : path + "/" + child.name(), root);
        }
    }

    Ordered WriteComponent(engine::Component& c) {
        const TypeFields* type = FieldRegistry::Find(std::type_index(typeid(c)));
        // Without addTo there is no way to make the component from its type, so it is left out
        // even when its fields are known.
        if (!type || !type->addTo) {
            Problem(std::string(c.TypeName()) + " declares no fields and cannot be saved; left out");
            return nullptr;
        }
        Ordered out = Ordered::object();
        out[kTypeKey] = type->name;
        const Json& defaults = DefaultsOf(*type);
        componentPlace_ = type->name;
        for (auto& view : FieldRegistry::Of(c)) Fields(*view.type, view.self, defaults, out);
        componentPlace_.clear();
        return out;
    }

    Ordered AssetFields(SharedAsset& asset) {
        const TypeFields* type = FieldRegistry::Find(std::type_index(typeid(asset)));
        if (!type || !type->makeAsset) {
            Problem("asset \"" + asset.name + "\" declares no fields and cannot be saved");
            return nullptr;
        }
        Ordered out = Ordered::object();
        out[kTypeKey] = type->name;
        // A newly made asset of the same type supplies the defaults, so the file holds the type
        // and the fields that differ from it.
        auto fresh = type->makeAsset();
        Json defaults = Json::object();
        for (auto& view : FieldRegistry::Of(*fresh)) Fields(*view.type, view.self, Json::object(), defaults, false);
        componentPlace_ = type->name;
        for (auto& view : FieldRegistry::Of(asset)) Fields(*view.type, view.self, defaults, out);
        componentPlace_.clear();
        return out;
    }

private:
    template <typename Out>
    void Fields(const TypeFields& type, const void* self, const Json& defaults, Out& out, bool skipDefaults = true) {
        for (const FieldInfo& f : type.fields) {
            // Both are set before the write function runs: callbacks may ask for field(), and a
            // problem raised during the write names fieldPlace_.
            field_ = &f;
            fieldPlace_ = f.name;
            Json value;
            f.write(self, value, *this);
            auto base = defaults.find(f.name);
            // A field missing from the defaults is taken to default to null. Callers collecting a
            // baseline pass skipDefaults as false, so that even null values are recorded.
            bool same = base != defaults.end() ? *base == value : value.is_null();
            if (skipDefaults && same) continue;
            if constexpr (std::is_same_v<Out, Ordered>) out[f.name] = ToOrdered(value);
            else out[f.name] = std::move(value);
        }
        fieldPlace_.clear();
    }

    const Json& DefaultsOf(const TypeFields& type) {
        // Defaults are worked out once per type and document, then reused for each further
        // component of that type.
        auto it = defaults_.find(&type);
        if (it != defaults_.end()) return it->second;
        Json values = Json::object();
        // A fresh one on an inactive object: it never wakes, and goes at once.
        SceneObject& scratch = SceneObject::Create("SceneWriterDefaults");
        scratch.SetActive(false);
        // The defaults are read from a real component. If none could be added, the set stays empty
        // and each field that isn't null is written.
        if (engine::Component* c = type.addTo(scratch)) {
            auto saved = problems_;
            problems_ = nullptr;  // a fresh component's values are no problem of the file
            for (auto& view : FieldRegistry::Of(*c)) Fields(*view.type, view.self, Json::object(), values, false);
            problems_ = saved;
        }
        DestroyImmediate(scratch);
        return defaults_.emplace(&type, std::move(values)).first->second;
    }

    // Builds "&3" or "&3/Arm" for an object, and adds ":Type" for a component, with "[1]" when it
    // is the second of that type name. Returns an empty string for a target outside the saved set.
    std::string ReferenceText(const engine::Object& target) {
        const SceneObject* object = dynamic_cast<const SceneObject*>(&target);
        const auto* component = dynamic_cast<const engine::Component*>(&target);
        if (component) object = &component->gameObject();
        if (aliasing_)
            if (auto a = alias_.find(object); a != alias_.end()) object = a->second;
        std::string text;
        // A path wins over an id, so an object built once has its descendants named by path even
        // though they have ids.
        if (auto p = object ? paths_.find(object) : paths_.end(); p != paths_.end()) {
            text = p->second;
        } else {
            auto it = object ? ids_.find(object) : ids_.end();
            if (it == ids_.end()) {
                if (!aliasing_)
                    Problem("refers to \"" + target.name() + "\", which is not part of what is saved; left empty");
                return {};
            }
            text = "&" + std::to_string(it->second);
        }
        if (!component) return text;
        // Counts earlier components with the same type name on the object. The first gets no
        // suffix, the third gets "[2]".
        int index = 0;
        for (auto& c : component->gameObject().components()) {
            if (c.get() == component) break;
            if (c->TypeName() == component->TypeName()) ++index;
        }
        text += ":" + std::string(component->TypeName());
        if (index) text += "[" + std::to_string(index) + "]";
        return text;
    }

    void Problem(std::string message) {
        if (!problems_) return;
        std::string place = place_;
        // Gives places such as "Car/Wheel: Type.field"; the part after the colon is present only
        // while a component or asset is being written.
        if (!componentPlace_.empty()) place += ": " + componentPlace_ + (fieldPlace_.empty() ? "" : "." + fieldPlace_);
        problems_->push_back({"(saving)", place, std::move(message)});
    }

    // Not owned, and may be null, in which case problems are dropped. It is also set to null for a
    // while as baseline values are collected.
    std::vector<SceneFileProblem>* problems_;
    std::unordered_map<const SceneObject*, long long> ids_;
    std::unordered_map<const SceneObject*, SceneObject*> instances_;    // a prefab's copy: a fresh copy
    std::unordered_map<const SceneObject*, std::string> paths_;         // under a copy: "&id/child/path"
    std::unordered_map<const SceneObject*, const SceneObject*> alias_;  // fresh copies' objects: the copy's
    bool aliasing_ = false;
    Ref<SceneObject> scratch_;
    // References into this map are held while components are written; a std::map keeps them valid
    // when other types are added.
    std::map<const TypeFields*, Json> defaults_;
    std::string place_, componentPlace_, fieldPlace_;
    const FieldInfo* field_ = nullptr;
};

}  // namespace

std::string SceneWriter::Scene(const std::vector<SceneObject*>& roots, std::vector<SceneFileProblem>* problems) {
    Writer w(problems);
    // All roots get their ids before any is written, so objects under different roots can refer to
    // each other. Null roots are skipped in both loops.
    for (SceneObject* r : roots)
        if (r) w.AssignIds(*r);
    Ordered doc = Ordered::object();
    doc["format"] = kSceneFileFormat;
    Ordered objects = Ordered::array();
    for (SceneObject* r : roots)
        if (r) objects.push_back(w.WriteObject(*r, ""));
    doc["objects"] = std::move(objects);
    return Text(doc);
}

std::string SceneWriter::Prefab(const SceneObject& root, std::vector<SceneFileProblem>* problems) {
    Writer w(problems);
    // A root that is itself a matching copy of another prefab is written as that prefab's name and
    // its overrides.
    w.AssignIds(root);
    Ordered doc = Ordered::object();
    doc["format"] = kSceneFileFormat;
    doc["prefab"] = w.WriteObject(root, "");
    return Text(doc);
}

std::string SceneWriter::Asset(SharedAsset& asset, std::vector<SceneFileProblem>* problems) {
    // No ids are assigned for an asset, so a field that refers to a scene object is reported and
    // written as an empty string.
    Writer w(problems);
    Ordered doc = Ordered::object();
    doc["format"] = kSceneFileFormat;
    doc["asset"] = w.AssetFields(asset);
    return Text(doc);
}

bool SceneWriter::WriteFile(const std::string& path, const std::string& text) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    // A failure here isn't reported by itself; the file below then can't be opened, and the flush
    // test catches it.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // The text goes to a neighbouring file first, and the rename then swaps it in, so a failed
    // write leaves the old file as it was.
    std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream before the rename, since some platforms refuse to
        // rename an open file. Binary mode keeps line ends as "\n" everywhere.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing brings out errors still hidden in the buffer, and the test also fails if the
        // file never opened.
        if (!out.flush()) {
            Log::Error("Couldn't write '" + temporary + "'");
            return false;
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        Log::Error("Couldn't replace '" + path + "': " + ec.message());
        // This reuses ec, so the message above has to be logged first.
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
