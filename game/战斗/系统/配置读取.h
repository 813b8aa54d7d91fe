#pragma once
// Reads of one field of a configuration record, the default standing in when the field is
// missing or of another type. Unlike Dictionary's getters, a bool is not a number here.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"

namespace 配置读取 {

inline double number(const engine::Dictionary& d, std::string_view key, double def) {
    const engine::Variant* v = d.find(key);
    return v != nullptr && v->is_number() ? v->as_float() : def;
}
inline int64_t whole(const engine::Dictionary& d, std::string_view key, int64_t def) {
    const engine::Variant* v = d.find(key);
    return v != nullptr && v->is_number() ? static_cast<int64_t>(v->as_float()) : def;
}
inline std::string text(const engine::Dictionary& d, std::string_view key, std::string_view def) {
    const engine::Variant* v = d.find(key);
    return v != nullptr && v->is_string() ? v->as_string() : std::string(def);
}

}  // namespace 配置读取
