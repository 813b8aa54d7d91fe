#pragma once
// The battle panel, the map chooser: one open map per page with its level range, difficulty
// and last clear, the monster level of special maps, the three world-changing stone slots
// (laid out here, filled by the stone picker), and the launch of the fight or the way to the
// hub. The launch writes the fight set-up into GlobalData, which the fight reads.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/ui/Control.h"

namespace engine {
class Button;
class CheckBox;
class HBoxContainer;
class Label;
class SpinBox;
}  // namespace engine
namespace cloud {
class SoftKeyboard;
}
class 替身图标;

class 战斗面板 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/战斗面板";
    static constexpr std::string_view 节点名 = "战斗面板";
    static constexpr std::string_view 战斗场景路径 = "场景/战斗/战斗场景";
    static constexpr std::string_view 战斗主城路径 = "场景/战斗/战斗主城";
    static constexpr std::string_view 关卡JSON路径 = "数据/关卡配置.json";
    static constexpr std::string_view 图标目录 = "资源/地图场景贴图/关卡地图图标/";
    static constexpr int 修饰器槽数量 = 3;
    static constexpr bool 限制地图等级 = true;
    static constexpr int64_t 最后一个地图编号 = 15;
    static constexpr int64_t 最后一个地图解锁等级 = 1000;
    static constexpr int64_t 最后一个地图解锁难度 = 5;
    static constexpr int64_t 阶段数 = 5;
    static constexpr std::string_view 修饰器JSON路径 = "数据/地图修饰器配置.json";
    static constexpr std::string_view 换界石JSON路径 = "数据/换界石列表.json";
    static constexpr std::string_view 换界石列表场景 = "场景/主界面/换界石列表";
    static constexpr std::string_view 槽位类型列表[修饰器槽数量] = {"怪物", "地图", "资源"};
    static constexpr engine::Color 槽位颜色列表[修饰器槽数量] = {
        {0.9, 0.3, 0.3, 0.7}, {0.3, 0.5, 0.9, 0.7}, {0.9, 0.75, 0.15, 0.7}};
    static constexpr int64_t 槽位解锁等级[修饰器槽数量] = {1, 20, 30};

    战斗面板();
    std::string_view class_name() const override { return "战斗面板"; }
    static void 注册场景();

    void _ready() override;

    // ---- Rules, for the screen and its tests ----
    // A map entry of the table as the fight receives it: defaults for missing keys, the enemy
    // template ids, and exactly five stages.
    static engine::Dictionary 构建地图记录(const engine::Dictionary& 条目);
    // The level colour of the average of the shown bounds (a band per 50 levels).
    static engine::Color 等级颜色(int64_t 平均等级);
    // The ten tier colours; a tier outside 0..9 takes the nearest end.
    static engine::Color 难度颜色(int64_t 档位);
    // "59秒", "2分5秒".
    static std::string 通关用时文本(double 秒);
    // A deep copy whose ranged effects ([low, high]) are rolled to a whole number in the range.
    static engine::Dictionary _随机化修饰器配置(const engine::Dictionary& 石头);

    // ---- State ----
    engine::Array 所有关卡;
    int64_t 当前地图索引 = 0;
    engine::Array 所有修饰器配置;
    engine::Dictionary 换界石图标缓存;  // stone id to its icon path
    // One entry per slot: {} or {"config": the rolled stone record}.
    engine::Array 已放入修饰器;

    // ---- Actions ----
    void _加载关卡列表();
    void _上一页();
    void _下一页();
    void _显示地图信息();
    void _显示通关时间();
    void _进入游戏();
    void _进入主城();
    void _关闭();
    // ---- Stone slots ----
    void _加载修饰器配置();
    void _刷新修饰器槽位显示();
    // A filled slot is emptied; an empty one opens the picker (answered, or nullptr).
    engine::Node* _on_修饰器槽位按下(int64_t 槽位);
    void _on_选择修饰器(int64_t 槽位, const engine::Dictionary& 石头);
    void _移除修饰器(int64_t 槽位);
    void _尝试恢复已保存修饰器();
    // Whether the bag holds one more of that stone than the slots other than `除外` take.
    bool _背包还有(std::string_view 编号, int64_t 除外) const;
    // The box's range follows the hero's level.
    void _更新自定义等级范围();
    void _on_自定义等级变化(double 值);
    // The shown bounds of the current map (custom level or the map's range with the offset).
    void _当前等级范围(int64_t& 下限, int64_t& 上限) const;
    bool 有地图() const { return 当前地图索引 >= 0 && 当前地图索引 < static_cast<int64_t>(所有关卡.size()); }
    const engine::Dictionary& 当前地图() const;

    // ---- Nodes ----
    engine::Control* 背景板;
    engine::Label* 关卡名称;
    engine::Label* 推荐等级;
    engine::Label* 地图大小;
    替身图标* 地图图标;
    engine::Button* 上一页按钮;
    engine::Button* 下一页按钮;
    engine::HBoxContainer* 页码指示器;
    engine::Label* 通关时间;
    engine::Button* 关闭按钮;
    engine::Button* 进入游戏按钮;
    engine::Button* 进入主城按钮;
    engine::HBoxContainer* 自定义等级容器;
    engine::SpinBox* 自定义等级输入框;
    engine::Button* 加号按钮;
    engine::Button* 减号按钮;
    engine::Button* 加号按钮100;
    engine::Button* 减号按钮100;
    engine::Button* 修饰器槽[修饰器槽数量];
    // The slot's text on two lines ("文字" inside the button: a button draws one line).
    engine::Label* 修饰器槽文字[修饰器槽数量];
    engine::CheckBox* 保存开关;
    cloud::SoftKeyboard* 软键盘() const;

private:
    void _刷新页码();
    void _步进自定义等级(double 步);
    void _保存设置();
    void _设置软键盘();
    // Shows the loading screen, then frees the panel and switches scene two frames later.
    void _切换场景(std::string_view 提示, std::string_view 场景);
    engine::Weak<cloud::SoftKeyboard> _软键盘;
    bool _切换中 = false;
};
