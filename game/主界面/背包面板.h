#pragma once
// The bag panel, tab 3 of the main screen: the stackable part of the bag under three tabs
// (world-changing stones, materials, support gems) as a 6-column grid of material cells, each
// tab cut to its cap. A tapped cell opens the item detail (or the support-gem detail for a gem),
// and the panel carries out what the detail asks: use, use ×10, discard, combine, salvage. The
// gem tab adds a one-click salvage of every free gem; the gem bag can be cleared.
//
// Nodes: "布局/标签栏/{换界石标签, 材料标签, 宝石标签}", "布局/物品网格滚动/物品网格",
// "布局/宝石分解按钮区/一键分解宝石" and "布局/功能区/清空宝石背包".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/ui/Control.h"

namespace engine {
class Button;
class GridContainer;
class HBoxContainer;
class ScrollContainer;
class SceneRegistry;
}  // namespace engine
class 格子布局;
class 确认弹框;
class 物品详情;

class 背包面板 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/背包面板";
    static constexpr std::string_view 宝石详情路径 = "场景/主界面/辅助宝石详情";
    static constexpr std::array<std::string_view, 3> 标签名称 = {"换界石", "材料", "宝石"};
    static constexpr int 列数 = 6;
    static constexpr int64_t 宝石分解精华 = 5;

    背包面板();
    std::string_view class_name() const override { return "背包面板"; }
    static void 注册场景(engine::SceneRegistry& 场景表);

    // Which tab a record belongs to (-1: none).
    static int _物品标签(const engine::Dictionary& 物品);
    static bool _物品属于标签(const engine::Dictionary& 物品, int 标签) { return _物品标签(物品) == 标签; }
    static int64_t 标签上限(int 标签);
    static engine::Color 品质颜色(std::string_view 品质);
    static bool 是宝石(const engine::Dictionary& 物品);

    void 切换标签(int 标签);
    void _生成背包网格();
    void _显示物品详情(const engine::Dictionary& 副本);

    // What the item detail asks for.
    void _执行使用物品(const engine::Dictionary& 物品, int64_t 数量);
    确认弹框* _on_丢弃物品(const engine::Dictionary& 物品);
    void _执行丢弃(const engine::Dictionary& 物品, int64_t 数量);
    void _on_合成物品(const engine::Dictionary& 物品);
    确认弹框* _on_分解物品(const engine::Dictionary& 物品);
    // The gem buttons: each answers its confirmation, or null when there is nothing to do.
    确认弹框* _on_一键分解宝石();
    确认弹框* _on_清空宝石背包();
    int64_t _执行分解宝石();
    int64_t _执行清空宝石();

    int 当前标签页() const { return _当前标签页; }
    int 重建次数() const { return _重建次数; }
    格子布局* 格子(size_t i) const;
    engine::Node* 当前物品详情() const { return _物品详情.get(); }
    engine::Node* 当前宝石详情() const { return _宝石详情.get(); }

    std::array<engine::Button*, 3> 标签按钮{};
    engine::ScrollContainer* 物品网格滚动 = nullptr;
    engine::GridContainer* 物品网格 = nullptr;
    engine::HBoxContainer* 宝石分解按钮区 = nullptr;
    engine::Button* 宝石分解按钮 = nullptr;
    engine::Button* 清空宝石背包 = nullptr;

protected:
    void _ready() override;

private:
    void _刷新标签样式();
    void _刷新标签文字();
    void _安排重建();
    void _保存并上传(bool 升级卡);
    void _关闭物品详情();

    int _当前标签页 = 0;
    int _重建次数 = 0;
    bool _重建已安排 = false;
    bool _已连接 = false;
    engine::Weak<engine::Node> _物品详情;
    engine::Weak<engine::Node> _宝石详情;
};
