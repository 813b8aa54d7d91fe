#include "game/自动加载/分片字段.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

std::string 分片字段::预览(const Variant& 值, size_t n) { return 值.preview(n); }

void 分片字段::警告类型(std::string_view 位置, std::string_view 键, const Variant& 值) {
    engine::Log::warning(engine::format("[SaveManager] %s %s 类型异常：%s，已使用默认值（值预览=%s）",
                                        std::string(位置), std::string(键), 值.type_name(), 预览(值)));
}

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
