/*
 * Gives each object an id that can be looked up later without keeping a pointer, and lists its
 * signals by name. The constructor takes a registry slot and retire_id() gives it back with a new
 * generation, which is how from_id() tells a stale id from a current one.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Signal.h"

namespace engine {

namespace {

// id = generation << 32 | (slot index + 1). A slot's generation grows each time it is
// freed, so an old id never resolves to a newer object in the same slot.
struct Registry {
    struct Slot {
        Object* obj = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots;
    std::vector<uint32_t> free_slots;
    size_t live = 0;
};

Registry& registry() {
    static Registry* r = new Registry();  // never destroyed: objects may outlive static teardown
    return *r;
}

}  // namespace

Object::Object() {
    Registry& r = registry();
    uint32_t index;
    if (!r.free_slots.empty()) {
        index = r.free_slots.back();
        r.free_slots.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.emplace_back();
    }
    // Taken only after emplace_back, which may move the slots.
    Registry::Slot& s = r.slots[index];
    s.obj = this;
    ++r.live;
    // The + 1 keeps the low half nonzero: slot 0 in generation 1 gives 0x100000001.
    id_.value = (static_cast<uint64_t>(s.generation) << 32) | (static_cast<uint64_t>(index) + 1);
}

void Object::retire_id() {
    // The destructor calls this again after an early retirement; a second pass would list the slot
    // as free twice and hand it to two objects.
    if (retired_) return;
    retired_ = true;
    Registry& r = registry();
    uint32_t index = static_cast<uint32_t>(id_.value & 0xffffffffu) - 1;
    Registry::Slot& s = r.slots[index];
    s.obj = nullptr;
    ++s.generation;
    // On wrap-around generation 0 is skipped, so new slots and reused ones both count from 1.
    if (s.generation == 0) s.generation = 1;
    r.free_slots.push_back(index);
    --r.live;
}

Object::~Object() {
    retire_id();
    // Run-time signals go first; declared ones unregister themselves as members die.
    user_signals_.clear();
    // Signals still listed must not keep a pointer to the dead object.
    for (Signal* sig : signals_) sig->owner_ = nullptr;
}

Object* Object::from_id(ObjectId id) {
    if (!id.valid()) return nullptr;
    const Registry& r = registry();
    uint64_t low = id.value & 0xffffffffu;
    // Rejects a low half no slot matches, and keeps low - 1 from wrapping at 0.
    if (low == 0 || low > r.slots.size()) return nullptr;
    const Registry::Slot& s = r.slots[low - 1];
    if (s.generation != static_cast<uint32_t>(id.value >> 32)) return nullptr;
    return s.obj;
}

size_t Object::live_count() { return registry().live; }

Signal* Object::find_signal(std::string_view name) const {
    for (Signal* s : signals_) {
        if (s->name() == name) return s;
    }
    return nullptr;
}

bool Object::has_signal(std::string_view name) const { return find_signal(name) != nullptr; }

// A name already present, declared or added, returns that signal. Held by unique_ptr, a signal
// keeps its address when the vector grows.
Signal& Object::add_user_signal(std::string_view name) {
    if (Signal* s = find_signal(name)) return *s;
    user_signals_.push_back(std::make_unique<Signal>(this, name));
    return *user_signals_.back();
}

bool Object::emit_signal(std::string_view name, std::span<const Variant> args) {
    Signal* s = find_signal(name);
    if (!s) return false;
    s->emit(args);
    return true;
}

void Object::register_signal(Signal* s) { signals_.push_back(s); }

void Object::unregister_signal(Signal* s) {
    auto it = std::find(signals_.begin(), signals_.end(), s);
    if (it != signals_.end()) signals_.erase(it);
}

}  // namespace engine
