/*
 * A signal keeps its connections in a vector and registers itself with its owner for as long as it
 * lives. Removal only marks an entry; compact() drops marked entries once no emit is running,
 * because a running emit walks the vector by index. Each emit puts a frame on the stack, linked to
 * the one outside it, and through these frames the destructor tells every running emit to stop.
 */
#include "engine/core/Signal.h"

#include "engine/core/CallableQueue.h"
#include "engine/core/Object.h"

namespace engine {

Signal::Signal(Object* owner, std::string_view name) : owner_(owner), name_(name) {
    if (owner_) owner_->register_signal(this);
}

Signal::~Signal() {
    // Nested emits of this signal each have a frame, and all of them must learn that the members
    // are gone.
    for (EmitFrame* f = emitting_; f; f = f->outer) f->destroyed = true;
    if (owner_) owner_->unregister_signal(this);
}

int Signal::find_index(const Callable& c) const {
    for (size_t i = 0; i < connections_.size(); ++i) {
        const Connection& k = connections_[i];
        // Removed entries don't count, so a handler can disconnect a callable and connect it again
        // during an emit.
        if (!k.removed && k.callable == c) return static_cast<int>(i);
    }
    return -1;
}

bool Signal::connect(const Callable& c, uint32_t flags) {
    if (c.is_null()) return false;
    if (find_index(c) >= 0) return false;
    if (!emitting_ && needs_compact_) compact();
    connections_.push_back(Connection{c, flags, false});
    return true;
}

bool Signal::disconnect(const Callable& c) {
    int i = find_index(c);
    if (i < 0) return false;
    connections_[static_cast<size_t>(i)].removed = true;
    needs_compact_ = true;
    if (!emitting_) compact();
    return true;
}

bool Signal::is_connected(const Callable& c) const { return find_index(c) >= 0; }

void Signal::disconnect_all() {
    for (Connection& k : connections_) k.removed = true;
    needs_compact_ = true;
    if (!emitting_) compact();
}

size_t Signal::connection_count() const {
    size_t n = 0;
    for (const Connection& k : connections_) {
        if (!k.removed && k.callable.is_valid()) ++n;
    }
    return n;
}

void Signal::compact() {
    size_t w = 0;
    for (size_t r = 0; r < connections_.size(); ++r) {
        if (connections_[r].removed) continue;
        if (w != r) connections_[w] = std::move(connections_[r]);
        ++w;
    }
    connections_.resize(w);
    needs_compact_ = false;
}

void Signal::emit(std::span<const Variant> args) {
    if (connections_.empty()) return;
    EmitFrame frame;
    frame.outer = emitting_;
    emitting_ = &frame;
    // Connections added by handlers wait for the next emit.
    const size_t count = connections_.size();
    for (size_t i = 0; i < count; ++i) {
        Connection& k = connections_[i];
        if (k.removed) continue;
        if (k.flags != CONNECT_DEFAULT) {
            if (!k.callable.is_valid()) {
                k.removed = true;
                needs_compact_ = true;
                continue;
            }
            // Marked before the call, so a nested emit from the handler can't call it a second
            // time.
            if (k.flags & CONNECT_ONE_SHOT) {
                k.removed = true;
                needs_compact_ = true;
            }
            if (k.flags & CONNECT_DEFERRED) {
                CallableQueue::main().push(k.callable, args);
                continue;
            }
        }
        // The vector may grow during the call; k is not touched afterwards unless the
        // call did not happen.
        if (!k.callable.try_call(args)) {
            k.removed = true;
            needs_compact_ = true;
            continue;
        }
        // The frame is on this function's stack, so it can still be read when the signal can't.
        // Returning here skips the member accesses below.
        if (frame.destroyed) return;
    }
    emitting_ = frame.outer;
    // A nested emit leaves compaction to the outermost one, whose index would otherwise point at
    // the wrong entry.
    if (!emitting_ && needs_compact_) compact();
}

}  // namespace engine
