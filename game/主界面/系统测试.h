#pragma once
// The developer test panel (scene "场景/系统测试", debug builds only): a list of one-tap actions
// under gold group headers. None asks for confirmation; each changes GlobalData, saves the shard
// it changed and logs a line.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/ui/AcceptDialog.h"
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
    void _生成橙红装备();
    void _生成特殊品质装备();
    void _选择特殊词条武器();
    void _生成护甲装备全套();
    void _模拟击败Boss10次();
    void _生成测试蓝色遗物();
    void _生成测试黄色遗物();
    void _生成测试橙色遗物();
    void _广告测试();
    void _清除背包();
    void _清理存档();
    void _进入世界Boss测试();

    // A red piece of that slot ("武器", "衣服", "鞋子" or "饰品"; anything else makes a weapon).
    static engine::Dictionary _构造特殊品质装备(std::string_view 槽位, std::string_view 基础品质,
                                               std::string_view 特殊品质, int64_t 等级);
    // The affix picker: the panel's child of this name, one button per pool entry under
    // "词条列表" (a 360 x 400 scrolling list, its rows in "词条列表/行").
    static constexpr std::string_view 词条选择弹框名 = "特殊词条选择";
    engine::AcceptDialog* 词条选择弹框() const;
    // Builds the special-affix weapon with that pool entry in front of its affixes.
    void _生成特殊词条武器(const engine::Dictionary& 词条);
    // The weapon's name without its leading "T" and special short name, or without what stands
    // before its last "的", "·" or "-".
    static std::string _武器基础名(const engine::Dictionary& 武器);

    // Game seconds between the wipe and the quit.
    static constexpr double 清理退出延迟 = 0.5;

private:
    // The inventory shard save and the empty 物品更新 that most actions end with.
    static void _存背包();
    static void _通知物品更新();
    void _升级(int64_t 级数);
    void _生成测试遗物(std::string_view 颜色, std::string_view 品质, int64_t 最低等级, std::string_view 编号前缀);

    engine::Weak<engine::ItemList> list_;
    engine::Weak<engine::Button> close_;
    std::vector<操作> ops_;
};
