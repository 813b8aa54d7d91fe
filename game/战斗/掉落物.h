#pragma once
// One item lying on the fight map: a contact area with an icon, a name label and, for what is
// worth a look, a pulsing light beam. 0.3 s after it lands it flies to the hero by itself; on
// arrival, or when the hero or the pet touches it first, it reports "物品拾取" once and goes.
//
// Lying: the area monitors contacts and the per-frame update is off. Flying: contacts are off
// (monitoring too, since a monitoring area scans every collision object each fixed step) and
// the per-frame update moves it. A flight whose target is gone turns to the hero, or lies
// down again and waits for one: no drop is ever stranded.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/physics/Area.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/scene/TweenRef.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class 掉落物 : public engine::Area {
public:
    static constexpr std::string_view 场景路径 = "场景/战斗/掉落物";
    static constexpr double 自动飞行延迟 = 0.3;
    static constexpr double 重试间隔 = 1.0;
    static constexpr int 光束宽度 = 18;
    static constexpr int 光束高度 = 240;
    static constexpr double 拾取半径 = 50.0;
    static constexpr double 图标边长 = 32.0;

    掉落物();
    std::string_view class_name() const override { return "掉落物"; }

    std::string 物品ID;
    std::string 物品名称;
    int64_t 物品数量 = 1;
    std::string 物品品质 = "白色";
    engine::Color 物品颜色 = engine::Color::white();
    std::string 图标路径;
    std::string 物品类别 = "材料";
    std::string 物品类型 = "材料";
    engine::Array 词条数据;
    engine::Dictionary 装备数据;
    std::string _效果类型;
    std::string _基础效果类型;
    int64_t _基础效果值 = 0;
    std::string _基础效果名称;
    bool _已拾取 = false;
    engine::Weak<engine::Node2D> _磁吸目标;
    double _磁吸速度 = 3200.0;
    double _磁吸延迟 = 0.0;
    bool _自动飞行已启动 = false;
    engine::Weak<engine::Node2D> _缓存玩家;

    // Fills the drop; call it before the drop enters the scene.
    void 设置物品(const engine::Dictionary& 物品);
    // Starts the flight to the node; none does nothing.
    void 飞向玩家(engine::Node2D* 目标);
    // One step of the flight.
    void 更新磁吸飞行(double 时间);

    engine::Label* 名称标签() const;
    engine::Sprite* 图标() const;
    engine::Sprite* 光束() const;
    bool 光束显示中() const;
    // The payload of "物品拾取" as it would be sent now.
    engine::Dictionary 拾取数据() const;

    // The beam's colour for a quality, and for a special grade (false: not a listed grade).
    static engine::Color 光束颜色(std::string_view 品质);
    static bool 特殊品质光束颜色(std::string_view 特殊品质, engine::Color& 出);
    // The one beam texture of the process.
    static engine::TextureRef _获取光束纹理();
    // The glyph of the icon's stand-in for an item of that id, category, type and slot.
    static std::string 替身字(std::string_view id, std::string_view 类别, std::string_view 类型,
                             std::string_view 部位);

    void _ready() override;
    void _process(double delta) override;

private:
    void on_contact(engine::Object* 对象);
    void connect_contacts();
    void disconnect_contacts();
    void find_hero_and_fly();
    void picked_up();
    void refresh_label();
    void refresh_beam();

    engine::TweenRef pulse_;
    bool contacts_on_ = false;
};
