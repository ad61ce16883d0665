#pragma once

#include <lua.hpp>

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <typeindex>
#include <typeinfo>
#include <type_traits>
#include <utility>

#include "engine/core/Event.h"
#include "engine/script/BindingRegistry.h"
#include "engine/script/Call.h"
#include "engine/script/Convert.h"
#include "engine/script/Operation.h"
#include "engine/script/OutParam.h"

namespace eng::bind {

// ----- function signatures -----

template <class F>
struct CallOperatorTraits;
// Lambdas and other function objects: the call operator without the closure object.
template <class F>
struct FunctionTraits : CallOperatorTraits<decltype(&F::operator())> {};
template <class R, class... A>
struct FunctionTraits<R (*)(A...)> {
    using Result = R;
    using Params = std::tuple<A...>;
};
template <class R, class... A>
struct FunctionTraits<R(A...)> : FunctionTraits<R (*)(A...)> {};
// Member functions take the object first.
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...)> {
    using Result = R;
    using Params = std::tuple<C&, A...>;
};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) const> {
    using Result = R;
    using Params = std::tuple<const C&, A...>;
};
template <class R, class L, class... A>
struct CallOperatorTraits<R (L::*)(A...) const> {
    using Result = R;
    using Params = std::tuple<A...>;
};
template <class R, class L, class... A>
struct CallOperatorTraits<R (L::*)(A...)> {
    using Result = R;
    using Params = std::tuple<A...>;
};

namespace detail {

template <class F>
using TraitsOf = FunctionTraits<F>;

// The Lua argument of each parameter: out parameters take none, so the ones after them move up.
template <class... P>
constexpr std::array<int, sizeof...(P)> LuaIndices() {
    std::array<int, sizeof...(P)> indices{};
    [[maybe_unused]] int next = 1;
    [[maybe_unused]] std::size_t i = 0;
    ((indices[i++] = next, next += Param<P>::kLuaArgs), ...);
    return indices;
}

template <class... P>
constexpr int LuaArity(std::tuple<P...>*) {
    return (Param<P>::kLuaArgs + ... + 0);
}

template <class P>
int PushOut([[maybe_unused]] lua_State* state, [[maybe_unused]] const typename Param<P>::Stored& stored) {
    if constexpr (IsOut<std::remove_cvref_t<P>>::value) {
        return Param<P>::PushOut(state, stored);
    } else {
        return 0;
    }
}

template <class P, class Count>
void WriteBack([[maybe_unused]] lua_State* state, [[maybe_unused]] const typename Param<P>::Stored& stored,
               [[maybe_unused]] Count count) {
    if constexpr (Param<P>::kIsBuffer) Param<P>::WriteBack(state, stored, count);
}

// Reads the arguments and calls; -1 when an argument does not fit this parameter list. The results are
// the function's result, then the out parameters in order; buffers are written back before them.
template <class F, class R, class... P, std::size_t... I>
int Invoke([[maybe_unused]] lua_State* state, const F& function, std::tuple<P...>*, std::index_sequence<I...>) {
    static_assert((std::is_default_constructible_v<typename Param<P>::Stored> && ...),
                  "bound functions take default-constructible values (or references/pointers to objects)");
    constexpr bool kFillsBuffers = (Param<P>::kIsBuffer || ...);
    static_assert(!kFillsBuffers || std::is_integral_v<R>,
                  "a bound function that fills a buffer returns the count of entries it wrote");
    [[maybe_unused]] constexpr auto kIndex = LuaIndices<P...>();
    std::tuple<typename Param<P>::Stored...> args;
    if (!(Param<P>::TryGet(state, kIndex[I], std::get<I>(args)) && ...)) return -1;
    int results = 0;
    if constexpr (std::is_void_v<R>) {
        std::invoke(function, Param<P>::Pass(std::get<I>(args))...);
    } else {
        R result = std::invoke(function, Param<P>::Pass(std::get<I>(args))...);
        if constexpr (kFillsBuffers) (WriteBack<P>(state, std::get<I>(args), result), ...);
        PushResult<R>(state, std::forward<R>(result));
        results = 1;
    }
    ((results += PushOut<P>(state, std::get<I>(args))), ...);
    return results;
}

// An operation's C function with its first overload (F) inlined; see Overload::direct.
template <class F, class R, class Params>
int DirectCall(lua_State* state) {
    const auto& operation = *static_cast<const Operation*>(lua_touserdata(state, lua_upvalueindex(1)));
    const Overload& first = operation.overloads.front();
    if (lua_gettop(state) == first.arity) {
        std::optional<std::string> failure;
        try {
            const int results = Invoke<F, R>(state, *static_cast<const F*>(first.callable.get()),
                                             static_cast<Params*>(nullptr),
                                             std::make_index_sequence<std::tuple_size_v<Params>>{});
            if (results >= 0) return results;
        } catch (const std::exception& error) {
            // As in the general dispatch: native exceptions become script errors; Lua's own pass through.
            failure = error.what();
        }
        if (failure) RaiseNativeFailure(state, operation, failure->c_str());
    }
    return DispatchFrom(state, operation, 1);
}

// The Lua arguments' types (out parameters are results, not arguments).
template <class... P>
std::string Signature([[maybe_unused]] const BindingRegistry& registry, std::tuple<P...>*) {
    std::string text = "(";
    bool first = true;
    [[maybe_unused]] const auto add = [&](bool takesArgument, const std::string& name) {
        if (!takesArgument) return;
        text += (first ? "" : ", ") + name;
        first = false;
    };
    (add(Param<P>::kLuaArgs > 0, Param<P>::Name(registry)), ...);
    return text + ")";
}

}  // namespace detail

template <class... A>
struct EventHandle;

// Registers the script class of events with this argument list ("Event(integer, Vector3)"), once per
// registry. ClassBuilder::Event does so for its events; call it for a type the scripts meet on its own.
template <class... A>
void BindEventTypeOf(BindingRegistry& registry);

// An overload made from any C++ callable: a function pointer, a member function pointer (the object
// comes first), or a lambda.
template <class F>
Overload MakeOverload(const BindingRegistry& registry, F function) {
    using Traits = detail::TraitsOf<F>;
    using Params = typename Traits::Params;
    using Result = typename Traits::Result;
    constexpr std::size_t kCount = std::tuple_size_v<Params>;
    Overload overload;
    overload.arity = detail::LuaArity(static_cast<Params*>(nullptr));
    overload.callable = std::make_shared<F>(std::move(function));
    overload.invoke = [](lua_State* state, const void* callable) {
        return detail::Invoke<F, Result>(state, *static_cast<const F*>(callable), static_cast<Params*>(nullptr),
                                         std::make_index_sequence<kCount>{});
    };
    overload.direct = &detail::DirectCall<F, Result, Params>;
    overload.signature = detail::Signature(registry, static_cast<Params*>(nullptr));
    return overload;
}

// A raw Lua function that reads the stack itself (any number of arguments).
Overload MakeRawOverload(lua_CFunction function, std::string signature);

// Registers a C++ type for scripts under a class name: a global table of that name carries the
// constructors (called as `Name(...)` or `Name.New(...)`), static functions and values; objects carry
// operations, readable and writable members and events. Registering an operation name again adds an
// overload. Typical use:
//   ClassBuilder<Door>(registry, "Door").Base<eng::Component>()
//       .Method("Open", &Door::Open).Property("isOpen", &Door::IsOpen).Event("onOpened", &Door::onOpened);
template <class T>
class ClassBuilder {
public:
    ClassBuilder(BindingRegistry& registry, std::string name) : registry_(registry), state_(registry.State()) {
        info_ = &registry.AddClass(std::move(name), typeid(T));
        if constexpr (std::is_base_of_v<eng::Object, T>) {
            info_->fromObject = [](eng::Object* object) -> void* { return dynamic_cast<T*>(object); };
            info_->toObject = [](void* pointer) -> eng::Object* { return static_cast<T*>(pointer); };
        } else if constexpr (std::is_copy_constructible_v<T>) {
            info_->size = sizeof(T);
            info_->destroy = [](void* pointer) { static_cast<T*>(pointer)->~T(); };
            if constexpr (std::is_default_constructible_v<T>) {
                info_->pushDefault = [](lua_State* state) { Push(state, T{}); };
            }
        }
        if constexpr (std::is_polymorphic_v<T> && !std::is_base_of_v<eng::Object, T>) {
            info_->dynamicType = [](void* pointer) -> std::type_index { return typeid(*static_cast<T*>(pointer)); };
            info_->toMostDerived = [](void* pointer) { return dynamic_cast<void*>(static_cast<T*>(pointer)); };
        }
        CreateClassTable();
    }

    // The base class (bound before) whose members objects of T also have.
    template <class B>
    ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>, "ClassBuilder::Base: B must be a base class of T");
        info_->base = &ClassOf(state_, typeid(B));
        info_->toBase = [](void* pointer) -> void* { return static_cast<B*>(static_cast<T*>(pointer)); };
        registry_.ForgetMemberCaches();
        return *this;
    }

    // A constructor taking Args (T's own constructor), or any callable that returns a T.
    template <class... Args>
    ClassBuilder& Constructor() {
        return StaticFunction("New", [](Args... args) { return T(std::forward<Args>(args)...); });
    }
    template <class F>
    ClassBuilder& Constructor(F factory) {
        return StaticFunction("New", std::move(factory));
    }

    // An operation on objects: a member function pointer, or a callable taking the object first.
    template <class F>
    ClassBuilder& Method(const std::string& name, F function) {
        AddOverload(info_->membersRef, name, MakeOverload(registry_, std::move(function)));
        return *this;
    }
    ClassBuilder& RawMethod(const std::string& name, lua_CFunction function, std::string signature) {
        AddOverload(info_->membersRef, name, MakeRawOverload(function, std::move(signature)));
        return *this;
    }
    // A metamethod ("__add", "__mul", "__unm", "__len", "__call"...): overloads allowed as for operations.
    template <class F>
    ClassBuilder& Operator(const std::string& name, F function) {
        AddOverload(info_->metatableRef, name, MakeOverload(registry_, std::move(function)));
        return *this;
    }

    // A readable member from a getter (member function or callable taking the object), writable when a
    // setter (member function or callable taking the object and the value) is given.
    template <class G>
    ClassBuilder& Property(const std::string& name, G getter) {
        AddOverload(info_->gettersRef, name, MakeOverload(registry_, std::move(getter)));
        return *this;
    }
    template <class G, class S>
    ClassBuilder& Property(const std::string& name, G getter, S setter) {
        Property(name, std::move(getter));
        AddOverload(info_->settersRef, name, MakeOverload(registry_, std::move(setter)));
        return *this;
    }
    // A data member, readable and writable.
    template <class V>
    ClassBuilder& Field(const std::string& name, V T::*member) {
        return Property(
            name, [member](const T& object) -> const V& { return object.*member; },
            [member](T& object, const V& value) { object.*member = value; });
    }
    // An event member: scripts reach it as object.name:AddListener(f) / RemoveListener(f) / Invoke(...).
    // On engine objects the script's handle stops working when the object is destroyed; on other classes
    // the object must outlive the handles scripts keep.
    template <class... A>
    ClassBuilder& Event(const std::string& name, eng::Event<A...> T::*member) {
        BindEventType<A...>();
        return Property(name, [member](T& object) {
            const eng::Object* owner = nullptr;
            if constexpr (std::is_base_of_v<eng::Object, T>) owner = &object;
            return EventHandle<A...>{&(object.*member), owner};
        });
    }

    // An event member that scripts may also replace: `obj.name = other.name` takes over the other event's
    // listeners in place of its own, `obj.name = nil` removes them all.
    template <class... A>
    ClassBuilder& ReplaceableEvent(const std::string& name, eng::Event<A...> T::*member) {
        Event(name, member);
        AddOverload(info_->settersRef, name,
                    MakeOverload(registry_, [member](T& object, const eng::Event<A...>* replacement) {
                        eng::Event<A...>& event = object.*member;
                        if (replacement) {
                            event.ReplaceListeners(*replacement);
                        } else {
                            event.RemoveAllListeners();
                        }
                    }));
        return *this;
    }

    // Reached through the class table.
    template <class F>
    ClassBuilder& StaticFunction(const std::string& name, F function) {
        lua_rawgeti(state_, LUA_REGISTRYINDEX, info_->classTableRef);
        AddOverloadTo(name, MakeOverload(registry_, std::move(function)));
        lua_pop(state_, 1);
        return *this;
    }
    ClassBuilder& RawStaticFunction(const std::string& name, lua_CFunction function, std::string signature) {
        lua_rawgeti(state_, LUA_REGISTRYINDEX, info_->classTableRef);
        AddOverloadTo(name, MakeRawOverload(function, std::move(signature)));
        lua_pop(state_, 1);
        return *this;
    }
    template <class G>
    ClassBuilder& StaticProperty(const std::string& name, G getter) {
        AddStatic("__getters", name, MakeOverload(registry_, std::move(getter)));
        return *this;
    }
    template <class G, class S>
    ClassBuilder& StaticProperty(const std::string& name, G getter, S setter) {
        StaticProperty(name, std::move(getter));
        AddStatic("__setters", name, MakeOverload(registry_, std::move(setter)));
        return *this;
    }
    // A static event that lives for the whole run: scripts reach it as Name.name:AddListener(f) and so on.
    template <class... A>
    ClassBuilder& StaticEvent(const std::string& name, eng::Event<A...>& event) {
        BindEventType<A...>();
        return StaticProperty(name, [&event] { return EventHandle<A...>{&event, nullptr}; });
    }
    template <class V>
    ClassBuilder& Constant(const std::string& name, const V& value) {
        lua_rawgeti(state_, LUA_REGISTRYINDEX, info_->classTableRef);
        lua_pushstring(state_, name.c_str());
        Push(state_, value);
        lua_rawset(state_, -3);
        lua_pop(state_, 1);
        return *this;
    }

private:
    template <class... A>
    void BindEventType() { BindEventTypeOf<A...>(registry_); }

    // The table is on top of the stack.
    Operation* FindOperationIn(const std::string& name) {
        lua_pushstring(state_, name.c_str());
        lua_rawget(state_, -2);
        Operation* operation = nullptr;
        if (lua_tocfunction(state_, -1) && lua_getupvalue(state_, -1, 1)) {
            operation = static_cast<Operation*>(lua_touserdata(state_, -1));
            lua_pop(state_, 1);
        }
        lua_pop(state_, 1);
        return operation;
    }
    // Adds the overload to the operation stored under name in the table behind ref.
    void AddOverload(int tableRef, const std::string& name, Overload overload) {
        lua_rawgeti(state_, LUA_REGISTRYINDEX, tableRef);
        AddOverloadTo(name, std::move(overload));
        lua_pop(state_, 1);
    }
    // The same for the table on top of the stack: the first overload creates the operation and its closure.
    void AddOverloadTo(const std::string& name, Overload overload) {
        if (Operation* operation = FindOperationIn(name)) {
            operation->overloads.push_back(std::move(overload));
            return;
        }
        Operation& operation = registry_.AddOperation(info_->name, name);
        operation.overloads.push_back(std::move(overload));
        lua_pushstring(state_, name.c_str());
        PushOperation(state_, operation);
        lua_rawset(state_, -3);
        registry_.ForgetMemberCaches();
    }
    void AddStatic(const char* table, const std::string& name, Overload overload) {
        lua_rawgeti(state_, LUA_REGISTRYINDEX, info_->classTableRef);
        lua_getmetatable(state_, -1);
        lua_getfield(state_, -1, table);
        AddOverloadTo(name, std::move(overload));
        lua_pop(state_, 3);
    }
    void CreateClassTable();

    BindingRegistry& registry_;
    lua_State* state_;
    ClassInfo* info_;
};

// Creates the global class table with its metatable (static members, call = constructor).
void CreateClassTable(lua_State* state, ClassInfo& info);

template <class T>
void ClassBuilder<T>::CreateClassTable() {
    bind::CreateClassTable(state_, *info_);
}

// What an event member crosses as: the event and the engine object it belongs to (if any), so that the
// script's handle stops working when the object is destroyed.
template <class... A>
struct EventHandle {
    eng::Event<A...>* event;
    const eng::Object* owner;
};

template <class... A>
struct Convert<EventHandle<A...>> {
    static void Push(lua_State* state, const EventHandle<A...>& handle) {
        const ClassInfo& info = ClassOf(state, typeid(eng::Event<A...>));
        if (handle.owner) {
            BindingRegistry::Of(state).PushPart(state, info, handle.event, *handle.owner);
        } else {
            BindingRegistry::Of(state).PushObject(state, info, handle.event);
        }
    }
};

// Listeners added from scripts, with what RemoveListener(function) needs to find them again.
template <class... A>
void AddScriptListener(eng::Event<A...>& event, const ScriptRef& function) {
    // Tied to the environment: a native event outlives it, the listener must not.
    const eng::ListenerId id =
        event.AddListener([function](A... args) { CallFunction<void>(function, args...); }, function.Lifetime());
    auto& records = BindingRegistry::Of(function.State()).ListenersOf(&event);
    std::erase_if(records, [](const BindingRegistry::ListenerRecord& record) { return record.function.expired(); });
    records.push_back({function.Weak(), id});
}

// Removes the listener added last with this very function; false when there is none.
template <class... A>
bool RemoveScriptListener(eng::Event<A...>& event, const ScriptRef& function) {
    auto& records = BindingRegistry::Of(function.State()).ListenersOf(&event);
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (!ScriptRef::FromWeak(record->function).SameValue(function)) continue;
        event.RemoveListener(record->id);
        records.erase(std::next(record).base());
        return true;
    }
    return false;
}

template <class... A>
void BindEventTypeOf(BindingRegistry& registry) {
    using E = eng::Event<A...>;
    if (registry.Find(typeid(E))) return;
    ClassBuilder<E>(registry, "Event" + detail::Signature(registry, static_cast<std::tuple<A...>*>(nullptr)))
        .Method("AddListener", [](E& event, FunctionRef function) { AddScriptListener(event, function); })
        .Method("RemoveListener", [](E& event, FunctionRef function) { return RemoveScriptListener(event, function); })
        .Method("RemoveAllListeners", [](E& event) { event.RemoveAllListeners(); })
        .Method("Invoke", [](E& event, A... args) { event.Invoke(args...); })
        .Property("listenerCount", [](const E& event) { return event.ListenerCount(); });
}

}  // namespace eng::bind
