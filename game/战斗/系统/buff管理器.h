#pragma once
// The hero's buffs in a fight: timed or lasting factors on attack, speed, defence and attack
// speed, and crit chance added. Buffs come from the buff table by id, from records built at
// run time (potions, the pet's buff skill) and from the ice-sword skill. Adding one that is
// active only restarts its time. Each buff is an icon in the HUD's buff bar, at most six, the
// oldest ending first; the fight scene counts them down once a frame and takes their sum.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/scene/Node.h"

class buff显示;

class buff管理器 : public engine::Node {
public:
    static constexpr std::string_view buff配置路径 = "数据/buff配置.json";
    static constexpr std::string_view buff栏路径 = "../下区/底部面板/技能栏和BUFF栏/BUFF栏";
    static constexpr int 最大显示数 = 6;

    buff管理器();
    ~buff管理器() override;
    std::string_view class_name() const override { return "buff管理器"; }

    // Configured buffs by id.
    engine::Dictionary buff配置表;
    // The active buffs, oldest first (entries of freed icons read as nullptr and are skipped).
    std::vector<buff显示*> 当前buff列表() const;
    engine::Node* buff栏() const { return bar_.get(); }

    void 添加buff(std::string_view buff_id);
    void 添加动态buff(std::string_view 属性名, std::string_view 类型, double 值, double 持续,
                      std::string_view buff_id = "", std::string_view 图标路径 = "");
    void 添加寒冰Buff(double 攻击力加成百分比, double 持续);
    void 更新buff(double delta);
    // {"atk", "speed", "def", "atk_speed", "crit_chance"}.
    engine::Dictionary 计算总加成() const;
    // The same totals written into 出 in place (the fight's every-frame form: no allocation once
    // 出 holds the five keys).
    void 计算总加成(engine::Dictionary& 出) const;
    void 移除buff(std::string_view buff_id);
    void 清空所有buff();
    // The configured effect of an active buff of that id; {} otherwise.
    engine::Dictionary 获取buff效果(std::string_view buff_id) const;

    void _加载配置();
    void _ready() override;

private:
    void add_or_refresh(const engine::Dictionary& 记录, double 持续);
    void _创建buff实例(const engine::Dictionary& 记录);
    // Takes the icon out of the bar and the list at once; it is freed at the end of the frame.
    void end(size_t index);

    std::vector<engine::Weak<buff显示>> list_;
    // Icons with no bar to stand in: they work the same but show nothing.
    std::vector<std::unique_ptr<buff显示>> unshown_;
    engine::Weak<engine::Node> bar_;
};
