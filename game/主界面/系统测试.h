#pragma once
// The developer test panel (scene "场景/系统测试", debug builds only): a list of one-tap actions
// under gold group headers. None asks for confirmation; each changes GlobalData, saves the shard
// it changed and logs a line.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/ItemList.h"

namespace engine {
class SceneRegistry;
}  // namespace engine

class 系统测试 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/系统测试";
    static constexpr std::string_view 战斗场景路径 = "场景/战斗/战斗场景";
    using 操作 = void (系统测试::*)();

    系统测试();
    std::string_view class_name() const override { return "系统测试"; }
    void _ready() override;

    // Registers the panel's scene, only in a debug build (a release build has no panel at all).
    static void 注册场景(engine::SceneRegistry& 表);

    void _添加分组(std::string_view 标题);
    void _添加功能项(std::string_view 文本, 操作 op);
    void _on_功能选中(int 索引);
    void _on_关闭();

    engine::ItemList* 功能列表() const { return list_.get(); }
    engine::Button* 关闭按钮() const { return close_.get(); }
    // The list index of the entry with that text, or -1.
    int 条目索引(std::string_view 文本) const;

    void _添加测试材料();
    void _添加测试宝石();
    void _添加换界石();
    void _生成升级卡();
    void _加灵石();
    void _升10级();
    void _升100级();
    void _生成旋风斩武器();
    void _生成护甲装备全套();
    void _清除背包();
    void _进入世界Boss测试();

private:
    void _升级(int64_t 级数);

    engine::Weak<engine::ItemList> list_;
    engine::Weak<engine::Button> close_;
    std::vector<操作> ops_;
};
