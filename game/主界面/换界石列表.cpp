/*
 * Builds the card once in the constructor, then fills it for one slot in 打开, which keeps the slot
 * number and the callback for the later choice. Candidates come from the caller while held counts
 * come from GlobalData, so a stone the bag lacks gets no cell. A cell's 选中 signal leads to _选择,
 * which passes the slot and record to the callback before queueing the picker to be freed. Until
 * 打开 runs, the title is blank and there are no cells.
 */
#include "game/主界面/换界石列表.h"

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/Popups.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/换界石格子.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/弹框外观.h"

using engine::Color;
using engine::Dictionary;
using C = engine::UiColors;

void 换界石列表::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 换界石列表(); });
}

换界石列表::换界石列表() : Control(节点名) {
    using namespace engine;
    // Over the whole screen: the dim swallows presses beside the card, which sits centred.
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    add_child(new DimOverlay("遮罩"));
    auto* frame = add_child(new PanelContainer("底板"));
    frame->set_anchors_preset(LayoutPreset::CENTER);
    frame->set_offset(SIDE_LEFT, -卡片宽 / 2);
    frame->set_offset(SIDE_RIGHT, 卡片宽 / 2);
    frame->set_offset(SIDE_TOP, -卡片高 / 2);
    frame->set_offset(SIDE_BOTTOM, 卡片高 / 2);
    frame->set_mouse_filter(MouseFilter::STOP);
    frame->set_style(StyleBoxFlat::make_rounded(Color::rgba8(0x1E, 0x21, 0x2B), 14, 2, C::GOLD));
    弹框外观::标记主体(frame);
    // A sibling of the frame, not its child, so the centred rectangle is repeated with a margin of
    // 20: 560 by 620 leaves 520 by 580. Changing the frame's offsets means changing these too.
    auto* content = add_child(new VBoxContainer("内容容器"));
    content->set_anchors_preset(LayoutPreset::CENTER);
    content->set_offset(SIDE_LEFT, -卡片宽 / 2 + 20);
    content->set_offset(SIDE_RIGHT, 卡片宽 / 2 - 20);
    content->set_offset(SIDE_TOP, -卡片高 / 2 + 20);
    content->set_offset(SIDE_BOTTOM, 卡片高 / 2 - 20);
    content->set_separation(14);
    标题标签 = content->add_child(new Label("标题标签", ""));
    标题标签->set_font_size(28);
    标题标签->set_font_color(C::GOLD);
    标题标签->set_horizontal_alignment(HAlign::CENTER);
    auto* scroll = content->add_child(new ScrollContainer("滚动区域"));
    scroll->set_v_size_flags(SIZE_EXPAND_FILL);
    石头列表容器 = scroll->add_child(new GridContainer(4, "石头列表容器"));
    石头列表容器->set_columns(4);
    石头列表容器->set_h_size_flags(SIZE_EXPAND_FILL);
    // The hint sits in the grid among the cells, so clearing the grid has to skip it.
    空提示 = 石头列表容器->add_child(new Label("空提示", ""));
    空提示->set_font_size(22);
    空提示->set_font_color(C::TEXT_DIM);
    空提示->hide();
    关闭按钮 = content->add_child(new Button("关闭按钮", "关闭"));
    关闭按钮->set_custom_minimum_size({0, 64});
    关闭按钮->set_font_size(24);
    // Closing bypasses _选择, so the callback is not run.
    关闭按钮->pressed.connect(Callable(this, "_关闭", [this] { queue_free(); }));
}

void 换界石列表::打开(int64_t 槽位, std::string_view 槽位类型, const engine::Array& 候选, 选择回调 回调) {
    _槽位 = 槽位;
    _回调 = std::move(回调);
    标题标签->set_text(engine::format("选择换界石 [%s槽]", 槽位类型));
    for (engine::Node* child : 石头列表容器->children())
        if (child != 空提示) child->queue_free();
    // The queued cells are still children of the grid, so they are detached as well; otherwise a
    // repeated call could lay out old and new cells together. They are gathered first because
    // remove_child changes the list being walked.
    std::vector<engine::Node*> old;
    for (engine::Node* child : 石头列表容器->children())
        if (child != 空提示) old.push_back(child);
    for (engine::Node* child : old) 石头列表容器->remove_child(child);
    GlobalData* gd = GlobalData::instance();
    int made = 0;
    for (const engine::Variant& v : 候选) {
        if (!v.is_dict()) continue;
        const Dictionary stone = v.dict_ref();
        // Without GlobalData each stone counts as not held, which leaves only the hint.
        const int64_t held = gd != nullptr ? gd->获取物品数量(stone.get_string("编号")) : 0;
        if (held <= 0) continue;
        auto* cell = 石头列表容器->add_child(new 换界石格子());
        cell->设置数据(stone.get_string("名称"), held, stone.get_string("图标"),
                       Color::from_html(stone.get_string("颜色代码", "#FFFFFF"), Color(1, 1, 1, 1)));
        // Captured by value: stone ends with this turn of the loop, but the press comes later.
        cell->选中.connect(engine::Callable(this, "_选择", [this, stone] { _选择(stone); }));
        ++made;
    }
    空提示->set_text(engine::format("背包中没有[%s槽]类型的换界石\n击败怪物有概率掉落", 槽位类型));
    // Held counts of 2, 0 and 5 make two cells and keep the hint hidden.
    空提示->set_visible(made == 0);
}

void 换界石列表::_选择(const Dictionary& 石头) {
    if (_回调) _回调(_槽位, 石头);
    queue_free();
}
