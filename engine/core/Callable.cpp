/*
 * Copies of a callable share one function and one list of bound arguments through shared pointers.
 * Binding builds a new list, so the callable it started from keeps its own. Calling checks the
 * target first, then passes the caller's arguments followed by the bound ones. Deferred calls wait
 * in the main queue, and the target is checked when they run.
 */
#include "engine/core/Callable.h"

#include "engine/core/CallableQueue.h"

namespace engine {

namespace {
const std::vector<Variant>& no_binds() {
    static const std::vector<Variant> empty;
    return empty;
}
}  // namespace

Callable Callable::bind(std::initializer_list<Variant> extra) const {
    return bind_array(std::vector<Variant>(extra));
}

Callable Callable::bind_array(const std::vector<Variant>& extra) const {
    Callable c = *this;
    // Starts from the arguments already bound, so bind({1}).bind({2}) called with 0 passes 0, 1,
    // 2.
    auto all = std::make_shared<std::vector<Variant>>(bound_args());
    all->insert(all->end(), extra.begin(), extra.end());
    c.binds_ = std::move(all);
    return c;
}

const std::vector<Variant>& Callable::bound_args() const { return binds_ ? *binds_ : no_binds(); }

namespace {

Variant invoke_with_binds(const Callable::Fn& fn, CallArgs args, const std::vector<Variant>* binds) {
    if (!binds || binds->empty()) return fn(args);
    const std::vector<Variant>& b = *binds;
    size_t total = args.size() + b.size();
    constexpr size_t kInline = 8;
    // Short lists are joined on the stack, sparing a vector: 5 caller plus 3 bound arguments fit,
    // 5 plus 4 do not.
    if (total <= kInline) {
        Variant buf[kInline];
        for (size_t i = 0; i < args.size(); ++i) buf[i] = args[i];
        for (size_t i = 0; i < b.size(); ++i) buf[args.size() + i] = b[i];
        return fn(CallArgs(buf, total));
    }
    std::vector<Variant> all(args.begin(), args.end());
    all.insert(all.end(), b.begin(), b.end());
    return fn(CallArgs(all));
}

}  // namespace

Variant Callable::call(CallArgs args) const {
    if (!is_valid()) return Variant();
    // Keep the function (and bound arguments) alive even if the call drops the last other
    // copy of this callable.
    std::shared_ptr<Fn> fn = fn_;
    std::shared_ptr<const std::vector<Variant>> binds = binds_;
    return invoke_with_binds(*fn, args, binds.get());
}

bool Callable::try_call(CallArgs args) const {
    if (!fn_ || (target_.valid() && !Object::from_id(target_))) return false;
    std::shared_ptr<Fn> fn = fn_;
    if (binds_) {
        std::shared_ptr<const std::vector<Variant>> binds = binds_;
        invoke_with_binds(*fn, args, binds.get());
    } else {
        (*fn)(args);
    }
    // The function's own result is discarded; true means only that it ran.
    return true;
}

void Callable::call_deferred(CallArgs args) const { CallableQueue::main().push(*this, args); }

bool Callable::operator==(const Callable& o) const {
    if (target_ != o.target_ || name_ != o.name_) return false;
    const auto& a = bound_args();
    const auto& b = o.bound_args();
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    // Two unnamed callables are only equal when they share the function.
    if (name_.empty()) return fn_ == o.fn_;
    // Named callables match without comparing functions, so two separately made lambdas under one
    // target, name and bound list are equal.
    return true;
}

}  // namespace engine
