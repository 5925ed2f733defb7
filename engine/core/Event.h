#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Dispatch.h"
#include "engine/core/Messages.h"
#include "engine/core/Ref.h"

namespace engine {

/// A handler wired as data (by a scene file or a builder that a file must be
/// able to hold): a declared operation of the target, called with the stored
/// argument, or with the event's own value when there is none.
struct EventWire {
    Ref<Object> target;
    std::string operation;
    MessageArg arg;
    bool hasArg = false;
};

/// A multicast callback. Adding a handler twice calls it twice; Remove takes
/// the last matching one; Invoke works on a snapshot, so changes made during
/// an invocation apply to the next one. A handler bound to an object is
/// skipped and dropped once that object is destroyed.
template <typename... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;
    /// Names one added handler, for removal of handlers without identity (lambdas).
    struct Token {
        std::uint64_t id = 0;
        explicit operator bool() const { return id != 0; }
    };

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// A free handler; remove it with its token.
    Token Add(Fn fn) { return Push(std::move(fn), nullptr, Key{}); }
    /// A handler that lives as long as owner does.
    Token Add(Object& owner, Fn fn) { return Push(std::move(fn), &owner, Key{}); }
    /// A member function of an object: bound to it, and removable by (object, function).
    template <typename T>
    Token Add(T* object, void (T::*method)(Args...)) {
        return Push([object, method](Args... a) { (object->*method)(a...); }, object, KeyOf(object, method));
    }
    /// A plain function, removable by itself.
    Token Add(void (*fn)(Args...)) { return Push(fn, nullptr, KeyOf(fn)); }
    /// A declared operation of target by name; it gets the event's own value (when it takes one).
    Token Add(Object& target, std::string operation) {
        return Wire({Ref<Object>(&target), std::move(operation), {}, false});
    }
    /// A declared operation of target by name with a stored argument.
    Token Add(Object& target, std::string operation, MessageArg arg) {
        return Wire({Ref<Object>(&target), std::move(operation), std::move(arg), true});
    }
    /// The same from a wire a file described.
    Token Wire(EventWire wire) {
        auto data = std::make_shared<const EventWire>(std::move(wire));
        Object* target = data->target.Get();
        if (!target) return {};
        Token token = Push(
            [data](Args... args) {
                Object* o = data->target.Get();
                if (!o) return;
                if constexpr (sizeof...(Args) == 1) {
                    if (!data->hasArg) {
                        Messages::Call(*o, data->operation, MessageArg(args...));
                        return;
                    }
                }
                Messages::Call(*o, data->operation, data->arg);
            },
            target, Key{});
        handlers_.back()->wire = std::move(data);
        return token;
    }
    /// Removes the handlers wired as data; those added by code stay.
    void ClearWires() {
        std::erase_if(handlers_, [](const std::shared_ptr<Handler>& h) { return h->wire != nullptr; });
    }
    /// The live handlers wired as data, in order, for the scene writer; codeHandlers counts the others.
    std::vector<EventWire> wires(std::size_t* codeHandlers = nullptr) const {
        DropDead();
        std::vector<EventWire> out;
        std::size_t code = 0;
        for (const auto& h : handlers_) {
            if (h->wire) out.push_back(*h->wire);
            else ++code;
        }
        if (codeHandlers) *codeHandlers = code;
        return out;
    }

    bool Remove(Token token) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
            if ((*it)->id == token.id) return Erase(it);
        return false;
    }
    template <typename T>
    bool Remove(T* object, void (T::*method)(Args...)) {
        return RemoveKey(KeyOf(object, method));
    }
    bool Remove(void (*fn)(Args...)) { return RemoveKey(KeyOf(fn)); }
    void Clear() { handlers_.clear(); }

    /// Live handlers (dead bound ones are dropped first).
    std::size_t size() const {
        DropDead();
        return handlers_.size();
    }
    bool empty() const { return size() == 0; }

    void Invoke(Args... args) {
        if (handlers_.empty()) return;
        auto snapshot = handlers_;
        bool sawDead = false;
        for (auto& h : snapshot) {
            if (h->bound && !h->owner) {
                sawDead = true;
                continue;
            }
            Object* context = h->owner.Get();
            Guarded(context, "event handler", [&] { h->fn(args...); });
        }
        if (sawDead) DropDead();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Key {
        const void* object = nullptr;
        std::array<unsigned char, 16> method{};
        bool set = false;
        bool operator==(const Key& o) const { return set && o.set && object == o.object && method == o.method; }
    };
    struct Handler {
        std::uint64_t id;
        Fn fn;
        Ref<Object> owner;
        bool bound;
        Key key;
        std::shared_ptr<const EventWire> wire;  ///< Set when wired as data.
    };

    template <typename T, typename M>
    static Key KeyOf(T* object, M method) {
        static_assert(sizeof(M) <= 16);
        Key k;
        k.object = static_cast<const void*>(object);
        std::memcpy(k.method.data(), &method, sizeof(M));
        k.set = true;
        return k;
    }
    static Key KeyOf(void (*fn)(Args...)) {
        Key k;
        std::memcpy(k.method.data(), &fn, sizeof(fn));
        k.set = true;
        return k;
    }
    Token Push(Fn fn, Object* owner, Key key) {
        auto h = std::make_shared<Handler>(
            Handler{NextId(), std::move(fn), Ref<Object>(owner), owner != nullptr, key, nullptr});
        handlers_.push_back(h);
        return Token{h->id};
    }
    bool RemoveKey(const Key& key) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
            if ((*it)->key == key) return Erase(it);
        return false;
    }
    template <typename It>
    bool Erase(It it) {
        handlers_.erase(std::next(it).base());
        return true;
    }
    void DropDead() const {
        std::erase_if(handlers_, [](const std::shared_ptr<Handler>& h) { return h->bound && !h->owner; });
    }
    static std::uint64_t NextId() {
        static std::uint64_t next = 1;
        return next++;
    }

    mutable std::vector<std::shared_ptr<Handler>> handlers_;
};

}  // namespace engine
