#pragma once
// One tier of the world difficulty popup, as a button: icon, title, status, details and the
// death penalty line. The current tier is outlined and glows in its colour; a locked tier is
// dimmed and cannot be pressed.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/ui/Button.h"

class 世界难度条目 : public engine::Button {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/世界难度条目";
    static constexpr engine::Color 锁定色{0.55, 0.55, 0.6, 1};
    static constexpr engine::Color 已解锁色{0.6, 0.85, 0.5, 1};
    static constexpr engine::Color 暗淡{0.5, 0.5, 0.55, 1};

    世界难度条目();
    std::string_view class_name() const override { return "世界难度条目"; }
    void _ready() override;

    // Stores the four values and fills the row now when it is in the tree, else on entering
    // it. A negative tier or an empty entry leaves the row as built.
    void 设置档位(int64_t 档位, const engine::Dictionary& 数据, int64_t 玩家等级 = 0, int64_t 当前档位 = -1);

    int64_t 档位() const { return tier_; }
    bool 已解锁() const { return unlocked_; }

    // The row's texts, for the row and its tests.
    static std::string 详情文本(const engine::Dictionary& 数据, bool 已解锁);
    void _排版详情();
    static std::string 死亡惩罚文本(const engine::Dictionary& 数据);

private:
    void _刷新();

    int64_t tier_ = -1;
    engine::Dictionary data_;
    int64_t level_ = 0;
    int64_t current_ = -1;
    bool unlocked_ = true;
    bool built_ = false;
    std::string 详情原文_;
};
