#pragma once
// The reforge popup of the hub's blacksmith: rerolls one random affix of a worn equipment piece.
// A roll is paid in reforge stones and spirit stones at a price that rises with the rolls
// already paid on the piece; its result waits as a preview under the old affix until the
// player keeps it, discards it or pays for another. Once a result is kept, that position is
// the only one of the piece that can be reforged again.
//
// The popup works on the worn record itself (not a copy) and stores it back under its slot
// after each change, so the two counters travel with the piece wherever it goes. Bag entries
// are never touched.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/VBoxContainer.h"

namespace engine {
class Timer;
}
class 替身图标;

class 装备洗练弹框 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/装备洗练弹框";
    static constexpr std::string_view 节点名 = "装备洗练弹框";
    static constexpr std::string_view 洗练石ID = "refine_stone";
    static constexpr double 提示时长 = 2.0;

    static constexpr engine::Color 特殊色{0.25, 0.9, 0.35, 1.0};
    static constexpr engine::Color 攻击色{1.0, 0.45, 0.2, 1.0};
    static constexpr engine::Color 防御色{0.35, 0.7, 1.0, 1.0};
    static constexpr engine::Color 功能色{0.75, 0.55, 1.0, 1.0};
    static constexpr engine::Color 已洗练色{0.25, 0.9, 0.35, 1.0};
    static constexpr engine::Color 成功色{0.3, 0.9, 0.4, 1.0};
    static constexpr engine::Color 不足色{0.9, 0.3, 0.3, 1.0};

    装备洗练弹框();
    std::string_view class_name() const override { return "装备洗练弹框"; }
    static void 注册场景();

    void _ready() override;

    // {"洗练石", "灵石"} of the next roll on a piece with that many paid rolls.
    static engine::Dictionary _计算洗练消耗(int64_t 洗练次数);
    static engine::Color 品质色(std::string_view 品质);
    static engine::Color _获取词条颜色(std::string_view 词条ID);
    static bool 是特殊词缀(const engine::Dictionary& 词条);
    // "k: v" per final stat, the kind suffix dropped and "%" after a percentage.
    static std::string 效果文本(const engine::Dictionary& 词条);
    // The cost line of the buttons: "%s洗练石 %dw".
    static std::string 消耗文本(const engine::Dictionary& 消耗);

    // ---- Steps (public for tests and the preview scene)
    void _打开装备选择弹框();
    void _选择装备(std::string_view 槽位);
    void _显示装备详情();
    // Positions in "词条" of the random affixes, in list order.
    std::vector<int64_t> _获取随机词缀列表() const;
    void _执行洗练(int64_t 位置);
    void _执行再次洗练();
    void _执行保留(int64_t 位置);
    void _执行遗弃();
    // Answers whether the whole price was paid; on false nothing changed.
    bool _检查并扣除洗练材料(const engine::Dictionary& 消耗);
    // A new affix for the chosen slot at the piece's level; empty when the pool has none.
    engine::Dictionary _从词条池随机选一个() const;
    // The slot's pool entries the piece's level allows.
    std::vector<engine::Dictionary> _可选词条() const;
    void _显示提示(std::string_view 文本, engine::Color 颜色);
    void _关闭();

    // ---- State
    std::string _选中槽位;
    engine::Dictionary _选中装备;
    std::vector<int64_t> _显示索引映射;
    int64_t _预览真实索引 = -1;
    engine::Dictionary _预览词条;

    // ---- Nodes
    engine::Control* 遮罩;
    engine::PanelContainer* 面板;
    engine::Button* 关闭按钮;
    engine::Button* 底部关闭;
    engine::Button* 选择装备按钮;
    engine::Label* 持有标签;
    engine::Control* 装备信息区;
    替身图标* 装备图标;
    engine::Label* 装备名;
    engine::Label* 装备品质;
    engine::VBoxContainer* 装备基础属性;
    engine::Control* 分隔线2;
    engine::Label* 词缀标题;
    engine::ScrollContainer* 词缀列表;
    engine::VBoxContainer* 词缀容器;
    engine::Label* 空提示;
    engine::PanelContainer* 装备选择弹框;
    engine::ScrollContainer* 选择列表;
    engine::VBoxContainer* 选择容器;
    engine::Button* 取消选择;
    engine::PanelContainer* 提示面板;
    engine::Label* 提示文本;
    engine::Timer* 提示计时器;

private:
    void _on_遮罩按下();
    void _刷新持有();
    void _存回槽位();
    void _添加词缀行(int64_t 序号, int64_t 位置);
    int64_t _洗练次数() const;
    int64_t _已洗练索引() const;
};
