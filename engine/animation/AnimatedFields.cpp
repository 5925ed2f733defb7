/*
 * Keeps one program-wide table of declared fields and looks them up by name, then by whether the
 * component casts to the declaring type. Add fills it, and FindOn runs Find over an object's
 * components in order.
 */
#include "engine/animation/AnimatedFields.h"

#include <deque>
#include <map>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// A deque keeps declared fields at fixed addresses, so animators may hold on to them.
struct Table {
    std::deque<AnimatedFields::Field> fields;
    std::map<std::string, std::vector<const AnimatedFields::Field*>, std::less<>> byName;
};
// Built on first use, because declarations run during static initialisation, whose order across
// source files is not fixed.
Table& Registry() {
    static Table table;
    return table;
}
}  // namespace

void AnimatedFields::Add(Field field) {
    Table& t = Registry();
    t.fields.push_back(std::move(field));
    const Field& f = t.fields.back();
    t.byName[f.name].push_back(&f);
}

const AnimatedFields::Field* AnimatedFields::Find(const Component& component, std::string_view field) {
    Table& t = Registry();
    auto it = t.byName.find(field);
    if (it == t.byName.end()) return nullptr;
    // Unrelated types may declare the same name; the earliest declaration whose cast succeeds
    // wins.
    for (const Field* f : it->second)
        if (f->cast(const_cast<Component&>(component))) return f;
    return nullptr;
}

Component* AnimatedFields::FindOn(const SceneObject& object, std::string_view typeName, std::string_view field,
                                  const Field** out) {
    for (auto& c : object.components()) {
        const Field* f = Find(*c, field);
        if (!f) continue;
        if (!typeName.empty() && c->TypeName() != typeName && f->typeName != typeName) continue;
        if (out) *out = f;
        return c.get();
    }
    return nullptr;
}

}  // namespace engine
