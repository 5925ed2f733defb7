#pragma once
// Operations callable by name. A component type declares the operations it
// offers; animation events, action lists built from data, delayed invocations
// and the host's answers reach components only through these declarations.
//
//   ENGINE_MESSAGES(DoorBehavior) {
//       m.Op("Open", &DoorBehavior::Open).Op("DelayOpen", &DoorBehavior::DelayOpen);
//   }

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class SceneObject;

/// The one argument a message may carry.
using MessageArg = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

enum class MessageArgKind { None, Bool, Int, Float, String, Object };

/// Who may reach an operation: every caller, or also the host activity.
enum class MessageAccess { Engine, Host };

std::string_view MessageArgKindName(MessageArgKind kind);

class Messages {
public:
    struct Operation {
        std::string typeName;
        MessageArgKind arg = MessageArgKind::None;
        bool hostCallback = false;
        std::function<Component*(Object&)> cast;  // the declaring type, or nullptr
        std::function<void(Component&, const MessageArg&)> call;
    };

    /// Calls a declared operation on a component. Logs an error and returns
    /// false when the component's type declares no such operation, or the
    /// argument does not fit. With MessageAccess::Host only host callbacks count.
    static bool Call(Object& target, std::string_view name, const MessageArg& arg = {},
                     MessageAccess access = MessageAccess::Engine);
    /// Calls the operation on every component of the object that declares it;
    /// returns how many did. Logs an error when none does.
    static int Send(SceneObject& target, std::string_view name, const MessageArg& arg = {},
                    MessageAccess access = MessageAccess::Engine);
    /// Whether the object's type declares the operation.
    static bool Has(const Object& target, std::string_view name, MessageAccess access = MessageAccess::Engine);
    static const Operation* Find(const Object& target, std::string_view name, MessageAccess access);

    static void Add(std::string name, Operation op);
};

/// Declares the operations of one component type.
template <typename T>
class MessageDeclarer {
public:
    /// An operation any engine caller may reach by name.
    template <typename R, typename C, typename... A>
    MessageDeclarer& Op(std::string name, R (C::*method)(A...)) {
        Declare(std::move(name), method, false);
        return *this;
    }
    /// An operation the host activity may also reach.
    template <typename R, typename C, typename... A>
    MessageDeclarer& HostOp(std::string name, R (C::*method)(A...)) {
        Declare(std::move(name), method, true);
        return *this;
    }

private:
    template <typename A>
    static constexpr MessageArgKind KindOf() {
        using D = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<D, bool>) return MessageArgKind::Bool;
        else if constexpr (std::is_same_v<D, int>) return MessageArgKind::Int;
        else if constexpr (std::is_same_v<D, float>) return MessageArgKind::Float;
        else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
            return MessageArgKind::String;
        else if constexpr (std::is_pointer_v<D>) return MessageArgKind::Object;
        else static_assert(sizeof(A) == 0, "message arguments are bool, int, float, string or an object pointer");
    }
    template <typename A>
    static auto Extract(const MessageArg& arg) {
        using D = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<D, float>) {
            if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
            return std::get<float>(arg);
        } else if constexpr (std::is_same_v<D, std::string_view>) {
            return std::string_view(std::get<std::string>(arg));
        } else if constexpr (std::is_pointer_v<D>) {
            return dynamic_cast<D>(std::get<Ref<Object>>(arg).Get());
        } else {
            return std::get<D>(arg);
        }
    }
    template <typename R, typename C, typename... A>
    void Declare(std::string name, R (C::*method)(A...), bool host) {
        static_assert(sizeof...(A) <= 1, "a message takes no argument or one");
        Messages::Operation op;
        op.typeName = std::string(T::kTypeName);
        op.hostCallback = host;
        op.cast = [](Object& o) -> Component* { return dynamic_cast<T*>(&o); };
        if constexpr (sizeof...(A) == 0) {
            op.arg = MessageArgKind::None;
            op.call = [method](Component& c, const MessageArg&) { (static_cast<T&>(c).*method)(); };
        } else {
            using A0 = std::tuple_element_t<0, std::tuple<A...>>;
            op.arg = KindOf<A0>();
            op.call = [method](Component& c, const MessageArg& arg) { (static_cast<T&>(c).*method)(Extract<A0>(arg)); };
        }
        Messages::Add(std::move(name), std::move(op));
    }
};

template <typename T>
bool RegisterMessages(void (*declare)(MessageDeclarer<T>&)) {
    MessageDeclarer<T> declarer;
    declare(declarer);
    return true;
}

#define ENGINE_MESSAGES_CAT2(a, b) a##b
#define ENGINE_MESSAGES_CAT(a, b) ENGINE_MESSAGES_CAT2(a, b)
/// Opens the declaration block of a type's named operations (in its .cpp).
#define ENGINE_MESSAGES(Type)                                                                         \
    static void ENGINE_MESSAGES_CAT(DeclareMessages_, __LINE__)(::engine::MessageDeclarer<Type> & m); \
    [[maybe_unused]] static const bool ENGINE_MESSAGES_CAT(kMessagesRegistered_, __LINE__) =          \
        ::engine::RegisterMessages<Type>(&ENGINE_MESSAGES_CAT(DeclareMessages_, __LINE__));           \
    static void ENGINE_MESSAGES_CAT(DeclareMessages_, __LINE__)([[maybe_unused]] ::engine::MessageDeclarer<Type> & m)

}  // namespace engine
