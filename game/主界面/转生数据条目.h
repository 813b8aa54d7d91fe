#pragma once
// One row of the rebirth overview: the bonus held at one rebirth tier, positive values only.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"

class 转生数据条目 : public engine::PanelContainer {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/转生数据条目";
    static constexpr std::string_view 节点名 = "转生数据条目";

    转生数据条目();
    std::string_view class_name() const override { return "转生数据条目"; }
    static void 注册场景();

    // Stores the tier and fills the row now when it is in the tree, else when it enters it.
    void 设置转生次数(int64_t 次数);
    void 填充数据(int64_t 次数) { 设置转生次数(次数); }
    int64_t 转生次数() const { return _转生次数; }

    void _enter_tree() override;

    // The three cells of a bonus: base stats, attack percent, percent stats ("无" when empty).
    static std::string 基础属性文本(const engine::Dictionary& 加成);
    static std::string 攻击百分比文本(const engine::Dictionary& 加成);
    static std::string 百分比属性文本(const engine::Dictionary& 加成);

    engine::Label* 转数标签;
    engine::Label* 基础属性标签;
    engine::Label* 攻击百分比标签;
    engine::Label* 百分比属性标签;

private:
    void _填充();
    int64_t _转生次数 = 0;
};
