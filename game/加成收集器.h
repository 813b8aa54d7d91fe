#pragma once
// Where a bonus source writes its values. One walk of a source serves both forms:
// the Bonus dictionary that screens read, and the typed table of the player's getters.
#include <cstdint>
#include <string_view>

class 加成收集器 {
public:
    virtual ~加成收集器() = default;
    // Adds a value under a bonus key ("攻击力_百分比").
    virtual void 加(std::string_view 键, double 值) = 0;
    virtual void 加(std::string_view 键, int64_t 值) = 0;
    // Adds under the key made of a stat name and a suffix ("生命值" + "_固定"),
    // so that sources need not build the text.
    virtual void 加(std::string_view 名, std::string_view 后缀, double 值) = 0;
    virtual void 加(std::string_view 名, std::string_view 后缀, int64_t 值) = 0;

    void 加(std::string_view 键, int 值) { 加(键, static_cast<int64_t>(值)); }
    void 加(std::string_view 名, std::string_view 后缀, int 值) { 加(名, 后缀, static_cast<int64_t>(值)); }
};
