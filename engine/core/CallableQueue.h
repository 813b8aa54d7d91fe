#pragma once
// First-in first-out queue of calls run later (the deferred calls of a frame).
// flush() runs every queued call, including calls queued while it runs, in order.
// Calls whose target is gone are skipped.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Callable.h"

namespace engine {

class CallableQueue {
public:
    void push(const Callable& c, std::span<const Variant> args = {});
    template <class... A>
    void push_args(const Callable& c, const A&... a) {
        const Variant vs[] = {Variant(a)...};
        push(c, std::span<const Variant>(vs, sizeof...(A)));
    }
    // Answers how many calls ran. Stops (with an error) after max_calls, so a call that
    // queues itself forever cannot hang the frame.
    size_t flush(size_t max_calls = 1000000);
    size_t size() const { return items_.size() - head_; }
    bool empty() const { return size() == 0; }
    void clear();
    // How many times queued calls were dropped unrun (clear, or a pass cut short): a caller
    // that keeps one call queued knows from a change that it is gone.
    uint64_t drops() const { return drops_; }

    // The process-wide queue flushed once per frame by the scene tree.
    static CallableQueue& main();

private:
    struct Item {
        Callable callable;
        std::vector<Variant> args;
    };
    std::vector<Item> items_;
    size_t head_ = 0;
    bool flushing_ = false;
    uint64_t drops_ = 0;
};

}  // namespace engine
