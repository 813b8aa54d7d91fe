/*
 * Reads single fields out of a loaded dictionary, replacing missing or mistyped values by defaults
 * and holding numbers to a range. The typed reads share one path: find the key, test the type,
 * then return the value or warn and return the default. Range checks end in 限制, which passes each
 * clamped value to 报告. From there it goes to the innermost live 越界记录, or straight to the log when
 * there is none. That record is found through a file-wide pointer, so it must be created before
 * the fields of its file are read and destroyed after them.
 */
#include "game/自动加载/分片字段.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

std::string 分片字段::预览(const Variant& 值, size_t n) { return 值.preview(n); }

void 分片字段::警告类型(std::string_view 位置, std::string_view 键, const Variant& 值) {
    engine::Log::warning(engine::format("[SaveManager] %s %s 类型异常：%s，已使用默认值（值预览=%s）",
                                        std::string(位置), std::string(键), 值.type_name(), 预览(值)));
}

// Nothing is parsed from text: a string "12" is a wrong type here and yields the default with a
// warning.
int64_t 分片字段::整数(const Dictionary& d, std::string_view 键, int64_t 默认, std::string_view 位置) {
    const Variant* v = d.find(键);
    if (v == nullptr) return 默认;
    if (v->is_number()) return v->as_int(默认);
    警告类型(位置, 键, *v);
    return 默认;
}

double 分片字段::实数(const Dictionary& d, std::string_view 键, double 默认, std::string_view 位置) {
    const Variant* v = d.find(键);
    if (v == nullptr) return 默认;
    if (v->is_number()) return v->as_float(默认);
    警告类型(位置, 键, *v);
    return 默认;
}

bool 分片字段::布尔(const Dictionary& d, std::string_view 键, bool 默认, std::string_view 位置) {
    const Variant* v = d.find(键);
    if (v == nullptr) return 默认;
    if (v->is_bool() || v->is_number()) return v->as_bool(默认);
    警告类型(位置, 键, *v);
    return 默认;
}

// Numbers are not turned into text; they take the default with a warning.
std::string 分片字段::文本(const Dictionary& d, std::string_view 键, std::string_view 默认, std::string_view 位置) {
    const Variant* v = d.find(键);
    if (v == nullptr) return std::string(默认);
    if (v->is_string()) return v->as_string();
    警告类型(位置, 键, *v);
    return std::string(默认);
}

Variant 分片字段::数值(const Dictionary& d, std::string_view 键, const Variant& 默认, std::string_view 位置) {
    const Variant* v = d.find(键);
    if (v == nullptr) return 默认;
    if (v->is_number()) return *v;
    警告类型(位置, 键, *v);
    return 默认;
}

Dictionary 分片字段::字典(const Dictionary& d, std::string_view 键, std::string_view 位置) {
    const Variant* v = d.find(键);
    if (v == nullptr) return Dictionary();
    if (v->is_dict()) return v->dict_ref().duplicate(true);
    警告类型(位置, 键, *v);
    return Dictionary();
}

Array 分片字段::列表(const Dictionary& d, std::string_view 键, std::string_view 位置) {
    const Variant* v = d.find(键);
    if (v == nullptr) return Array();
    if (v->is_array()) return v->array_ref().duplicate(true);
    警告类型(位置, 键, *v);
    return Array();
}

// ---- Out-of-range values ----

namespace {

// Head of the chain of live records. It is a plain global without a lock, so records and clamping
// belong on one thread.
分片字段::越界记录* g_当前记录 = nullptr;

// The value as the line shows it: a few significant digits are enough to recognise it.
std::string 原样(const Variant& v) { return v.is_float() ? engine::format("%g", v.as_float()) : v.to_text(); }

void 报告(std::string_view 名, const Variant& 原值, const Variant& 新值) {
    if (分片字段::越界记录* r = 分片字段::越界记录::当前()) {
        r->记下(名, 原值, 新值);
        return;
    }
    engine::Log::warning(engine::format("[SaveManager] 数值超出可用范围，已限制：%s %s→%s", std::string(名), 原样(原值),
                                        原样(新值)));
}

}  // namespace

// Saves the previous head and takes its place, so records can nest; they must be destroyed in
// reverse order, as local variables are.
分片字段::越界记录::越界记录(std::string_view 文件) : 文件_(文件), 上一个_(g_当前记录) { g_当前记录 = this; }

分片字段::越界记录::~越界记录() {
    // The outer record is current again before anything is logged. A record that gathered nothing
    // stays silent.
    g_当前记录 = 上一个_;
    if (个数_ == 0) return;
    engine::Log::warning(engine::format("[SaveManager] %s 有 %d 个数值超出可用范围，已限制：%s", 文件_, 个数_, 明细_));
}

分片字段::越界记录* 分片字段::越界记录::当前() { return g_当前记录; }

void 分片字段::越界记录::记下(std::string_view 名, const Variant& 原值, const Variant& 新值) {
    // The line names the first few; a file damaged all over must not make a line of megabytes.
    constexpr int64_t kNamed = 8;
    // With ten clamps, the first eight are named, the ninth adds the ellipsis and the tenth only
    // counts, so the line still reports ten.
    if (个数_ < kNamed) {
        if (!明细_.empty()) 明细_ += ", ";
        明细_ += engine::format("%s %s→%s", std::string(名), 原样(原值), 原样(新值));
    } else if (个数_ == kNamed) {
        明细_ += ", …";
    }
    ++个数_;
}

int64_t 分片字段::限制(const Variant& 值, int64_t 最小, int64_t 最大, std::string_view 名) {
    const int64_t n = 值.as_int(最小);  // saturates; NaN reads as the lowest value
    const int64_t held = engine::num::clampi(n, 最小, 最大);
    // NaN needs its own test: it reads as 最小, which is in range and would pass unreported. A
    // dropped fraction is not reported: 3.7 in [0, 10] gives 3 silently.
    if (held != n || (值.is_float() && std::isnan(值.as_float()))) 报告(名, 值, Variant(held));
    return held;
}

int64_t 分片字段::范围整数(const Dictionary& d, std::string_view 键, int64_t 默认, int64_t 最小, int64_t 最大,
                           std::string_view 位置) {
    const Variant* v = d.find(键);
    // The default is returned as given, without being held to the range.
    if (v == nullptr) return 默认;
    if (!v->is_number()) {
        警告类型(位置, 键, *v);
        return 默认;
    }
    return 限制(*v, 最小, 最大, 键);
}

void 分片字段::限制字段(Dictionary& d, std::string_view 键, int64_t 最小, int64_t 最大, std::string_view 名) {
    Variant* v = d.find(键);
    if (v == nullptr || !v->is_number()) return;
    const int64_t n = v->as_int(最小);
    const bool nan = v->is_float() && std::isnan(v->as_float());
    // Returning here keeps a good value in its own type, so 3.5 in [0, 100] stays 3.5, while -5 is
    // overwritten with 0. A missing key is not added.
    if (!nan && n >= 最小 && n <= 最大) return;
    *v = Variant(限制(*v, 最小, 最大, 名));
}
