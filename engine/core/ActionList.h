#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Messages.h"
#include "engine/core/Ref.h"

namespace engine {

/// An editor-wired list of calls: (target, operation, stored argument), run in
/// order. An entry whose target has been destroyed is skipped. Entries come
/// from C++ content as lambdas or from data as Messages names.
class ActionList {
public:
    /// A call on a target; skipped once the target is gone.
    void Add(Object& target, std::function<void()> call, std::string label = {});
    /// A declared operation by name with a stored argument.
    void Add(Object& target, std::string operation, MessageArg arg = {});
    /// A call with no target (static operations).
    void Add(std::function<void()> call, std::string label = {});
    void Clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    /// Runs every entry in order; an exception in one is logged and the rest still run.
    void Invoke() const;

    struct Entry {
        Ref<Object> target;
        bool hasTarget = false;
        std::function<void()> call;
        std::string operation;
        MessageArg arg;
        std::string label;
    };
    /// The entries, for the scene writer: those with a call (C++ content) cannot be saved.
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
