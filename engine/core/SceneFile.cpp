/*
 * Turns JSON text into scene objects, prefabs and shared assets, and collects what is wrong with
 * it as problems that name a file and a place. ParseFile checks the text as a whole, then a Loader
 * makes the objects, queues the fields of their components and applies that queue once the objects
 * exist. A reference to a prefab or asset goes through SceneFile::LoadAsset, which registers the
 * result with the runtime's resources; building a copy of a file prefab runs a second Loader
 * inside the first. The Loaders share a per-thread chain of the prefabs under construction, and
 * two tables remember which prefab or "once" type an object came from. The document must stay
 * alive until the queued fields are applied, because the queue points into it.
 */
#include "engine/core/SceneFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

#include "engine/core/Fields.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

// The place is left out when empty, as for file-level problems: "a.json: message" against "a.json:
// Door: message".
std::string SceneFileProblem::Text() const { return file + ": " + (place.empty() ? "" : place + ": ") + message; }

namespace {

/// A prefab read from a file: instancing builds its hierarchy into the copy's root.
class FilePrefab final : public Prefab {
public:
    // The base is initialised before the members, so it reads the name from arguments that the
    // members then take by move. The recipe given to the base captures this, so a FilePrefab must
    // stay at the address where it was made.
    FilePrefab(std::string resource, std::shared_ptr<const Json> doc);
    // Carries no ".json" ending; that is added back where a file name is needed. The prefab chain
    // compares this form.
    std::string resource;
    std::shared_ptr<const Json> doc;  // the whole file; doc["prefab"] is the root object
};

// Which prefab file each copy was built from, so the writer can write a copy as
// the prefab and its overrides. Entries of destroyed copies are dropped now and then.
struct PrefabOrigin {
    // The table is keyed by raw address, and a new object can get the address of a destroyed one.
    // The Ref tells whether the entry still belongs to the object asked about.
    Ref<SceneObject> object;
    std::string resource;
};
std::unordered_map<const SceneObject*, PrefabOrigin>& Origins() {
    static std::unordered_map<const SceneObject*, PrefabOrigin> origins;
    return origins;
}
// Recording again replaces the entry. When a prefab's root is itself a copy of another prefab, the
// inner build records first and the outer one last, so the object ends up with the outermost
// prefab as its origin.
void RecordOrigin(SceneObject& copy, const std::string& resource) {
    auto& origins = Origins();
    // The threshold follows the number of survivors, which keeps sweeps rare as the table grows.
    // If 200 entries are left after a sweep the next one comes at 400 entries; if 50 are left, at
    // 256.
    static std::size_t sweepAt = 256;
    if (origins.size() >= sweepAt) {
        std::erase_if(origins, [](const auto& entry) { return !entry.second.object; });
        sweepAt = std::max<std::size_t>(256, origins.size() * 2);
    }
    origins[&copy] = {Ref<SceneObject>(copy), resource};
}

// Objects a scene builds only when none with that component type runs yet.
std::unordered_map<const SceneObject*, PrefabOrigin>& Onces() {
    // Uses the same entry type as Origins, but here the resource member holds the component type
    // name given to BuildOnce, not a prefab.
    static std::unordered_map<const SceneObject*, PrefabOrigin> onces;
    return onces;
}

/// A loaded object (of any scene, the persistent one too) carrying a component of the type and not
/// on its way out; nullptr when none does.
SceneObject* RunningWith(std::string_view typeName) {
    SceneObject* found = nullptr;
    ForEachSceneObject([&](SceneObject& o) {
        // Returning true goes on to the next object and false ends the walk. An object about to be
        // destroyed must not count, or a "once" object would be skipped in favour of one that is
        // going away.
        if (o.IsDestroyPending()) return true;
        for (auto& c : o.components())
            if (c->TypeName() == typeName) {
                found = &o;
                return false;
            }
        return true;
    });
    return found;
}

// Prefabs being built right now, outermost first: a prefab that shows up in
// its own chain includes itself.
thread_local std::vector<std::string> g_prefabChain;

// Keeps a prefab's name on the chain for the length of a block. The destructor pops it on an
// exception too; without that, a later copy of the same prefab would be refused as including
// itself. Entries have to nest strictly, since the pop takes whatever name is last.
struct PrefabChainEntry {
    explicit PrefabChainEntry(std::string name) { g_prefabChain.push_back(std::move(name)); }
    ~PrefabChainEntry() { g_prefabChain.pop_back(); }
};

std::string LineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') ++line, column = 1;
        else ++column;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte " + std::to_string(offset) +
           ")";
}

/// The byte at which the nesting first goes deeper than the limit, or npos.
std::size_t TooDeepAt(std::string_view text) {
    // Scans the raw text before it is parsed, so that a deeply nested file is refused before code
    // that recurses by nesting, such as MakeObject for children, sees it. A surplus closing
    // bracket takes the depth below zero, which is harmless because such text is not valid JSON
    // and the parser refuses it.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string and
            // brackets after it are still taken as text.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The limit itself is allowed; the bracket that opens level kMaxDepth + 1 is the one
            // reported.
            if (++depth > SceneFileLimits::kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Shortens a value for use in a message: up to 60 bytes are shown whole, and a longer one is cut
// to 57 bytes plus three dots, which is 60 again.
std::string Shown(const Json& j) {
    std::string s = j.dump();
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

std::string KindOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_float:
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "a number";
        default: return "a value";
    }
}

/// Parses a file and checks its limits and version. On failure, the problem is added and null returned.
std::shared_ptr<Json> ParseFile(std::string_view text, const std::string& file, std::vector<SceneFileProblem>& out) {
    // Lets a check add its problem and return null in one statement. Problems are collected here
    // without being logged; BuildText and LoadAsset log them.
    auto fail = [&](std::string message) {
        out.push_back({file, "", std::move(message)});
        return nullptr;
    };
    // The size is checked first because the depth scan and the parser both read the text through.
    if (text.size() > SceneFileLimits::kMaxBytes)
        return fail("the file is too large (more than " + std::to_string(SceneFileLimits::kMaxBytes) + " bytes)");
    if (std::size_t at = TooDeepAt(text); at != std::string_view::npos)
        return fail("nested deeper than " + std::to_string(SceneFileLimits::kMaxDepth) + " levels at " +
                    LineAndColumn(text, at));
    auto doc = std::make_shared<Json>();
    try {
        *doc = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // The library's message opens with its own exception tag and position. The part after the
        // last ": " is kept, as the position is given by LineAndColumn instead.
        std::string what = e.what();
        if (auto colon = what.rfind(": "); colon != std::string::npos) what = what.substr(colon + 2);
        // The parser counts bytes from 1 and LineAndColumn takes an offset from 0, hence the minus
        // one; a byte of 0 stays 0 instead of wrapping round to a huge offset.
        return fail("malformed JSON at " + LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + what);
    }
    if (!doc->is_object()) return fail("the top level is " + KindOf(*doc) + ", not an object");
    auto format = doc->find("format");
    if (format == doc->end())
        return fail("no \"format\" version (this build reads format " + std::to_string(kSceneFileFormat) + ")");
    // A version written as 1.0 is a floating-point number to the parser and is refused here.
    if (!format->is_number_integer()) return fail("\"format\" is " + KindOf(*format) + ", not a whole number");
    long long version = format->get<long long>();
    if (version > kSceneFileFormat)
        return fail("format " + std::to_string(version) + " is newer than this build reads (format " +
                    std::to_string(kSceneFileFormat) + ")");
    if (version < 1) return fail("format " + std::to_string(version) + " is not a known version");
    // Adds up how many of the three kinds are present. Both 0 and 2 or more are refused, so
    // callers may treat the absence of two kinds as proof of the third.
    int kinds = int(doc->contains("objects")) + int(doc->contains("prefab")) + int(doc->contains("asset"));
    if (kinds != 1) return fail("a file holds exactly one of \"objects\" (a scene), \"prefab\" or \"asset\"");
    // An unknown key adds a problem but the document is still returned, so callers must test the
    // pointer and not whether the problem list is empty.
    for (auto& [key, value] : doc->items())
        if (key != "format" && key != "objects" && key != "prefab" && key != "asset")
            out.push_back({file, "", "unknown key \"" + key + "\" (ignored)"});
    return doc;
}

// Makes "props/Lamp.json" and "props/Lamp" the same resource, so both spellings find one
// registered asset. A name that is just ".json" is left as it is, since cutting it would leave
// nothing.
std::string ResourceOf(std::string_view name) {
    std::string s(name);
    if (s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0) s.resize(s.size() - 5);
    return s;
}

/// Reads one file's objects (or one asset) and sets their fields; the
/// FieldReader the codecs see. Objects are made first, fields are set once
/// every object of the file exists, so references may point anywhere in it.
class Loader final : public FieldReader {
public:
    // Keeps a reference to the caller's problem list, which must therefore outlive the loader.
    Loader(std::string file, std::vector<SceneFileProblem>& problems) : file_(std::move(file)), problems_(problems) {}

    // An entry that yields no object is left out of the roots, and the rest of the list is still
    // built. The fields are set after the last entry, so the first object may refer to the last.
    void BuildObjects(const Json& objects, Transform* parent) {
        if (!objects.is_array()) {
            Report("", "\"objects\" is " + KindOf(objects) + ", not a list");
            return;
        }
        for (const Json& o : objects)
            if (SceneObject* made = MakeObject(o, parent, nullptr, "")) roots_.emplace_back(*made);
        SetFields();
    }

    /// A prefab's root object built into root (a copy made by Instantiate, or a scene's instance).
    void BuildPrefabInto(const Json& rootObject, SceneObject& root) {
        // The root is recorded as the one root of this loader, so references of the form
        // "&Root/child" inside the prefab file resolve against the copy being built.
        if (MakeObject(rootObject, nullptr, &root, "")) roots_.emplace_back(root);
        SetFields();
    }

    // Needs a "$type" string in fields, which MakeFromFile has checked. An asset belongs to no
    // object, so the object part of the place is emptied and messages start with the type name.
    void SetAssetFields(SharedAsset& asset, const Json& fields) {
        objectPlace_.clear();
        ApplyFields(FieldRegistry::Of(asset), fields, fields[kTypeKey].get<std::string>());
        componentPlace_.clear();
    }

    // --- FieldReader --------------------------------------------------------

    bool Number(const Json& v, double& out, bool whole) override {
        if (!v.is_number()) return Wrong(v, whole ? "a whole number" : "a number");
        out = v.get<double>();
        // 3.0 counts as whole and 3.5 does not. By then out already holds 3.5, so a caller has to
        // go by the return value before using it.
        if (whole && std::trunc(out) != out) return Wrong(v, "a whole number");
        return true;
    }
    /// A number that fits a float (a larger one would not convert).
    bool Float(const Json& v, float& out) {
        // Reports nothing itself: the callers word the message for the whole list or argument the
        // number belongs to.
        if (!v.is_number()) return false;
        double d = v.get<double>();
        // Refuses a value such as 1e39, which is beyond the largest float. The comparison is
        // written so that NaN fails it as well.
        if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
        out = static_cast<float>(d);
        return true;
    }
    bool Bool(const Json& v, bool& out) override {
        if (!v.is_boolean()) return Wrong(v, "true or false");
        out = v.get<bool>();
        return true;
    }
    bool String(const Json& v, std::string& out) override {
        if (!v.is_string()) return Wrong(v, "a string");
        out = v.get<std::string>();
        return true;
    }
    bool Floats(const Json& v, float* out, int count, int optionalTail) override {
        std::string want = "a list of " + std::to_string(count) + " numbers";
        if (!v.is_array()) return Wrong(v, want);
        int n = static_cast<int>(v.size());
        // Accepts from count - optionalTail up to count numbers: with count 4 and optionalTail 1,
        // lists of 3 and 4 pass while 2 and 5 are refused.
        if (n > count || n < count - optionalTail) return Wrong(v, want);
        // Four is the capacity, so count must not exceed 4. Reading into a local array first
        // leaves out untouched when a later number is bad; optional numbers that are absent keep
        // what out held before.
        float values[4];
        for (int i = 0; i < n; ++i)
            if (!Float(v[static_cast<std::size_t>(i)], values[i])) return Wrong(v, want);
        for (int i = 0; i < n; ++i) out[i] = values[i];
        return true;
    }
    bool Curve(const Json& v, AnimationCurve& out) override {
        const char* want = "a list of keys [time, value, inTangent, outTangent]";
        if (!v.is_array()) return Wrong(v, want);
        AnimationCurve curve;
        for (const Json& key : v) {
            // A key needs at least a time and a value. Tangents left out stay 0, so [1, 5] becomes
            // time 1, value 5 and two flat tangents.
            if (!key.is_array() || key.size() < 2 || key.size() > 4) return Wrong(v, want);
            float k[4] = {0, 0, 0, 0};
            for (std::size_t i = 0; i < key.size(); ++i)
                if (!Float(key[i], k[i])) return Wrong(v, want);
            curve.AddKey(Keyframe{k[0], k[1], k[2], k[3]});
        }
        // Assigned only after every key was read, so a bad key leaves the old curve in place.
        out = std::move(curve);
        return true;
    }
    // An enumeration with names is read by exact, case-sensitive name, and the result is the
    // position in the list: with names A, B, C the text "C" gives 2. Numbers are accepted only
    // when no names are declared, and only if they fit an int.
    bool Enum(const Json& v, const std::vector<std::string>& names, int& out) override {
        if (v.is_string()) {
            auto it = std::find(names.begin(), names.end(), v.get_ref<const std::string&>());
            if (it != names.end()) {
                out = static_cast<int>(it - names.begin());
                return true;
            }
        } else if (v.is_number_integer() && names.empty() && v.get<double>() >= std::numeric_limits<int>::min() &&
                   v.get<double>() <= std::numeric_limits<int>::max()) {
            out = v.get<int>();
            return true;
        }
        std::string list;
        for (auto& n : names) list += (list.empty() ? "" : ", ") + n;
        return Wrong(v, "one of " + (list.empty() ? std::string("the enumeration's numbers") : list));
    }
    // Returns -1 for a value that is not a list, because 0 is the valid count of an empty one.
    int List(const Json& v) override {
        if (!v.is_array()) {
            Wrong(v, "a list");
            return -1;
        }
        return static_cast<int>(v.size());
    }
    // Does no range check; the index must be below the count List returned for the same value.
    const Json& Item(const Json& list, int index) override { return list[static_cast<std::size_t>(index)]; }
    // Remembered so that Error can add "[index]" to the place; -1 stands for no index.
    void AtIndex(int index) override { index_ = index; }

    Object* Reference(const Json& v, std::string_view typeName, const std::function<bool(Object&)>& accepts,
                      bool wantObject) override {
        // Null and the empty string are both ways to say "no reference" and give nullptr without a
        // problem.
        if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty())) return nullptr;
        if (!v.is_string()) {
            Wrong(v, "a reference \"&id\", \"&id/child:Type\" or \"&Root/child:Type\"");
            return nullptr;
        }
        const std::string& text = v.get_ref<const std::string&>();
        std::string type;
        int index = 0;
        SceneObject* object = ResolveObject(text, type, index);
        if (!object) return nullptr;
        // A reference that names no component type means the object itself when the field can hold
        // one.
        if (wantObject && type.empty()) return object;
        int seen = 0;
        for (auto& c : object->components()) {
            if (!type.empty() && c->TypeName() != type) continue;
            if (!accepts(*c)) continue;
            // The index counts just the components that pass both the type name and accepts, so
            // "&3:Light[1]" is the second Light on object 3 and a missing index means the first.
            if (seen++ == index) return c.get();
        }
        if (!type.empty()) {
            for (auto& c : object->components())
                if (c->TypeName() == type) {
                    Error("\"" + text + "\" is a " + type + ", not a " + std::string(typeName));
                    return nullptr;
                }
        }
        Error("\"" + text + "\" has no " + std::string(type.empty() ? typeName : std::string_view(type)) +
              (index ? " [" + std::to_string(index) + "]" : ""));
        return nullptr;
    }

    std::shared_ptr<SharedAsset> Asset(const Json& v, std::string_view typeName,
                                       const std::function<bool(SharedAsset&)>& accepts) override {
        if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty())) return nullptr;
        if (!v.is_string()) {
            Wrong(v, "an asset's resource name");
            return nullptr;
        }
        // A failed lookup has already been reported by FindAsset, so the null is passed on without
        // a second message.
        auto asset = FindAsset(v.get<std::string>());
        if (!asset) return nullptr;
        if (!accepts(*asset)) {
            Error("asset \"" + v.get<std::string>() + "\" is not a " + std::string(typeName));
            return nullptr;
        }
        return asset;
    }

    // Replaces the old actions, but only once the value is known to be a list; otherwise out keeps
    // what it had. Entries that could not be read have been reported and left out by ReadWires.
    // Passing true makes a missing argument an error for operations that take one.
    bool Actions(const Json& v, ActionList& out) override {
        std::vector<Wire> wires;
        if (!ReadWires(v, wires, true)) return false;
        out.Clear();
        for (auto& w : wires) out.Add(*w.target.Get(), w.operation, w.arg);
        return true;
    }
    // Differs from Actions in two ways: entries are appended to out, and an operation that takes
    // an argument may be wired without "arg", leaving hasArg false.
    bool Wiring(const Json& v, std::vector<Wire>& out) override { return ReadWires(v, out, false); }

    bool Struct(const Json& v, void* self, std::type_index type) override {
        const TypeFields* fields = FieldRegistry::Find(type);
        if (!fields) {
            Error("the field's type declares no fields");
            return false;
        }
        if (!v.is_object()) return Wrong(v, "an object of " + fields->name + " fields");
        // Reading nested fields overwrites the current field, place and index, so they are kept
        // and put back at the end; otherwise an error later in the same outer field would name the
        // wrong place.
        const FieldInfo* outer = field_;
        std::string outerPlace = fieldPlace_;
        int outerIndex = index_;
        // For item 2 of a field "waves" the prefix is "waves[2].", so its field "count" is
        // reported as "waves[2].count". Deeper structs extend this in the same way.
        std::string prefix = outerPlace + (outerIndex >= 0 ? "[" + std::to_string(outerIndex) + "]" : "") + ".";
        for (const FieldInfo& f : fields->fields) {
            auto it = v.find(f.name);
            // A field missing from the file is not an error; it keeps the value the struct already
            // has.
            if (it == v.end()) continue;
            index_ = -1;
            fieldPlace_ = prefix + f.name;
            field_ = &f;
            Read(f, self, *it);
        }
        for (auto& [key, value] : v.items())
            if (!fields->Find(key)) {
                index_ = -1;
                fieldPlace_ = prefix + key;
                Error("unknown field \"" + key + "\" of " + fields->name);
            }
        field_ = outer;
        fieldPlace_ = outerPlace;
        index_ = outerIndex;
        return true;
    }

    // Builds the place from the loader's current position, for example "Level/Door:
    // Mover.points[2]". Field and index are added only when a component is named, so whoever
    // starts on something else has to clear componentPlace_ first.
    void Error(std::string message) override {
        std::string place = objectPlace_;
        if (!componentPlace_.empty()) {
            place += (place.empty() ? "" : ": ") + componentPlace_;
            if (!fieldPlace_.empty()) place += "." + fieldPlace_;
            if (index_ >= 0) place += "[" + std::to_string(index_) + "]";
        }
        Report(place, std::move(message));
    }
    // Valid only while a field is being read, because field_ is null until the first one is set.
    const FieldInfo& field() const override { return *field_; }

private:
    struct Pending {
        // Setters and recipes run between queueing and applying and may destroy the component, so
        // a Ref is held and checked again before use.
        Ref<Component> component;
        // Points into the parsed document; it is not a copy.
        const Json* fields;
        std::string objectPlace;
        Loader* context;  // whose ids the references name (a prefab's own, or the scene's for overrides)
    };

    // Logs at once as well as collecting, so callers must not log the loader's problems a second
    // time.
    void Report(const std::string& place, std::string message) {
        SceneFileProblem p{file_, place, std::move(message)};
        Log::Error(p.Text());
        problems_.push_back(std::move(p));
    }

    // Returns false whatever is passed, so a reader can report and fail in one return statement.
    bool Wrong(const Json& v, const std::string& want) {
        Error("expected " + want + ", found " + KindOf(v) + " " + Shown(v));
        return false;
    }

    // --- objects --------------------------------------------------------------

    /// Checks what must hold before an object is made: its components' types
    /// exist and its prefab can be built. Returns the prefab asset (or null).
    bool Acceptable(const Json& o, const std::string& place, std::shared_ptr<SharedAsset>& prefab) {
        // Runs before anything is created, so a refused entry leaves no half-built object behind.
        // Children are not looked at here: each is checked at its own turn, and a refused child
        // does not take its parent with it.
        if (!o.is_object()) {
            Report(place, "an object entry is " + KindOf(o) + ", not an object; it is not built");
            return false;
        }
        if (auto p = o.find("prefab"); p != o.end()) {
            if (!p->is_string()) {
                Report(place, "\"prefab\" is " + KindOf(*p) + ", not a resource name; the object is not built");
                return false;
            }
            std::string name = ResourceOf(p->get<std::string>());
            // The chain holds the prefabs now being built, outermost first. If A contains B and B
            // contains A, the chain is A, B when the name A turns up, and the message reads "A ->
            // B -> A". Without this check the build would recurse without end.
            if (std::find(g_prefabChain.begin(), g_prefabChain.end(), name) != g_prefabChain.end()) {
                std::string chain;
                for (auto& n : g_prefabChain) chain += n + " -> ";
                Report(place,
                       "prefab \"" + name + "\" includes itself (" + chain + name + "); the object is not built");
                return false;
            }
            if (static_cast<int>(g_prefabChain.size()) >= SceneFileLimits::kMaxPrefabNesting) {
                Report(place, "prefabs nest deeper than " + std::to_string(SceneFileLimits::kMaxPrefabNesting) +
                                  " levels; the object is not built");
                return false;
            }
            // FindAsset reports through Error, which uses objectPlace_, but this entry has not
            // become the current object yet. The place is lent for the call and then put back.
            auto savedObject = objectPlace_;
            objectPlace_ = place;
            prefab = FindAsset(name);
            objectPlace_ = savedObject;
            if (!prefab) {
                // FindAsset has already said why the prefab is missing; this line adds what
                // follows from it.
                Report(place, "the object is not built");
                return false;
            }
            // LoadAsset returns any kind of shared asset. MakeObject casts the result to Prefab
            // without a check and relies on this one.
            if (!dynamic_cast<Prefab*>(prefab.get())) {
                Report(place, "\"" + name + "\" is not a prefab; the object is not built");
                return false;
            }
        }
        if (auto cs = o.find("components"); cs != o.end() && !ComponentsAcceptable(*cs, "\"components\"", place))
            return false;
        if (auto add = o.find("add"); add != o.end()) {
            // Child paths make sense only inside a copy that already has a hierarchy, hence the
            // need for a prefab.
            if (!prefab || !add->is_object()) {
                Report(place,
                       "\"add\" is for a prefab's copy: an object of child paths and the components they get; "
                       "the object is not built");
                return false;
            }
            for (auto& [path, cs] : add->items())
                if (!ComponentsAcceptable(cs, "\"add\" of \"" + path + "\"", place)) return false;
        }
        return true;
    }

    // Guarantees what AddComponents relies on: each entry is an object with a string "$type" whose
    // type is registered, is a component and can be added. One bad entry refuses the whole object.
    bool ComponentsAcceptable(const Json& cs, const std::string& what, const std::string& place) {
        if (!cs.is_array()) {
            Report(place, what + " is " + KindOf(cs) + ", not a list; the object is not built");
            return false;
        }
        for (const Json& c : cs) {
            auto t = c.is_object() ? c.find(kTypeKey) : c.end();
            if (!c.is_object() || t == c.end() || !t->is_string()) {
                Report(place, "a component entry has no \"$type\" name; the object is not built");
                return false;
            }
            const TypeFields* type = FieldRegistry::Find(t->get_ref<const std::string&>());
            if (!type || type->kind != FieldOwnerKind::Component) {
                Report(place, "unknown component type \"" + t->get<std::string>() + "\"; the object is not built");
                return false;
            }
            if (!type->addTo) {
                Report(place, "component type \"" + type->name +
                                  "\" cannot be added (it is abstract); the object is not built");
                return false;
            }
        }
        return true;
    }

    // Fills into when it is given, as for a prefab's root; otherwise creates an object under
    // parent. Returns null when the entry is refused, when its "once" type already runs, or when a
    // prefab's recipe destroyed the object. Component fields are only queued here, while name,
    // tag, layer, active state and transform are set directly.
    SceneObject* MakeObject(const Json& o, Transform* parent, SceneObject* into, const std::string& parentPlace) {
        std::string name = "GameObject";
        bool named = false;
        // The name is read before the entry is checked, so that problems of a refused entry can
        // name it. Without a usable name the place says "GameObject".
        if (o.is_object())
            if (auto n = o.find("name"); n != o.end() && n->is_string()) name = n->get<std::string>(), named = true;
        std::string place = parentPlace.empty() ? name : parentPlace + "/" + name;
        std::shared_ptr<SharedAsset> prefabAsset;
        if (!Acceptable(o, place, prefabAsset)) return nullptr;
        std::string once;
        if (auto on = o.find("once"); on != o.end()) {
            // A "once" value that is not a component type is reported, and the object is then
            // built like an ordinary one.
            const TypeFields* onceType = on->is_string() ? FieldRegistry::Find(on->get<std::string>()) : nullptr;
            if (!onceType || onceType->kind != FieldOwnerKind::Component) {
                Report(place, "\"once\" " + Shown(*on) + " is not a component type");
            } else if (into) {
                Report(place, "\"once\" is for objects of a scene, not a prefab's root (ignored)");
            } else {
                once = on->get<std::string>();
                // One runs already (an earlier scene made it): this one is not built, and the file's
                // references to it, and by path to what lies under it, reach the running one.
                if (SceneObject* running = RunningWith(once)) {
                    // Only the id is bound to the running object. Its components, children and
                    // overrides in the file are passed over, so the running object keeps its
                    // state.
                    if (auto id = o.find("id"); id != o.end() && id->is_number_integer())
                        ids_.emplace(id->get<long long>(), Ref<SceneObject>(*running));
                    return nullptr;
                }
            }
        }
        objectPlace_ = place;
        componentPlace_.clear();

        SceneObject* object = into;
        if (prefabAsset) {
            auto* prefab = static_cast<Prefab*>(prefabAsset.get());
            if (!object) object = &SceneObject::Create(prefab->name, parent);
            if (auto* file = dynamic_cast<FilePrefab*>(prefab)) {
                PrefabChainEntry entry(file->resource);
                // A loader of its own gives the prefab its own ids, so id 1 in the prefab and id 1
                // in the scene do not clash. It also sets the prefab's fields before returning,
                // which lets this entry's overrides, applied later, win over them.
                Loader inner(file->resource + ".json", problems_);
                inner.BuildPrefabInto((*file->doc)["prefab"], *object);
                RecordOrigin(*object, file->resource);
            } else if (prefab->recipe()) {
                // A recipe is arbitrary code and may destroy the object it was given. If it
                // throws, the failure is reported and the rest of the entry is still applied to
                // what exists.
                Ref<SceneObject> guard(*object);
                try {
                    prefab->recipe()(*object);
                } catch (const std::exception& e) {
                    Report(place, std::string("prefab recipe failed: ") + e.what());
                }
                if (!guard) return nullptr;
            }
            objectPlace_ = place;
        } else if (!object) {
            object = &SceneObject::Create(name, parent);
        }
        // Has to follow the prefab's build, which may have named the object after the prefab's
        // root. An entry without a name keeps that one.
        if (named) object->name(name);
        // Recorded so that OnceOf can later tell that this object was built under a "once" rule.
        if (!once.empty()) SceneFile::BuildOnce(*object, once);

        for (auto& [key, value] : o.items()) {
            if (key == "name" && !named) Report(place, "\"name\" is " + KindOf(value) + ", not a string");
            // These keys are dealt with outside this loop, before or after it; skipping them keeps
            // them from being reported as unknown.
            if (key == "name" || key == "prefab" || key == "components" || key == "children" || key == "overrides" ||
                key == "once" || key == "add")
                continue;
            if (key == "id") {
                if (!value.is_number_integer()) {
                    Report(place, "\"id\" is " + KindOf(value) + ", not a whole number");
                } else if (!ids_.emplace(value.get<long long>(), Ref<SceneObject>(*object)).second) {
                    Report(place, "id " + value.dump() + " is used twice in this file; this one is ignored");
                }
            } else if (key == "tag") {
                if (value.is_string()) object->tag(value.get<std::string>());
                else Report(place, "\"tag\" is " + KindOf(value) + ", not a string");
            } else if (key == "layer") {
                // The range is tested as a long long before the value is narrowed to int, so a
                // huge number cannot wrap round into 0 to 31.
                if (value.is_number_integer() && value.get<long long>() >= 0 && value.get<long long>() <= 31)
                    object->layer(value.get<int>());
                else Report(place, "\"layer\" " + Shown(value) + " is not a layer in [0, 31]");
            } else if (key == "active") {
                if (value.is_boolean()) object->SetActive(value.get<bool>());  // nothing wakes until the build ends
                else Report(place, "\"active\" is " + KindOf(value) + ", not true or false");
            } else if (key == "transform") {
                ReadTransform(value, object->transform(), place);
            } else {
                Report(place, "unknown key \"" + key + "\" (ignored)");
            }
        }

        // Components are created now, in file order, so that overrides and references can find
        // them. Their fields follow in SetFields.
        if (auto cs = o.find("components"); cs != o.end()) AddComponents(*cs, *object, place);

        // Components a copy adds under its root come before the overrides, which may reach them too.
        if (auto add = o.find("add"); add != o.end())
            for (auto& [path, cs] : add->items()) {
                Transform* t = object->transform().Find(path);
                if (!t) {
                    Report(place, "\"add\": the copy has nothing at \"" + path + "\"");
                    continue;
                }
                AddComponents(cs, t->gameObject(), place + "/" + path);
            }
        // Queued after the components' own fields and applied in that order, so an override wins.
        // If the prefab sets a field to 10 and the override says 20, the inner loader writes 10
        // first and this loader writes 20 last.
        if (auto ov = o.find("overrides"); ov != o.end()) QueueOverrides(*ov, *object, place);

        if (auto ch = o.find("children"); ch != o.end()) {
            if (!ch->is_array()) {
                Report(place, "\"children\" is " + KindOf(*ch) + ", not a list");
            } else {
                // Building a child runs recipes and adds components, which may destroy this
                // object. The Ref is tested before each child so that nothing is attached to a
                // transform that is gone.
                Ref<SceneObject> self(*object);
                for (const Json& child : *ch) {
                    if (!self) break;
                    MakeObject(child, &self->transform(), nullptr, place);
                }
            }
        }
        return object;
    }

    // Expects a list that ComponentsAcceptable has passed, and therefore uses the type without a
    // null check.
    void AddComponents(const Json& cs, SceneObject& object, const std::string& place) {
        for (const Json& c : cs) {
            const TypeFields* type = FieldRegistry::Find(c[kTypeKey].get_ref<const std::string&>());
            Component* made = nullptr;
            try {
                // Adding a component runs its own code, which may throw. That costs this one
                // component; the remaining entries are still added.
                made = type->addTo(object);
            } catch (const std::exception& e) {
                Report(place, "adding " + type->name + " failed: " + e.what());
            }
            if (made) pending_.push_back({Ref<Component>(made), &c, place, this});
        }
    }

    // Applied at once and not queued, since a transform names no other object of the file. It
    // borrows the field readers, so it sets up the place they report.
    void ReadTransform(const Json& t, Transform& transform, const std::string& place) {
        objectPlace_ = place;
        componentPlace_ = "Transform";
        if (!t.is_object()) {
            Wrong(t, "an object with position, rotation and scale");
            componentPlace_.clear();
            return;
        }
        // The readers expect a current field, and a transform has no declared one; this
        // stand-alone FieldInfo fills that role. It is static because field_ keeps pointing at it
        // after the call.
        static const FieldInfo kAny = [] {
            FieldInfo f;
            f.name = "transform";
            return f;
        }();
        field_ = &kAny;
        for (auto& [key, value] : t.items()) {
            fieldPlace_ = key;
            float f[4] = {0, 0, 0, 1};
            if (key == "position") {
                if (Floats(value, f, 3, 0)) transform.localPosition({f[0], f[1], f[2]});
            } else if (key == "scale") {
                f[0] = f[1] = f[2] = 1;
                if (Floats(value, f, 3, 0)) transform.localScale({f[0], f[1], f[2]});
            } else if (key == "rotation") {
                // Three numbers are Euler angles in degrees; four a quaternion (x, y, z, w).
                if (value.is_array() && value.size() == 4) {
                    if (Floats(value, f, 4, 0)) {
                        // The file lists x, y, z, w, while the constructor takes w first, hence
                        // f[3] in front.
                        Quaternion q(f[3], f[0], f[1], f[2]);
                        float len = glm::length(q);
                        // Scaled to length 1, so [0, 0, 0, 2] has length 2 and becomes [0, 0, 0,
                        // 1]. A length near zero gives no direction to scale and would mean
                        // dividing by almost nothing, so the old rotation stays.
                        if (len > 1e-6f) transform.localRotation(q / len);
                        else Error("a zero quaternion is not a rotation");
                    }
                } else if (Floats(value, f, 3, 0)) {
                    transform.localRotation(Euler(Vector3(f[0], f[1], f[2])));
                }
            } else {
                Error("unknown key (a transform has position, rotation and scale)");
            }
        }
        fieldPlace_.clear();
        // Cleared so that a later problem of the object itself is not reported as one of its
        // transform.
        componentPlace_.clear();
    }

    void QueueOverrides(const Json& ov, SceneObject& object, const std::string& place) {
        if (!ov.is_object()) {
            Report(place, "\"overrides\" is " + KindOf(ov) + ", not an object of \"[child/path:]Type\" keys");
            return;
        }
        for (auto& [key, fields] : ov.items()) {
            std::string path, type = key;
            // Splits at the last colon: "Arm/Hand:Grip" gives the path "Arm/Hand" and the type
            // "Grip", while plain "Grip" means the copy's root. A child whose name contains a
            // colon can still be reached this way.
            if (auto colon = key.rfind(':'); colon != std::string::npos)
                path = key.substr(0, colon), type = key.substr(colon + 1);
            SceneObject* target = &object;
            if (!path.empty()) {
                Transform* t = object.transform().Find(path);
                target = t ? &t->gameObject() : nullptr;
            }
            Component* component = nullptr;
            if (target)
                for (auto& c : target->components())
                    if (c->TypeName() == type) {
                        // With several components of one type on the object, the override goes to
                        // the first.
                        component = c.get();
                        break;
                    }
            if (!component) {
                Report(place, "override \"" + key + "\": the instance has no such component");
                // Skips just this override; the others are still queued.
                continue;
            }
            if (!fields.is_object()) {
                Report(place, "override \"" + key + "\" is " + KindOf(fields) + ", not an object of fields");
                continue;
            }
            pending_.push_back({Ref<Component>(component), &fields, path.empty() ? place : place + "/" + path, this});
        }
    }

    void SetFields() {
        // The queue is taken over before setters run. The clear is needed because a moved-from
        // vector is valid but not promised to be empty.
        auto pending = std::move(pending_);
        pending_.clear();
        for (Pending& p : pending) {
            Component* c = p.component.Get();
            // The component was destroyed since it was queued, so there is nothing left to set.
            if (!c) continue;
            objectPlace_ = p.objectPlace;
            ApplyFields(FieldRegistry::Of(*c), *p.fields, std::string(c->TypeName()));
        }
        componentPlace_.clear();
    }

    /// Sets the fields in their declared order (bases first), whatever the
    /// file's order, so a setter that depends on another field sees it; then
    /// reports the keys no declaration knows.
    void ApplyFields(const std::vector<FieldRegistry::View>& views, const Json& fields, const std::string& typeName) {
        // Each view pairs a type's declared fields with the address to write them to, so fields of
        // base types are read through their own view.
        componentPlace_ = typeName;
        index_ = -1;
        for (const auto& view : views)
            for (const FieldInfo& f : view.type->fields) {
                auto it = fields.find(f.name);
                // A field the file does not mention keeps the value the component or asset was
                // created with.
                if (it == fields.end()) continue;
                fieldPlace_ = f.name;
                field_ = &f;
                index_ = -1;
                Read(f, view.self, *it);
            }
        fieldPlace_.clear();
        index_ = -1;
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const std::string& key = it.key();
            if (key == kTypeKey) continue;
            // A key is known if one view, base or derived, declares it. "$type" is skipped above
            // because it names the type and is no field.
            bool known = std::any_of(views.begin(), views.end(), [&](auto& v) { return v.type->Find(key) != nullptr; });
            if (!known) Error("unknown field \"" + key + "\"");
        }
    }

    // Turns an exception from a codec or setter into a problem at the current place, so one
    // failing setter does not stop the fields after it.
    void Read(const FieldInfo& f, void* self, const Json& value) {
        try {
            f.read(self, value, *this);
        } catch (const std::exception& e) {
            Error(std::string("setting the field failed: ") + e.what());
        }
    }

    // --- references -----------------------------------------------------------

    /// "&12", "&12/child/path", "&Root/child", each with an optional ":Type" or ":Type[n]".
    SceneObject* ResolveObject(const std::string& text, std::string& type, int& index) {
        // Reports with the reference's own text in front and returns null, so each malformed case
        // below can end in one statement.
        auto bad = [&](const std::string& why) -> SceneObject* {
            Error("\"" + text + "\" " + why);
            return nullptr;
        };
        if (text.size() < 2 || text[0] != '&')
            return bad("is not a reference (\"&id\", \"&id/child:Type\" or \"&Root/child:Type\")");
        std::string body = text.substr(1);
        // Splits at the first colon, unlike the override keys. "&12/Arm:Gun[1]" gives the body
        // "12/Arm", the type "Gun" and the index 1.
        if (auto colon = body.find(':'); colon != std::string::npos) {
            type = body.substr(colon + 1);
            body.resize(colon);
            if (auto open = type.find('['); open != std::string::npos) {
                if (type.back() != ']') return bad("has a malformed component index");
                // Takes what lies between the brackets. For "Gun[1]" the bracket is at 3 and the
                // size is 6, so one character is read from position 4.
                std::string n = type.substr(open + 1, type.size() - open - 2);
                auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), index);
                // The number must use up the whole text, so "1x", an empty pair of brackets and a
                // negative index are refused.
                if (ec != std::errc() || end != n.data() + n.size() || index < 0)
                    return bad("has a malformed component index");
                type.resize(open);
            }
            if (type.empty()) return bad("names no component type after ':'");
        }
        SceneObject* object = nullptr;
        std::string rest;
        // A leading digit decides that the body starts with an id, so a root whose name begins
        // with a digit can be reached by id but not by name.
        if (!body.empty() && std::isdigit(static_cast<unsigned char>(body[0]))) {
            std::size_t slash = body.find('/');
            std::string idText = body.substr(0, slash);
            long long id = 0;
            auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
            if (ec != std::errc() || end != idText.data() + idText.size()) return bad("has a malformed id");
            auto it = ids_.find(id);
            // An id can be known while its object has been destroyed since; both cases give the
            // same message.
            if (it == ids_.end() || !it->second) return bad("names no object of this file (no id " + idText + ")");
            object = it->second.Get();
            if (slash != std::string::npos) rest = body.substr(slash + 1);
        } else {
            std::size_t slash = body.find('/');
            std::string rootName = body.substr(0, slash);
            // When two roots share a name, the first in file order that still exists is taken.
            for (auto& r : roots_)
                if (r && r->name() == rootName) {
                    object = r.Get();
                    break;
                }
            if (!object) return bad("names no root object \"" + rootName + "\" of this file");
            if (slash != std::string::npos) rest = body.substr(slash + 1);
        }
        // Empty when there is no slash or nothing follows it; the reference then means the id's
        // object or the root itself.
        if (!rest.empty()) {
            Transform* t = object->transform().Find(rest);
            if (!t) return bad("names no child \"" + rest + "\"");
            object = &t->gameObject();
        }
        return object;
    }

    std::shared_ptr<SharedAsset> FindAsset(const std::string& name) {
        std::vector<SceneFileProblem> found;
        // Passing a list hands "not found" messages to this loader instead of the log, so that
        // they can be reported at the object and field that made the reference.
        auto asset = SceneFile::LoadAsset(name, &found);
        if (!asset) {
            for (auto& p : found) Error(p.message);
        } else {
            for (auto& p : found) problems_.push_back(std::move(p));  // the asset file's own problems
        }
        return asset;
    }

    // Reads the entries one by one; a bad entry is reported and skipped, and the result is still
    // true. False means the value was not a list at all. The index is set per entry for messages
    // and put back at the end, since this may run inside an item of an outer list.
    bool ReadWires(const Json& v, std::vector<Wire>& out, bool actions) {
        const char* want = "a list of {\"target\", \"op\", \"arg\"}";
        if (!v.is_array()) return Wrong(v, want);
        int savedIndex = index_;
        for (std::size_t i = 0; i < v.size(); ++i) {
            index_ = static_cast<int>(i);
            const Json& e = v[i];
            if (!e.is_object() || !e.contains("target") || !e.contains("op") || !e["op"].is_string()) {
                Wrong(e, want);
                continue;
            }
            // An extra key is reported, but the entry is still used.
            for (auto& [key, value] : e.items())
                if (key != "target" && key != "op" && key != "arg") Error("unknown key \"" + key + "\" of an entry");
            std::string op = e["op"].get<std::string>();
            if (!e["target"].is_string()) {
                Wrong(e["target"], "a reference");
                continue;
            }
            std::string type;
            int index = 0;
            SceneObject* object = ResolveObject(e["target"].get<std::string>(), type, index);
            if (!object) continue;
            // The named component, else the first on the object that declares the operation.
            Component* target = nullptr;
            int seen = 0;
            for (auto& c : object->components()) {
                // With a type given, the name alone selects and the index counts among components
                // of that type. Without one, the component must declare the operation, and the
                // index is 0, so the first such component is taken.
                if (!type.empty() ? c->TypeName() != type : !Messages::Has(*c, op)) continue;
                if (seen++ == index) {
                    target = c.get();
                    break;
                }
            }
            // Looked up even when the type was named, because that component may lack the
            // operation. The result also tells which kind of argument to read.
            const Messages::Operation* declared = target ? Messages::Find(*target, op, MessageAccess::Engine) : nullptr;
            if (!declared) {
                Error("\"" + e["target"].get<std::string>() + "\" has no " +
                      (type.empty() ? "component with an " : type + " ") + "operation \"" + op + "\"");
                continue;
            }
            Wire wire;
            wire.target = Ref<Object>(target);
            wire.operation = op;
            auto arg = e.find("arg");
            if (arg != e.end()) {
                wire.hasArg = true;
                // An argument that is present must fit the operation, for wirings as well as for
                // actions.
                if (!ReadArg(*arg, declared->arg, wire.arg)) continue;
            } else if (actions && declared->arg != MessageArgKind::None) {
                Error("operation \"" + op + "\" takes " + std::string(MessageArgKindName(declared->arg)) +
                      " argument; the entry has no \"arg\"");
                continue;
            }
            out.push_back(std::move(wire));
        }
        index_ = savedIndex;
        return true;
    }

    bool ReadArg(const Json& v, MessageArgKind kind, MessageArg& out) {
        switch (kind) {
            // Giving an argument to an operation that takes none is an error, even if the argument
            // is null.
            case MessageArgKind::None: return Wrong(v, "no argument (the operation takes none)");
            case MessageArgKind::Bool:
                if (!v.is_boolean()) return Wrong(v, "true or false");
                out = v.get<bool>();
                return true;
            case MessageArgKind::Int:
                // Checked against the int range as a double, which holds every int exactly;
                // 3000000000 is refused instead of wrapping.
                if (!v.is_number_integer() || v.get<double>() < std::numeric_limits<int>::min() ||
                    v.get<double>() > std::numeric_limits<int>::max())
                    return Wrong(v, "a whole number");
                out = v.get<int>();
                return true;
            case MessageArgKind::Float: {
                float f = 0;
                if (!Float(v, f)) return Wrong(v, "a number");
                out = f;
                return true;
            }
            case MessageArgKind::String:
                if (!v.is_string()) return Wrong(v, "a string");
                out = v.get<std::string>();
                return true;
            case MessageArgKind::Object: {
                // Accepts whatever component is named, and the object itself when no type is:
                // "&12" passes object 12 and "&12:Light" its Light. A null result makes ReadWires
                // drop the entry.
                Object* o = Reference(
                    v, "object", [](Object&) { return true; }, true);
                out = Ref<Object>(o);
                return o != nullptr;
            }
        }
        // Reached only for a kind that has no case above.
        return false;
    }

    std::string file_;
    std::vector<SceneFileProblem>& problems_;
    // Filled while objects are made and read while fields are set. Covers this one file, plus
    // running objects that stood in for a "once" entry.
    std::map<long long, Ref<SceneObject>> ids_;
    std::vector<Ref<SceneObject>> roots_;
    std::vector<Pending> pending_;
    // The current position, kept up to date for Error to turn into a place.
    std::string objectPlace_, componentPlace_, fieldPlace_;
    int index_ = -1;
    // Points at the declaration being read; owned by the registry or static, not by the loader.
    const FieldInfo* field_ = nullptr;
};

// Uses the root's name if it has one, else the last part of the resource: "props/Lamp" gives
// "Lamp". Without a slash rfind returns npos, and adding 1 wraps to 0, so the whole name is used.
std::string PrefabName(const Json& doc, const std::string& resource) {
    const Json& root = doc["prefab"];
    if (auto n = root.find("name"); n != root.end() && n->is_string()) return n->get<std::string>();
    return resource.substr(resource.rfind('/') + 1);
}

// Instantiate by code builds the same hierarchy into the copy it made; the
// recipe lives in the prefab, so the prefab outlives every call of it.
FilePrefab::FilePrefab(std::string res, std::shared_ptr<const Json> d)
    : Prefab(PrefabName(*d, res),
             [this](SceneObject& root) {
                 // A copy made by code has no caller to hand problems to, so this list is dropped
                 // at the end; the loader logs as it goes.
                 std::vector<SceneFileProblem> found;
                 PrefabChainEntry entry(resource);
                 Loader loader(resource + ".json", found);
                 // The build gives the root the name written in the file, so the name the copy
                 // came with is kept and restored.
                 std::string keep = root.name();
                 loader.BuildPrefabInto((*doc)["prefab"], root);
                 root.name(keep);
                 RecordOrigin(root, resource);
             }),
      resource(std::move(res)),
      doc(std::move(d)) {}

// Makes the asset without registering it, which is left to LoadAsset. A prefab is only wrapped
// here; its objects are built for each copy, so problems inside it appear at that time. The fields
// of another asset are set right away.
std::shared_ptr<SharedAsset> MakeFromFile(const std::string& resource, std::string_view text,
                                          std::vector<SceneFileProblem>& problems) {
    std::string file = resource + ".json";
    auto doc = ParseFile(text, file, problems);
    if (!doc) return nullptr;
    if (doc->contains("objects")) {
        problems.push_back({file, "", "is a scene, not an asset or prefab"});
        return nullptr;
    }
    if (doc->contains("prefab")) {
        if (!(*doc)["prefab"].is_object()) {
            problems.push_back({file, "", "\"prefab\" is not an object"});
            return nullptr;
        }
        // The prefab shares ownership of the document, because each later copy reads from it
        // again.
        return std::make_shared<FilePrefab>(resource, doc);
    }
    const Json& a = (*doc)["asset"];
    if (!a.is_object() || !a.contains(kTypeKey) || !a[kTypeKey].is_string()) {
        problems.push_back({file, "", "\"asset\" needs a \"$type\" name"});
        return nullptr;
    }
    const TypeFields* type = FieldRegistry::Find(a[kTypeKey].get_ref<const std::string&>());
    if (!type || type->kind != FieldOwnerKind::Asset || !type->makeAsset) {
        problems.push_back({file, "", "unknown asset type \"" + a[kTypeKey].get<std::string>() + "\""});
        return nullptr;
    }
    auto asset = type->makeAsset();
    // Set before the fields are read, so a setter that looks at the name finds it.
    asset->name = resource;
    Loader loader(file, problems);
    loader.SetAssetFields(*asset, a);
    return asset;
}

}  // namespace

namespace {
// A list and not a map, because LoadAsset tries the prefixes in the order they were added.
std::vector<std::pair<std::string, SceneFile::Generator>>& Generators() {
    static std::vector<std::pair<std::string, SceneFile::Generator>> generators;
    return generators;
}
}  // namespace

// The address match alone is not enough, since an old entry may describe a destroyed object that
// lived there. Gives an empty string for an object with no origin on record.
std::string SceneFile::PrefabOf(const SceneObject& object) {
    auto it = Origins().find(&object);
    return it != Origins().end() && it->second.object.Get() == &object ? it->second.resource : std::string();
}

// Dead entries are swept on every call, without the threshold that RecordOrigin uses, as the table
// stays small.
void SceneFile::BuildOnce(SceneObject& object, std::string typeName) {
    auto& onces = Onces();
    std::erase_if(onces, [](const auto& entry) { return !entry.second.object; });  // few: the game's systems
    onces[&object] = {Ref<SceneObject>(object), std::move(typeName)};
}

std::string SceneFile::OnceOf(const SceneObject& object) {
    auto it = Onces().find(&object);
    return it != Onces().end() && it->second.object.Get() == &object ? it->second.resource : std::string();
}

// Adding a known prefix again replaces its generator and keeps its place in the order, so the
// result of a lookup between overlapping prefixes does not shift.
void SceneFile::AddGenerator(std::string prefix, Generator generate) {
    for (auto& [known, existing] : Generators())
        if (known == prefix) {
            existing = std::move(generate);
            return;
        }
    Generators().emplace_back(std::move(prefix), std::move(generate));
}

// Looks in turn at registered assets, generators and files, and registers what it makes. With a
// problem list given, "not found" kinds of failure are left for the caller to log; without one
// they are logged here. Without a current runtime it returns null and adds no problem.
std::shared_ptr<SharedAsset> SceneFile::LoadAsset(std::string_view name, std::vector<SceneFileProblem>* problems) {
    std::vector<SceneFileProblem> local;
    std::vector<SceneFileProblem>& out = problems ? *problems : local;
    std::string resource = ResourceOf(name);
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    // Comes before the name check, so an asset registered by code can be found whatever its name
    // looks like.
    if (auto found = rt->resources().Find(resource)) return found;
    // Must come before the name is used to read a file.
    if (!IsSafeResourceName(resource)) {
        out.push_back({resource, "", "asset name \"" + resource + "\" is refused: it would leave the content folder"});
        if (!problems) Log::Error(out.back().Text());
        return nullptr;
    }
    // A generated family (a clip per sound file, a mesh per size) makes the asset from the rest of its name.
    for (const auto& [prefix, generate] : Generators())
        if (resource.size() > prefix.size() && resource.compare(0, prefix.size(), prefix) == 0) {
            // The first prefix in the list that matches wins, so with "clip:" added before
            // "clip:loop:" the shorter one takes both families. The name must be longer than the
            // prefix; a bare prefix goes on to the file lookup.
            std::string error;
            auto made = generate(std::string_view(resource).substr(prefix.size()), error);
            if (!made) {
                out.push_back({resource, "", "asset \"" + resource + "\" cannot be made: " + error});
                if (!problems) Log::Error(out.back().Text());
                // A failed generator ends the search; a file of the same name is not tried.
                return nullptr;
            }
            rt->resources().Register(resource, made);
            return made;
        }
    auto text = rt->resources().ReadFile(resource + ".json", SceneFileLimits::kMaxBytes);
    if (!text) {
        out.push_back({resource, "", "asset \"" + resource + "\" not found (no such registered asset or file)"});
        if (!problems) Log::Error(out.back().Text());
        return nullptr;
    }
    // The caller's list may already hold problems from elsewhere, so only those added from here on
    // are logged.
    std::size_t before = out.size();
    auto asset = MakeFromFile(resource, *text, out);
    for (std::size_t i = before; i < out.size(); ++i) Log::Error(out[i].Text());
    if (asset) rt->resources().Register(resource, asset);  // every later reference shares this one
    return asset;
}

// Returns the problems found, not whether the build worked: a scene with a few bad fields is built
// and still gives a list.
std::vector<SceneFileProblem> SceneFile::BuildText(std::string_view text, std::string_view file, Transform* parent) {
    std::vector<SceneFileProblem> problems;
    auto doc = ParseFile(text, std::string(file), problems);
    // Logged before the loader runs, because the list holds just the parser's problems at this
    // point and the loader logs its own.
    for (auto& p : problems) Log::Error(p.Text());
    if (!doc) return problems;
    if (!doc->contains("objects")) {
        problems.push_back({std::string(file), "", "is not a scene (it has no \"objects\")"});
        Log::Error(problems.back().Text());
        return problems;
    }
    BuildScope scope;  // within a scene load this only nests; on its own it keeps Awake until every field is set
    Loader loader(std::string(file), problems);
    loader.BuildObjects((*doc)["objects"], parent);
    return problems;
}

std::vector<SceneFileProblem> SceneFile::Build(std::string_view resource, Transform* parent) {
    // Accepts the resource with or without its ".json" ending.
    std::string name = ResourceOf(resource) + ".json";
    Runtime* rt = Runtime::Current();
    // An empty list also comes back when there is no current runtime, in which case nothing was
    // built.
    if (!rt) return {};
    if (!IsSafeResourceName(name)) {
        std::vector<SceneFileProblem> problems{{name, "", "the name is refused: it would leave the content folder"}};
        Log::Error(problems.back().Text());
        return problems;
    }
    auto text = rt->resources().ReadFile(name, SceneFileLimits::kMaxBytes);
    if (!text) {
        std::vector<SceneFileProblem> problems{{name, "", "scene file not found in the content folder"}};
        Log::Error(problems.back().Text());
        return problems;
    }
    return BuildText(*text, name, parent);
}

int SceneFile::AddToBuild(std::string sceneName, std::string resource) {
    // The builder keeps its own copy of the resource name because it runs later, when the scene is
    // loaded; the file is read at that time, not on registration. The returned problems can be
    // ignored here as they have been logged.
    return SceneManager::AddToBuild(std::move(sceneName), [resource](Scene) { Build(resource); });
}

// Checks by really building the content and then destroying it, so component constructors and
// field setters run. Prefabs and assets it refers to are loaded and registered as in a normal
// build.
std::vector<SceneFileProblem> SceneFile::Check(std::string_view text, std::string_view file) {
    std::vector<SceneFileProblem> problems;
    auto doc = ParseFile(text, std::string(file), problems);
    if (!doc) return problems;
    BuildScope scope;
    // Under an inactive holder nothing wakes; the holder goes before the scope ends.
    SceneObject& holder = SceneObject::Create("SceneFileCheck");
    // Has to happen before the first object is built beneath it.
    holder.SetActive(false);
    Loader loader(std::string(file), problems);
    if (doc->contains("objects")) {
        loader.BuildObjects((*doc)["objects"], &holder.transform());
    } else if (doc->contains("prefab")) {
        SceneObject& root = SceneObject::Create("PrefabCheck", &holder.transform());
        loader.BuildPrefabInto((*doc)["prefab"], root);
    } else {
        std::string resource = ResourceOf(file);
        // The asset made here is dropped at once and not registered; just its problems matter.
        MakeFromFile(resource, text, problems);
        // MakeFromFile parsed again and may have repeated file-level notes: keep each once.
        std::vector<SceneFileProblem> unique;
        for (auto& p : problems)
            if (std::none_of(unique.begin(), unique.end(), [&](auto& u) { return u.Text() == p.Text(); }))
                unique.push_back(p);
        problems = std::move(unique);
    }
    // Destroyed immediately and not at some later point, because the objects must be gone while
    // the scope still holds Awake back.
    DestroyImmediate(holder);
    return problems;
}

}  // namespace engine
