#pragma once
// A callable with identity: the target object's id plus a name (plus any bound arguments).
// Two callables with the same identity are equal, which is how signals find a connection
// to disconnect. A callable whose target is gone does nothing when called.
//
//   Callable(this, "_on_pressed", [this] { ... })                 // typed parameters,
//   Callable(this, "_on_hit", [this](int64_t dmg, bool crit) {})   // converted from Variants
//   Callable(this, "_on_any", [this](CallArgs args) { ... })       // raw arguments
//   Callable::method(this, "_on_x", &Self::_on_x)
//   Callable(nullptr, "free", fn)                                  // no target: always valid
//
// Missing arguments arrive as NIL (converted to the parameter's default value);
// extra arguments are ignored.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"

namespace engine {

using CallArgs = std::span<const Variant>;

namespace callable_detail {

template <class T>
struct FromVariant {
    // A value, never a reference into a temporary: a parameter taken by const reference
    // binds to it for the whole call. A Variant is handed on as it is.
    using Result = std::conditional_t<std::is_same_v<std::remove_cvref_t<T>, Variant>, const Variant&,
                                      std::remove_cvref_t<T>>;
    static Result get(const Variant& v) {
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, Variant>) {
            return v;
        } else if constexpr (std::is_same_v<U, bool>) {
            return v.as_bool();
        } else if constexpr (std::is_integral_v<U>) {
            return static_cast<U>(v.as_int());
        } else if constexpr (std::is_floating_point_v<U>) {
            return static_cast<U>(v.as_float());
        } else if constexpr (std::is_same_v<U, std::string>) {
            return v.is_string() ? v.as_string() : (v.is_nil() ? std::string() : v.to_text());
        } else if constexpr (std::is_same_v<U, Array>) {
            return v.as_array();
        } else if constexpr (std::is_same_v<U, Dictionary>) {
            return v.as_dict();
        } else if constexpr (std::is_same_v<U, ObjectId>) {
            return v.as_object();
        } else if constexpr (std::is_pointer_v<U> && std::is_base_of_v<Object, std::remove_pointer_t<U>>) {
            return object_cast<std::remove_pointer_t<U>>(v);
        } else {
            static_assert(sizeof(U) == 0, "unsupported callable parameter type");
        }
    }
};

// Object pointers become OBJECT handles (never BOOL); any other pointer is refused.
template <class R>
Variant to_variant(R&& r) {
    using U = std::remove_cvref_t<R>;
    if constexpr (std::is_pointer_v<U> && std::is_base_of_v<Object, std::remove_pointer_t<U>>) {
        return r ? Variant(r->id()) : Variant();
    } else if constexpr (std::is_pointer_v<U> && !std::is_same_v<U, const char*> && !std::is_same_v<U, char*>) {
        static_assert(sizeof(U) == 0, "pass objects as Object pointers or ObjectId");
        return Variant();
    } else {
        return Variant(std::forward<R>(r));
    }
}

inline const Variant& arg_at(CallArgs args, size_t i) { return i < args.size() ? args[i] : nil_variant(); }

template <class F, class R, class... P, size_t... I>
Variant invoke_typed(F& f, CallArgs args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        f(FromVariant<P>::get(arg_at(args, I))...);
        return Variant();
    } else {
        return to_variant(f(FromVariant<P>::get(arg_at(args, I))...));
    }
}

template <class T>
struct Signature : Signature<decltype(&T::operator())> {};
template <class C, class R, class... P>
struct Signature<R (C::*)(P...) const> {
    using Ret = R;
    using Params = std::tuple<P...>;
};
template <class C, class R, class... P>
struct Signature<R (C::*)(P...)> {
    using Ret = R;
    using Params = std::tuple<P...>;
};
template <class R, class... P>
struct Signature<R (*)(P...)> {
    using Ret = R;
    using Params = std::tuple<P...>;
};

template <class F, class R, class Tuple>
struct Adapter;
template <class F, class R, class... P>
struct Adapter<F, R, std::tuple<P...>> {
    static std::function<Variant(CallArgs)> make(F f) {
        return [f = std::move(f)](CallArgs args) mutable -> Variant {
            return invoke_typed<F, R, P...>(f, args, std::index_sequence_for<P...>{});
        };
    }
};

template <class F>
std::function<Variant(CallArgs)> adapt(F f) {
    if constexpr (std::is_invocable_v<F&, CallArgs>) {
        using R = std::invoke_result_t<F&, CallArgs>;
        if constexpr (std::is_void_v<R>) {
            return [f = std::move(f)](CallArgs a) mutable -> Variant {
                f(a);
                return Variant();
            };
        } else {
            return [f = std::move(f)](CallArgs a) mutable -> Variant { return to_variant(f(a)); };
        }
    } else {
        using S = Signature<std::decay_t<F>>;
        return Adapter<F, typename S::Ret, typename S::Params>::make(std::move(f));
    }
}

}  // namespace callable_detail

class Callable {
public:
    using Fn = std::function<Variant(CallArgs)>;

    Callable() = default;
    // target may be nullptr: such a callable has no owner and is always valid.
    template <class F>
    Callable(const Object* target, std::string_view name, F f)
        : target_(target ? target->id() : ObjectId{}), name_(name),
          fn_(std::make_shared<Fn>(callable_detail::adapt(std::move(f)))) {}

    // A member function of T, with typed parameters.
    template <class T, class R, class... P>
    static Callable method(T* obj, std::string_view name, R (T::*m)(P...)) {
        return Callable(obj, name, [obj, m](P... p) -> R { return (obj->*m)(std::forward<P>(p)...); });
    }

    // A copy that appends these arguments after the caller's; bound arguments are part of
    // the identity.
    Callable bind(std::initializer_list<Variant> extra) const;
    Callable bind_array(const std::vector<Variant>& extra) const;

    ObjectId target_id() const { return target_; }
    Object* target() const { return Object::from_id(target_); }
    const std::string& name() const { return name_; }
    const std::vector<Variant>& bound_args() const;

    bool is_null() const { return !fn_; }
    // Has a function and its target (if any) still exists.
    bool is_valid() const { return fn_ && (!target_.valid() || Object::from_id(target_) != nullptr); }

    // Calls with these arguments (bound ones appended). Invalid: NIL, nothing happens.
    Variant call(CallArgs args = {}) const;
    // As call, but answers whether the call happened (false: null or target gone).
    bool try_call(CallArgs args) const;
    template <class... A>
    Variant operator()(const A&... a) const {
        if constexpr (sizeof...(A) == 0) {
            return call({});
        } else {
            const Variant vs[] = {callable_detail::to_variant(a)...};
            return call(CallArgs(vs, sizeof...(A)));
        }
    }

    // Queues the call for the end of the frame (the deferred calls).
    void call_deferred(CallArgs args = {}) const;

    bool operator==(const Callable& o) const;
    bool operator!=(const Callable& o) const { return !(*this == o); }

private:
    ObjectId target_;
    std::string name_;
    std::shared_ptr<Fn> fn_;
    std::shared_ptr<const std::vector<Variant>> binds_;
};

}  // namespace engine
