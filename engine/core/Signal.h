#pragma once
// A named signal owned by an object. Declare one as a member:
//     Signal died{this, "死亡"};
// or add one at run time with Object::add_user_signal. Either way the owner finds it by
// name (has_signal, find_signal, emit_signal).
//
// emit() calls the connections synchronously in connection order. During an emit:
// a connection added is first called by the next emit; a connection removed is not called
// any more; an emit of the same signal from a handler runs fully (nested); a callable
// whose target is gone is skipped (and dropped). The signal may even be destroyed by a
// handler: the emit then stops.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Variant.h"

namespace engine {

enum ConnectFlags : uint32_t {
    CONNECT_DEFAULT = 0,
    // Disconnected right before its first call.
    CONNECT_ONE_SHOT = 1u << 0,
    // Called at the end of the frame (deferred calls) instead of during the emit.
    CONNECT_DEFERRED = 1u << 1,
};

class Signal {
public:
    Signal(Object* owner, std::string_view name);
    ~Signal();
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    const std::string& name() const { return name_; }
    Object* owner() const { return owner_; }

    // Answers false (and changes nothing) when an equal callable is connected already,
    // so connecting twice is safe; or when the callable is null.
    bool connect(const Callable& c, uint32_t flags = CONNECT_DEFAULT);
    // Answers whether a connection was removed.
    bool disconnect(const Callable& c);
    bool is_connected(const Callable& c) const;
    void disconnect_all();
    // Live connections (not removed, target alive).
    size_t connection_count() const;
    bool has_connections() const { return connection_count() > 0; }

    void emit(std::span<const Variant> args = {});
    // emit(a, b, ...) with values convertible to Variant.
    template <class A0, class... A>
    void emit(const A0& a0, const A&... a) {
        const Variant vs[] = {callable_detail::to_variant(a0), callable_detail::to_variant(a)...};
        emit(std::span<const Variant>(vs, 1 + sizeof...(A)));
    }

private:
    friend class Object;
    struct Connection {
        Callable callable;
        uint32_t flags = 0;
        bool removed = false;
    };
    struct EmitFrame {
        EmitFrame* outer = nullptr;
        bool destroyed = false;
    };
    void compact();
    int find_index(const Callable& c) const;

    Object* owner_;
    std::string name_;
    std::vector<Connection> connections_;
    EmitFrame* emitting_ = nullptr;
    bool needs_compact_ = false;
};

}  // namespace engine
