#pragma once
// One floating number over a unit that was hit: it rises 60 px and fades out over a second,
// then hands itself back to the pool that lent it. White for a monster, the larger yellow
// critical, red for the hero, cyan "闪避", green "+n" for life steal, steel blue "格挡".
// The fight scene root keeps a fixed pool of these; a number is never freed on its own.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/render/Color.h"
#include "engine/ui/Label.h"

class 伤害飘字 : public engine::Label {
public:
    static constexpr std::string_view 场景路径 = "场景/战斗/伤害飘字";
    static constexpr double 动画时长 = 1.0;
    static constexpr double 飘动距离 = 60.0;
    // The label's box; the text is centred on the start point, and the scale grows from there.
    static constexpr double 宽度 = 240.0, 高度 = 44.0;
    static constexpr int 字号 = 26;
    static constexpr engine::Color 闪避颜色{0.4f, 0.9f, 0.9f, 1.0f};
    static constexpr engine::Color 吸血颜色{0.4f, 1.0f, 0.3f, 1.0f};
    static constexpr engine::Color 暴击颜色{1.0f, 1.0f, 0.0f, 1.0f};
    static constexpr engine::Color 主角颜色{0.91f, 0.3f, 0.24f, 1.0f};
    static constexpr engine::Color 普通颜色{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color 格挡颜色{0.69f, 0.77f, 0.87f, 1.0f};

    伤害飘字();
    std::string_view class_name() const override { return "伤害飘字"; }

    // The start point (under the fight scene root); the number rises from it.
    engine::Vec2 原始位置;
    double 动画进度 = 0.0;
    bool 正在播放 = false;

    // Called with the number when its animation ends.
    void 设置回收回调(std::function<void(伤害飘字*)> 回调) { _回收回调 = std::move(回调); }
    // Starts (or restarts) the number at a point: progress 0, full opacity, visible, playing,
    // its per-frame update on; text, colour and scale by kind (the first that applies):
    // "闪避", life steal, "格挡" on the hero, critical, the hero, any other hit.
    void 初始化(int64_t 伤害值, engine::Vec2 位置, bool 是否暴击 = false, bool 是主角 = false,
                std::string_view 伤害类型 = "普通", bool 是吸血 = false);
    // The shared large-number form.
    static std::string _格式化伤害(int64_t 值);
    // Where the text's centre stands now (the label's box is placed around it).
    engine::Vec2 当前位置() const;
    // The text's own size on the field (its scale included), measured when it starts.
    engine::Vec2 文字尺寸() const { return 文字尺寸_; }
    // Moves the start point of a number that has just started (to spread it from others).
    void 移到起点(engine::Vec2 起点);

    void _process(double delta) override;

private:
    void 放到(engine::Vec2 中心);
    std::function<void(伤害飘字*)> _回收回调;
    engine::Color 颜色_ = 普通颜色;
    engine::Vec2 文字尺寸_;
};
