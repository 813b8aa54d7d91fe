#pragma once
// Engine objects: every object gets an id when built; the id stops resolving once the
// object is destroyed, so a stale handle answers "gone" instead of dangling.
// Ids are never reused (slot index plus a generation counter).
// Single-threaded by design: the whole game runs on one thread.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Variant.h"

namespace engine {

class Signal;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // The class name for logs and default node names.
    virtual std::string_view class_name() const { return "Object"; }

    // The live object with this id, or nullptr once it is gone.
    static Object* from_id(ObjectId id);
    // Number of live objects (for leak checks in tests).
    static size_t live_count();

    // Signals by name: those declared as Signal members and those added at run time.
    bool has_signal(std::string_view name) const;
    Signal* find_signal(std::string_view name) const;
    // Adds a run-time signal; answers the existing one when the name is taken.
    Signal& add_user_signal(std::string_view name);
    // Emits the named signal; answers false (and does nothing) when there is none.
    bool emit_signal(std::string_view name, std::span<const Variant> args = {});

protected:
    // Makes the id stop resolving now, before the object is fully destroyed; derived
    // destructors call it first so nothing reaches a half-destroyed object.
    void retire_id();

private:
    friend class Signal;
    void register_signal(Signal* s);
    void unregister_signal(Signal* s);

    ObjectId id_;
    bool retired_ = false;
    std::vector<Signal*> signals_;
    std::vector<std::unique_ptr<Signal>> user_signals_;
};

// True while the object with this id exists.
inline bool is_instance_valid(ObjectId id) { return Object::from_id(id) != nullptr; }
inline bool is_instance_valid(const Variant& v) { return v.is_object() && is_instance_valid(v.as_object()); }

// A weak handle to an object of type T. get() answers nullptr once the object is gone.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(const T* obj) : id_(obj ? obj->id() : ObjectId{}) {}
    // Anything stored under an id may be asked for as T; a wrong type answers nullptr.
    static Weak from_id(ObjectId id) {
        Weak w;
        w.id_ = id;
        return w;
    }

    T* get() const {
        Object* o = Object::from_id(id_);
        if constexpr (std::is_same_v<T, Object>) {
            return o;
        } else {
            return o ? dynamic_cast<T*>(o) : nullptr;
        }
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool valid() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }
    bool operator==(const Weak& o) const { return id_ == o.id_; }

private:
    ObjectId id_;
};

// The live object a Variant OBJECT payload points to, as T, or nullptr.
template <class T>
T* object_cast(const Variant& v) {
    if (!v.is_object()) return nullptr;
    return Weak<T>::from_id(v.as_object()).get();
}

}  // namespace engine
