#pragma once
// The skills panel, tab 0 of the main screen: every enabled skill of the catalogue in four
// grids by category (unlocked before locked, each part in catalogue order) and the four
// loadout slots. A tap on a skill opens the skill detail; a press on a filled slot opens the
// modify popup. The panel changes no game state: it redraws on the popups' events.
//
// Gestures: an item keeps the pointer drag; a press that stays within 6 px until its release
// is a tap, one that ever went further scrolls the list with the pointer and opens nothing.
// On the bare list the scroll area's own drag scrolls.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/render/Vec2.h"
#include "engine/ui/Control.h"

namespace engine {
class Label;
class PanelContainer;
class ScrollContainer;
class VBoxContainer;
class GridContainer;
}  // namespace engine
class 功法网格项;
class 替身图标;

class 功法面板 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/功法面板";
    static constexpr std::string_view 节点名 = "功法面板";
    static constexpr std::string_view 详情场景 = "场景/主界面/功法详情";
    static constexpr std::string_view 修改弹框场景 = "场景/主界面/功法修改弹框";
    // How far a press may move and still be a tap; the scroll area's own drag dead zone.
    static constexpr double 点击阈值 = 6.0;
    static constexpr double 列表拖动死区 = 4.0;

    功法面板();
    std::string_view class_name() const override { return "功法面板"; }
    // The panel and its grid item.
    static void 注册场景();

    void _enter_tree() override;
    void _exit_tree() override;

    void _生成功法列表();
    void _刷新已装备功法();
    void _功法已装备(const engine::Variant& 数据);
    void _功法已升级(const engine::Variant& 数据);
    void _功法已解锁(const engine::Variant& 数据);
    void _打开功法详情(const engine::Dictionary& 功法);
    void _打开功法修改弹框(const engine::Dictionary& 功法, int64_t 槽位);
    void _已装备槽点击(int64_t 槽位);

    // The shown record of a catalogue entry: an unlocked skill takes its level from the learned
    // list (else its own "level", else 1); a locked one is an unchanged copy.
    static engine::Dictionary 展示记录(const engine::Dictionary& 目录项, bool 已解锁);
    bool _可解锁(const engine::Dictionary& 功法) const;

    engine::ScrollContainer* 滚动区() const { return scroll_; }
    engine::VBoxContainer* 列表容器() const { return list_; }
    // The grid of a category, or nullptr for one that is none of the four.
    engine::GridContainer* 分组网格(std::string_view 类别) const;

    // Gesture state (read by tests).
    const engine::Dictionary& 待打开功法() const { return pending_; }
    bool 项拖动中() const { return item_drag_; }
    bool 列表拖动中() const { return list_drag_; }
    bool 点击已阻止() const { return tap_blocked_; }

private:
    struct 槽位 {
        engine::PanelContainer* 面板 = nullptr;
        替身图标* 图标 = nullptr;
        engine::Label* 名称 = nullptr;
        bool 可点击 = false;
    };

    void _建立槽位(engine::Control* 容器, int64_t 序号);
    void _应用槽位样式(int64_t 序号, bool 已装备);
    功法网格项* _创建功法项(const engine::Dictionary& 功法, bool 已解锁);
    void _项输入(功法网格项* 项, const engine::InputEvent& e);
    void _列表输入(const engine::InputEvent& e);
    void _滚动列表(double 垂直变化);

    engine::ScrollContainer* scroll_ = nullptr;
    engine::VBoxContainer* list_ = nullptr;
    std::array<engine::GridContainer*, 4> grids_{};
    std::array<槽位, 4> slots_{};

    engine::Dictionary pending_;
    engine::ObjectId pressed_item_;
    engine::Vec2 item_press_;
    bool item_drag_ = false;
    engine::Vec2 list_press_;
    bool list_drag_ = false;
    bool tap_blocked_ = false;
};
