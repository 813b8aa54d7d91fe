/*
 * Shows a table with one row for each rebirth tier, under headings that stay put while the rows
 * scroll. The constructor builds the frame and leaves the list empty. Entering the tree asks 层数
 * for the number of tiers and creates the rows, which fetch their own bonus from GlobalData.
 */
#include "game/主界面/转生一览表.h"

#include <algorithm>

#include "engine/core/Callable.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "game/主界面/转生数据条目.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/弹框外观.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using C = engine::UiColors;

void 转生一览表::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 转生一览表(); });
}

// A non-empty percentage table selects the first rule: the highest 次数 in the unlock list, but at
// least 100. Otherwise the per-tier table decides, with at least 8. An unlock at 120 therefore
// gives 120 tiers, one at 50 gives 100. Entries of the wrong type are skipped.
int64_t 转生一览表::层数(const Dictionary& 配置) {
    auto rows = [&](std::string_view key) -> const Array* {
        const Variant* v = 配置.find(key);
        return v != nullptr && v->is_array() ? &v->array_ref() : nullptr;
    };
    const Variant* percent = 配置.find("百分比基础表");
    if (percent != nullptr && percent->is_dict() && !percent->dict_ref().empty()) {
        int64_t most = 0;
        if (const Array* list = rows("解锁配置")) {
            for (const Variant& r : *list) {
                if (r.is_dict()) most = std::max(most, r.dict_ref().get_int("次数", 0));
            }
        }
        return std::max<int64_t>(100, most);
    }
    int64_t most = 0;
    if (const Array* list = rows("转生属性加成表")) {
        for (const Variant& r : *list) {
            if (r.is_dict()) most = std::max(most, r.dict_ref().get_int("转生次数", 1));
        }
    }
    return std::max<int64_t>(8, most);
}

转生一览表::转生一览表() : Control(节点名) {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    add_child(new DimOverlay("遮罩"));
    PanelContainer* panel = 弹框外观::居中面板(this, {680, 1160});
    auto* body = panel->add_child(new VBoxContainer("内容"));
    body->set_separation(12);
    关闭按钮 = 弹框外观::标题栏(body, "转生一览");

    Label* note = 弹框外观::标签(body, "说明", "每一转累计持有的全部加成", 18, C::TEXT_DIM);
    note->set_horizontal_alignment(HAlign::CENTER);

    // Headings over the rows' cells (the same widths and margins).
    auto* heads = body->add_child(new HBoxContainer("表头"));
    heads->set_separation(10);
    auto head = [&](std::string_view text, double width) {
        Label* l = 弹框外观::标签(heads, text, text, 18, C::GOLD_MUTED);
        l->set_custom_minimum_size({width, 0});
        return l;
    };
    // This spacer of 1 and the separation of 10 indent the headings by 11, close to the rows'
    // inner margin of 10. The widths 92, 206 and 64 repeat those of the cells in 转生数据条目 and have
    // to change together with them.
    heads->add_child(new Control("缩进"))->set_custom_minimum_size({1, 0});
    head("转数", 92);
    head("基础属性", 206);
    head("攻击", 64);
    head("百分比属性", 0)->set_h_size_flags(SIZE_EXPAND_FILL);

    列表 = body->add_child(new ScrollContainer("列表"));
    列表->set_horizontal_mode(ScrollMode::DISABLED);
    列表->set_v_size_flags(SIZE_EXPAND_FILL);
    列表容器 = 列表->add_child(new VBoxContainer("列表容器"));
    列表容器->set_h_size_flags(SIZE_EXPAND_FILL);
    列表容器->set_separation(6);
}

void 转生一览表::_ready() {
    关闭按钮->pressed.connect(engine::Callable(this, "_关闭", [this] { queue_free(); }));
}

void 转生一览表::_enter_tree() { _生成一览表(); }

void 转生一览表::_生成一览表() {
    // Old rows go first, so entering the tree a second time does not double the table.
    弹框外观::清空子节点(列表容器);
    GlobalData* gd = GlobalData::instance();
    // Without GlobalData the empty configuration still yields 8 rows, whose labels stay blank.
    const int64_t tiers = 层数(gd != nullptr ? gd->转生配置表 : Dictionary());
    for (int64_t n = 1; n <= tiers; ++n) {
        auto* row = new 转生数据条目();
        // The tier is set before the row joins the list, so a row entering the tree already knows
        // what to show.
        row->设置转生次数(n);
        列表容器->add_child(row);
    }
}
