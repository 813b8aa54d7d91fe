/*
 * Adds each value to what its key already holds in 结果, creating the entry the first time. The
 * two-part forms join name and suffix in a member buffer, whose storage is reused, then call the
 * one-key form.
 */
#include "game/字典加成收集器.h"

void 字典加成收集器::加(std::string_view 键, double 值) {
    engine::Variant* old = 结果.find(键);
    if (old == nullptr) {
        结果.set(键, engine::Variant(值));
    } else {
        *old = engine::Variant(old->as_float() + 值);
    }
}

void 字典加成收集器::加(std::string_view 键, int64_t 值) {
    engine::Variant* old = 结果.find(键);
    if (old == nullptr) {
        结果.set(键, engine::Variant(值));
    } else if (old->is_int()) {
        *old = engine::Variant(old->as_int() + 值);
    } else {
        *old = engine::Variant(old->as_float() + static_cast<double>(值));
    }
}

void 字典加成收集器::加(std::string_view 名, std::string_view 后缀, double 值) {
    键缓冲_.assign(名);
    键缓冲_.append(后缀);
    加(std::string_view(键缓冲_), 值);
}

void 字典加成收集器::加(std::string_view 名, std::string_view 后缀, int64_t 值) {
    键缓冲_.assign(名);
    键缓冲_.append(后缀);
    加(std::string_view(键缓冲_), 值);
}
