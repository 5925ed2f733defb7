/*
 * Keeps a process-wide table from operation name to the component types that declare it, and calls
 * operations through it. ENGINE_MESSAGES blocks fill the table through Add. Call finds the entry
 * whose type matches the target, checks the argument kind and then invokes it; Send does this for
 * each matching component of a scene object.
 */
#include "engine/core/Messages.h"

#include <map>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// A function-local static, because the declaration blocks register during static initialization
// and the table must exist by the first Add. The transparent std::less<> lets Find look up a
// string_view without building a string.
std::map<std::string, std::vector<Messages::Operation>, std::less<>>& Table() {
    static std::map<std::string, std::vector<Messages::Operation>, std::less<>> table;
    return table;
}

// The case numbers follow the order of alternatives in MessageArg, so reordering the variant means
// changing them too.
MessageArgKind KindOf(const MessageArg& arg) {
    switch (arg.index()) {
        case 0: return MessageArgKind::None;
        case 1: return MessageArgKind::Bool;
        case 2: return MessageArgKind::Int;
        case 3: return MessageArgKind::Float;
        case 4: return MessageArgKind::String;
        default: return MessageArgKind::Object;
    }
}

// An int is accepted where a float is wanted, so 3 arrives as 3.0f; a float for an int operation
// is refused.
bool Fits(MessageArgKind want, MessageArgKind have) {
    return want == have || (want == MessageArgKind::Float && have == MessageArgKind::Int);
}
}  // namespace

std::string_view MessageArgKindName(MessageArgKind kind) {
    switch (kind) {
        case MessageArgKind::None: return "no";
        case MessageArgKind::Bool: return "a bool";
        case MessageArgKind::Int: return "an int";
        case MessageArgKind::Float: return "a float";
        case MessageArgKind::String: return "a string";
        case MessageArgKind::Object: return "an object";
    }
    return "no";
}

void Messages::Add(std::string name, Operation op) { Table()[std::move(name)].push_back(std::move(op)); }

const Messages::Operation* Messages::Find(const Object& target, std::string_view name, MessageAccess access) {
    auto it = Table().find(name);
    if (it == Table().end()) return nullptr;
    // Several types can share a name. The cast also accepts derived types, and the first match in
    // registration order wins.
    for (const Operation& op : it->second) {
        if (access == MessageAccess::Host && !op.hostCallback) continue;
        if (op.cast(const_cast<Object&>(target))) return &op;
    }
    return nullptr;
}

bool Messages::Has(const Object& target, std::string_view name, MessageAccess access) {
    return Find(target, name, access) != nullptr;
}

bool Messages::Call(Object& target, std::string_view name, const MessageArg& arg, MessageAccess access) {
    const Operation* op = Find(target, name, access);
    if (!op) {
        Log::Error(std::string(target.TypeName()) + " on '" + target.name() + "' has no " +
                   (access == MessageAccess::Host ? "host callback" : "operation") + " named '" + std::string(name) +
                   "'");
        return false;
    }
    // Must come before the call: extracting the argument uses std::get, which throws when the
    // variant holds another kind.
    if (!Fits(op->arg, KindOf(arg))) {
        Log::Error("Operation '" + std::string(name) + "' of " + op->typeName + " takes " +
                   std::string(MessageArgKindName(op->arg)) + " argument, given " +
                   std::string(MessageArgKindName(KindOf(arg))));
        return false;
    }
    Component* c = op->cast(target);
    op->call(*c, arg);
    return true;
}

int Messages::Send(SceneObject& target, std::string_view name, const MessageArg& arg, MessageAccess access) {
    // Receivers are collected as Refs first, since an operation may change the component list or
    // destroy a later receiver.
    std::vector<Ref<Component>> receivers;
    for (auto& c : target.components())
        if (Find(*c, name, access)) receivers.emplace_back(*c);
    int called = 0;
    for (auto& ref : receivers)
        if (Component* c = ref.Get(); c && Call(*c, name, arg, access)) ++called;
    // Tests for receivers, not successful calls, because Call has already logged a refused
    // argument.
    if (receivers.empty())
        Log::Error("'" + target.name() + "' has no component with " +
                   (access == MessageAccess::Host ? "a host callback" : "an operation") + " named '" +
                   std::string(name) + "'");
    return called;
}

}  // namespace engine
