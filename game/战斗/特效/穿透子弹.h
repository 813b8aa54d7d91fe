#pragma once
// The piercing bullet of the gun and the MP5 basic attacks: a small drawn node that flies in a
// straight line under the fight scene root, hits every live enemy that comes within its hit
// radius once, and ends at its range or on the first wall cell it enters; it then fades out
// over 0.08 s and goes back to its pool. The two kinds share every rule and differ only by the
// kind's table (look, flame, spark, defaults, launch delay).
//
// The bullets of one volley share a 偷取聚合 record so that the hero's life steal is applied
// once, for the whole volley, by whichever bullet ends last.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/render/Node2D.h"

class GridData;
class 主角;

class 穿透子弹 : public engine::Node2D {
public:
    enum class 种类 { 开枪, MP5 };
    enum class 状态 { 空闲, 等待, 飞行, 淡出 };

    static constexpr double 敌人缓存刷新间隔 = 0.1;
    static constexpr double 默认命中半径 = 52.0;
    static constexpr double 淡出时长 = 0.08;
    static constexpr double 尾焰换帧间隔 = 0.05;

    // What tells the two kinds apart.
    struct 外观 {
        std::string_view 类名;
        double 速度, 射程, 倍率;
        double 尾焰最短, 尾焰最长;
        engine::Color 火花颜色;
        double 火花半径, 火花时长;
        double 尾部x, 尾焰半宽;  // flame base: (x, ±half)
        engine::Color 尾焰颜色, 弹体颜色, 弹尖颜色, 描边颜色;
        double 描边宽度;
    };
    static const 外观& 外观表(种类 k);

    // One volley's shared record: bullets not ended yet, damage of those that ended, the hero.
    struct 偷取聚合 {
        int64_t 剩余 = 0;
        int64_t 总伤害 = 0;
        engine::Weak<::主角> 主角;
    };

    explicit 穿透子弹(种类 k);
    ~穿透子弹() override;
    std::string_view class_name() const override { return 外观表(kind_).类名; }
    种类 kind() const { return kind_; }
    状态 state() const { return state_; }

    // The pool sets how a finished bullet is taken back; without one the bullet frees itself.
    void 设置回收函数(std::function<void(穿透子弹*)> f) { _回收函数 = std::move(f); }

    // Readies a new or pooled bullet for a shot; every field of the last shot is reset. The
    // gun takes the hit radius (its launch delay is always 0); the MP5 takes the launch delay
    // (its hit radius is always 52).
    void 初始化(主角* 英雄, engine::Vec2 方向, double 速度, double 射程, double 伤害倍率,
                std::shared_ptr<GridData> 网格数据, std::shared_ptr<偷取聚合> 聚合 = nullptr,
                double 命中半径 = 默认命中半径, double 发射延迟 = 0.0);

    // Flight fields (read by tests and the skill).
    engine::Vec2 方向{1.0, 0.0};
    double 速度 = 1100.0;
    double 射程 = 850.0;
    double 伤害倍率 = 4.0;
    double 命中半径 = 默认命中半径;
    std::shared_ptr<GridData> 网格数据;
    double _已飞距离 = 0.0;
    std::vector<engine::ObjectId> _命中列表;
    engine::Weak<主角> _主角弱引用;
    int64_t _总伤害 = 0;
    std::shared_ptr<偷取聚合> _偷取聚合;
    std::vector<engine::ObjectId> _敌人缓存;
    double _敌人缓存计时 = 0.0;
    double _尾焰长度 = 0.0;
    double _尾焰计时 = 0.0;
    double _待发射延迟 = 0.0;
    double _淡出计时 = 0.0;

    void _process(double delta) override;
    void _draw() override;

private:
    void 命中检测(double delta);
    void 刷新敌人缓存();
    void 结束飞行();
    void 交回();

    种类 kind_;
    状态 state_ = 状态::空闲;
    std::function<void(穿透子弹*)> _回收函数;
    std::vector<engine::Vec2> flame_;  // reused drawing buffer
};
