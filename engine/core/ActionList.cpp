/*
 * Keeps calls in two forms, a function or an operation name with its argument, and runs them in
 * the order added. Invoke works on a copy, so entries added or cleared by a running call take
 * effect from the next Invoke.
 */
#include "engine/core/ActionList.h"

#include "engine/core/Dispatch.h"

namespace engine {

void ActionList::Add(Object& target, std::function<void()> call, std::string label) {
    entries_.push_back({Ref<Object>(target), true, std::move(call), {}, {}, std::move(label)});
}

void ActionList::Add(Object& target, std::string operation, MessageArg arg) {
    entries_.push_back({Ref<Object>(target), true, {}, std::move(operation), std::move(arg), {}});
}

void ActionList::Add(std::function<void()> call, std::string label) {
    entries_.push_back({Ref<Object>(), false, std::move(call), {}, {}, std::move(label)});
}

void ActionList::Invoke() const {
    auto snapshot = entries_;  // an entry may change the list
    for (auto& e : snapshot) {
        Object* target = e.target.Get();
        // hasTarget tells a destroyed target from an entry that never had one, which still runs.
        if (e.hasTarget && !target) continue;
        Guarded(target, e.operation.empty() ? "action" : e.operation, [&] {
            if (e.call) e.call();
            else Messages::Call(*target, e.operation, e.arg);
        });
    }
}

}  // namespace engine
