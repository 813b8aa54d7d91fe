#include "engine/core/CallableQueue.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

void CallableQueue::push(const Callable& c, std::span<const Variant> args) {
    if (c.is_null()) return;
    items_.push_back(Item{c, std::vector<Variant>(args.begin(), args.end())});
}

size_t CallableQueue::flush(size_t max_calls) {
    // A flush from inside a deferred call would run the queue out of order.
    if (flushing_) return 0;
    flushing_ = true;
    size_t ran = 0;
    while (head_ < items_.size()) {
        if (ran >= max_calls) {
            Log::error(format("[deferred] more than %d deferred calls in one pass; the rest is dropped",
                              static_cast<int64_t>(max_calls)));
            items_.clear();
            head_ = 0;
            ++drops_;
            break;
        }
        // Move out first: the call may push and grow the vector.
        Item item = std::move(items_[head_]);
        ++head_;
        ++ran;
        item.callable.call(item.args);
    }
    items_.clear();
    head_ = 0;
    flushing_ = false;
    return ran;
}

void CallableQueue::clear() {
    if (head_ < items_.size()) ++drops_;
    items_.clear();
    head_ = 0;
}

CallableQueue& CallableQueue::main() {
    static CallableQueue q;
    return q;
}

}  // namespace engine
