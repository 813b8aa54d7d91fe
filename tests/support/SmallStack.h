#pragma once
// Runs a test body on a thread with a small stack, so that code recursing once per level of a
// nested value fails at a depth a test can build quickly.
#include <pthread.h>

#include <functional>

#include "engine/core/Variant.h"

namespace test {

inline void on_small_stack(const std::function<void()>& body, size_t bytes = 256 * 1024) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, bytes);
    pthread_t thread;
    auto run = [](void* p) -> void* {
        (*static_cast<const std::function<void()>*>(p))();
        return nullptr;
    };
    if (pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&body)) == 0) pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// A list holding a list holding ... `depth` levels, the innermost one empty; or the same
// with one-entry objects under key "k".
inline engine::Variant deep_chain(size_t depth, bool objects = false) {
    engine::Variant root = objects ? engine::Variant(engine::Dictionary()) : engine::Variant(engine::Array());
    engine::Variant cur = root;
    for (size_t i = 1; i < depth; ++i) {
        engine::Variant next = objects ? engine::Variant(engine::Dictionary()) : engine::Variant(engine::Array());
        if (objects) cur.dict_ref().set("k", next);
        else cur.array_ref().push_back(next);
        cur = next;
    }
    return root;
}

}  // namespace test
