
/*
 * Holds the process-wide table of declared types and answers lookups by name, by C++ type or by a
 * live object. Lookups by object go through ViewsOf, which tests the declared types once per
 * concrete type, caches the matches and casts afresh for each object. The number codecs also
 * report range errors from here.
 */
#include "engine/core/Fields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>

namespace engine {

namespace {
// A deque keeps every declaration at a fixed address once added.
struct Table {
    std::deque<TypeFields> types;
    std::map<std::string, const TypeFields*, std::less<>> byName;
    std::unordered_map<std::type_index, const TypeFields*> byType;
    std::unordered_map<std::type_index, std::vector<const TypeFields*>> ancestry;  // by concrete type
};
// Built on first use, because ENGINE_FIELDS blocks register from static initializers, whose order
// across source files is not fixed.
Table& Registry() {
    static Table table;
    return table;
}

template <typename Self>
std::vector<FieldRegistry::View> ViewsOf(Self& self, std::type_index concrete,
                                         void* (*view)(const TypeFields&, Self&)) {
    Table& t = Registry();
    auto it = t.ancestry.find(concrete);
    if (it == t.ancestry.end()) {
        // Bases first, the type itself last, so a derived type's fields apply over its bases'.
        std::vector<const TypeFields*> chain;
        // Stays null when the concrete type has no declaration of its own; the chain then holds
        // just its declared bases.
        const TypeFields* own = nullptr;
        for (const TypeFields& type : t.types) {
            if (!view(type, self)) continue;
            if (type.type == concrete) own = &type;
            else chain.push_back(&type);
        }
        // Bases sort by name, so the result does not depend on registration order.
        std::sort(chain.begin(), chain.end(), [](auto* a, auto* b) { return a->name < b->name; });
        if (own) chain.push_back(own);
        it = t.ancestry.emplace(concrete, std::move(chain)).first;
    }
    std::vector<FieldRegistry::View> out;
    out.reserve(it->second.size());
    // The chain is shared by all objects of the type, but each view is a cast of this particular
    // object.
    for (const TypeFields* type : it->second) out.push_back({type, view(*type, self)});
    return out;
}
}  // namespace

const FieldInfo* TypeFields::Find(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

void FieldRegistry::Add(TypeFields type) {
    Table& t = Registry();
    t.types.push_back(std::move(type));
    const TypeFields& added = t.types.back();
    t.byName[added.name] = &added;
    t.byType[added.type] = &added;
    // The new type may be a base of one already cached, so the chains must be rebuilt.
    t.ancestry.clear();
}

const TypeFields* FieldRegistry::Find(std::string_view typeName) {
    Table& t = Registry();
    auto it = t.byName.find(typeName);
    return it == t.byName.end() ? nullptr : it->second;
}

const TypeFields* FieldRegistry::Find(std::type_index type) {
    Table& t = Registry();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

std::vector<FieldRegistry::View> FieldRegistry::Of(Component& component) {
    // typeid yields the dynamic type here, not Component. Asset and value declarations have no
    // fromObject and are skipped.
    return ViewsOf<Object>(component, typeid(component), [](const TypeFields& type, Object& o) -> void* {
        return type.fromObject ? type.fromObject(o) : nullptr;
    });
}

std::vector<FieldRegistry::View> FieldRegistry::Of(SharedAsset& asset) {
    return ViewsOf<SharedAsset>(asset, typeid(asset), [](const TypeFields& type, SharedAsset& a) -> void* {
        return type.fromAsset ? type.fromAsset(a) : nullptr;
    });
}

std::vector<const TypeFields*> FieldRegistry::All() {
    std::vector<const TypeFields*> out;
    for (const TypeFields& type : Registry().types) out.push_back(&type);
    return out;
}

bool FieldInRange(FieldReader& r, double value) {
    const FieldInfo& f = r.field();
    // Both bounds are inclusive, and NaN fails the comparisons, so it is refused.
    if (value >= f.min && value <= f.max) return true;
    auto bound = [](double b) {
        if (std::isinf(b)) return std::string(b < 0 ? "-inf" : "inf");
        char text[32];
        std::snprintf(text, sizeof text, "%g", b);
        return std::string(text);
    };
    char shown[32];
    std::snprintf(shown, sizeof shown, "%g", value);
    // With Min(0) and unit m/s, -2 reports "-2 is out of range [0, inf] (m/s)".
    r.Error(std::string(shown) + " is out of range [" + bound(f.min) + ", " + bound(f.max) + "]" +
            (f.unit.empty() ? "" : " (" + f.unit + ")"));
    return false;
}

// Lives here because the header sees Json just as a forward declaration.
bool JsonIsNull(const Json& j) { return j.is_null(); }

}  // namespace engine
