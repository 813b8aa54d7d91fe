#pragma once
// The equipment bag: the unique items of the bag (equipment, potions, relics) as a grid of item
// cells under nine tabs, best first; a tap opens the item's detail. Three auto-salvage switches,
// four batch salvage buttons behind their own confirmations, and the fill line of the three
// categories. Fills itself when it enters the tree, follows "物品更新" while there, and frees
// itself on its close button.
//
// Nodes: "遮罩/主面板/内容" with "顶栏/关闭按钮", "标签栏/<key>Tab", "装备数量",
// "装备滚动区/装备网格", "开关区/<switch>" and "分解按钮区/<button>".
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/ui/Control.h"

namespace engine {
class Button;
class CheckButton;
class ConfirmationDialog;
class GridContainer;
class Label;
class ScrollContainer;
class SceneRegistry;
}  // namespace engine

class 格子布局;

class 装备背包弹框 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/装备背包弹框";
    static constexpr std::array<std::string_view, 9> Tab列表 = {"全部", "武器", "防具", "头盔", "护手",
                                                               "鞋子", "饰品", "药剂", "遗物"};

    装备背包弹框();
    std::string_view class_name() const override { return "装备背包弹框"; }
    static void 注册场景(engine::SceneRegistry& 场景表);

    // Whether a bag entry is listed under a tab (only equipment, potions and relics ever are).
    static bool Tab过滤(const engine::Dictionary& 条目, std::string_view tab);
    // "装备 %d/%d  药剂 %d/%d  遗物 %d/%d" over the whole bag.
    static std::string 数量文字(const engine::Array& 背包);
    // What the relic salvage pays for one relic of that quality.
    static int64_t 遗物分解价格(std::string_view 品质);

    void _切换Tab(std::string_view key);
    void _刷新装备列表();
    void _点击装备物品(const engine::Dictionary& 条目);
    void _on_关闭按钮();

    // The batch buttons: each counts first, then asks (answers the dialog, null when there
    // was nothing to salvage).
    engine::ConfirmationDialog* _on_分解药剂();
    engine::ConfirmationDialog* _on_分解全部药剂();
    engine::ConfirmationDialog* _on_分解红色装备();
    engine::ConfirmationDialog* _on_分解遗物();
    // Removes and pays every unlocked relic at once, or nothing when the spirit stones would
    // not fit. Answers the number removed.
    int64_t _执行分解遗物();

    const std::string& 当前Tab() const { return _当前Tab; }
    // The entries shown, in display order: the bag's live entries.
    const std::vector<engine::Dictionary>& 装备物品列表() const { return _装备物品列表; }
    engine::Node* 当前详情弹窗() const { return _当前详情弹窗.get(); }
    engine::ConfirmationDialog* 分解确认框() const;
    // The cell of the i-th shown entry.
    格子布局* 格子(size_t i) const;
    int 重建次数() const { return _重建次数; }

    engine::Button* 关闭按钮 = nullptr;
    engine::Button* 关闭区域 = nullptr;
    std::array<engine::Button*, 9> Tab按钮{};
    engine::ScrollContainer* 装备滚动区 = nullptr;
    engine::GridContainer* 装备网格 = nullptr;
    engine::Label* 装备数量 = nullptr;
    engine::CheckButton* 自动分解白蓝黄 = nullptr;
    engine::CheckButton* 自动分解白色遗物 = nullptr;
    engine::CheckButton* 自动分解蓝色遗物 = nullptr;
    engine::Button* 分解药剂 = nullptr;
    engine::Button* 分解全部药剂 = nullptr;
    engine::Button* 分解红色装备 = nullptr;
    engine::Button* 分解红色装备2 = nullptr;

protected:
    void _ready() override;
    void _exit_tree() override;

private:
    // Fills a cell for the entry: the one given (kept from the last build) or a new one.
    格子布局* _创装备物品卡片(const engine::Dictionary& 条目, 格子布局* 格 = nullptr);
    engine::ConfirmationDialog* _确认(std::string_view 标题, std::string_view 文字, std::function<void()> 执行);
    void _切换开关(int 开关, bool 开启);
    void _安排刷新();
    void _订阅(bool on);

    std::string _当前Tab = "全部";
    std::vector<engine::Dictionary> _装备物品列表;
    engine::Weak<engine::Node> _当前详情弹窗;
    engine::Weak<engine::ConfirmationDialog> _确认框;
    bool _装备详情已加载 = false;
    bool _刷新已安排 = false;
    bool _已订阅 = false;
    int _重建次数 = 0;
    int64_t _格子序号 = 0;
};
