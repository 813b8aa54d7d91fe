#pragma once
// The item detail popup of the bag panel: one stackable entry with its name, count, icon and a
// description written for its kind, and the buttons use, use ×10, combine, discard and salvage.
// It changes nothing itself (but for a relic's use, which goes through the character panel's
// relic operation): each button sends the held record to the opener through its signal.
//
// Nodes: "遮罩/主面板/内容" with "标题栏/关闭按钮", "中心容器/{图标, 名称标签, 数量标签, 描述标签}"
// and "按钮区域/{使用按钮, 使用10按钮, 合成按钮, 丢弃按钮, 分解按钮}".
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"
#include "engine/core/Variant.h"
#include "engine/ui/Control.h"

namespace engine {
class Button;
class Label;
class SceneRegistry;
}  // namespace engine
class 替身图标;

class 物品详情 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/物品详情";
    static constexpr std::string_view 升级卡ID = "upgrade_card";

    物品详情();
    std::string_view class_name() const override { return "物品详情"; }
    static void 注册场景(engine::SceneRegistry& 场景表);

    // (物品数据)
    engine::Signal 使用物品{this, "使用物品"};
    // (物品数据, 使用数量)
    engine::Signal 使用物品数量{this, "使用物品数量"};
    engine::Signal 丢弃物品{this, "丢弃物品"};
    engine::Signal 合成物品{this, "合成物品"};
    engine::Signal 分解物品{this, "分解物品"};

    // Fills the popup from the record (the opener passes a copy) and shows it.
    void 显示(const engine::Dictionary& 物品数据);
    // Detaches the popup, frees it at the end of the frame and forgets the record.
    void 关闭();

    // The kind: "type", else "分类", else "".
    static std::string 种类(const engine::Dictionary& 物品);
    static std::string 名称(const engine::Dictionary& 物品);
    // The description as the popup shows it.
    static std::string 描述文字(const engine::Dictionary& 物品);
    // One line per affix: "name：" then its desc, or its final stats as " +%d%% key" / " +%d key".
    static std::string _格式化词条描述(const engine::Array& 词条);

    const engine::Dictionary& 物品数据() const { return _物品数据; }

    engine::Button* 关闭按钮 = nullptr;
    engine::Button* 关闭区域 = nullptr;
    替身图标* 图标 = nullptr;
    engine::Label* 名称标签 = nullptr;
    engine::Label* 数量标签 = nullptr;
    engine::Label* 描述标签 = nullptr;
    engine::Button* 使用按钮 = nullptr;
    engine::Button* 使用10按钮 = nullptr;
    engine::Button* 合成按钮 = nullptr;
    engine::Button* 丢弃按钮 = nullptr;
    engine::Button* 分解按钮 = nullptr;

protected:
    void _ready() override;

private:
    void _设置按钮();
    void _检查合成规则();
    void _on_使用();
    void _on_使用10();
    void _on_合成();
    void _on_丢弃();
    void _on_分解();
    int64_t _数量() const;

    engine::Dictionary _物品数据;
};
