#pragma once
// The equipped-skill modify popup: one loadout skill with its two support-gem sockets. A
// socket press opens the gem picker (bag gems that fit this skill, never two of one catalogue
// id in one skill); picking one writes it at once into the live loadout record and the slot's
// gem memory. "保存" and "卸下宝石" save every shard and close; "卸下功法" takes the skill off
// its slot; the cross and the backdrop only close.
//
// Gems never leave the bag: a socket holds a copy that keeps the bag entry's "id".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/ui/Control.h"
#include "game/主界面/功法弹框入口.h"

namespace engine {
class Button;
class Label;
class PanelContainer;
class ScrollContainer;
class VBoxContainer;
}  // namespace engine
class 替身图标;

class 功法修改弹框 : public engine::Control, public 功法修改入口 {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/功法修改弹框";
    static constexpr std::string_view 节点名 = "功法修改弹框";

    功法修改弹框();
    std::string_view class_name() const override { return "功法修改弹框"; }
    static void 注册场景();
    void _enter_tree() override;

    void 展示功法(engine::Dictionary 功法, int64_t 槽位) override;

    void _打开宝石选择(int64_t 插槽);
    void _关闭宝石选择();
    void _镶嵌宝石(const engine::Dictionary& 宝石);
    void _on_卸下宝石();
    void _卸下功法();
    void _保存修改();
    void _关闭();

    // The icon path of a catalogue id through the remote configuration, cached per popup
    // ("" when there is none; a failed lookup is cached too).
    std::string _获取宝石图标(const std::string& 编号);
    // A deep copy of a socketed gem completed from the gem table (by "编号", else its "id").
    engine::Dictionary _补全宝石装备数据(const engine::Dictionary& 宝石);

    const engine::Array& 插槽() const { return _宝石装备; }
    int64_t 选择中插槽() const { return _选择插槽; }
    engine::Control* 选择层() const { return picker_; }
    engine::VBoxContainer* 宝石列表() const { return picker_list_; }
    engine::Label* 加成汇总() const { return summary_; }
    // How many times the remote configuration was asked for the dropped-items file.
    int 图标查询次数() const { return _图标查询次数; }

    engine::Button* 关闭按钮 = nullptr;
    engine::Button* 保存按钮 = nullptr;
    engine::Button* 卸下宝石按钮 = nullptr;
    engine::Button* 卸下按钮 = nullptr;

private:
    struct 插槽节点 {
        engine::PanelContainer* 面板 = nullptr;
        替身图标* 图标 = nullptr;
        engine::Label* 名称 = nullptr;
    };
    void _读取宝石表();
    void _刷新插槽();
    void _刷新加成效果汇总();
    void _记入装备(bool 日志);
    void _添加选择项(const engine::Dictionary& 宝石);

    engine::Dictionary _功法数据;
    int64_t _槽位索引 = -1;
    engine::Array _宝石装备;
    int64_t _选择插槽 = -1;
    engine::Array _宝石定义;
    bool _已读宝石表 = false;
    engine::Dictionary _图标缓存;
    int _图标查询次数 = 0;

    替身图标* icon_ = nullptr;
    engine::Label* name_ = nullptr;
    engine::Label* quality_ = nullptr;
    engine::Label* level_ = nullptr;
    engine::Label* desc_ = nullptr;
    engine::Label* gem_title_ = nullptr;
    engine::Control* socket_row_ = nullptr;
    engine::Label* summary_ = nullptr;
    std::array<插槽节点, 2> sockets_{};
    engine::Control* picker_ = nullptr;
    engine::ScrollContainer* picker_scroll_ = nullptr;
    engine::VBoxContainer* picker_list_ = nullptr;
};
