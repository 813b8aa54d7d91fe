/*
 * Builds the popup's whole widget tree once, hidden, then fills it with ready-made text. 刷新属性
 * writes into value labels that stay for the popup's life, while the bonus breakdown is torn down
 * and rebuilt each time because its row count varies. Fill and 打开 are separate steps, so the text
 * can be in place before anything shows. The close button, Escape and a press beside the panel all
 * end in _on_关闭按钮.
 */
#include "game/主界面/人物属性弹框.h"

#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/HSeparator.h"
#include "engine/ui/Popups.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/启动页面外观.h"
#include "game/通用/弹框外观.h"

using engine::Array;
using engine::Callable;
using engine::Color;
using engine::Dictionary;
using engine::Label;
using engine::Variant;
using C = engine::UiColors;

namespace {

constexpr Color kLoss = Color(0.95f, 0.4f, 0.4f, 1.0f);
constexpr Color kLilac = Color(0.9f, 0.7f, 1.0f, 1.0f);


}  // namespace

人物属性弹框::人物属性弹框() : Control("人物属性弹框") {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    auto* dim = add_child(new DimOverlay("遮罩"));
    dim->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    面板 = 弹框外观::居中面板(this, {660, 0});
    auto* body = 面板->add_child(new VBoxContainer("内容"));
    body->set_separation(14);
    关闭按钮 = 弹框外观::标题栏(body, "人物属性");
    弹框外观::旁侧按下(dim, 面板, [this] { _on_关闭按钮(); });

    // Two stats per line: label, value, label, value.
    属性详情网格 = body->add_child(new GridContainer(4, "属性详情网格"));
    属性详情网格->set_columns(4);
    属性详情网格->add_theme_constant_override("h_separation", 12);
    属性详情网格->add_theme_constant_override("v_separation", 10);
    // Each entry adds two cells to the four-column grid, so entries 0 and 1 share the first line.
    // 数值_[i] keeps the index of 属性行[i], which 数值标签 and 刷新属性 rely on.
    for (size_t i = 0; i < std::size(属性行); ++i) {
        Label* name = 启动页面外观::文字(属性详情网格, std::string(属性行[i].键) + "标签", 属性行[i].标签, 21, C::TEXT_DIM);
        name->set_custom_minimum_size({118, 0});
        数值_[i] = 启动页面外观::文字(属性详情网格, 属性行[i].键, "0", 21, C::TEXT);
        数值_[i]->set_h_size_flags(SIZE_EXPAND_FILL);
        数值_[i]->set_text_overrun(TextOverrun::SHRINK);
    }

    body->add_child(new HSeparator());
    Label* sub = 启动页面外观::文字(body, "明细标题", "经验加成明细", 24, C::GOLD_MUTED);
    sub->set_horizontal_alignment(HAlign::LEFT);
    加成明细网格 = body->add_child(new GridContainer(2, "加成明细网格"));
    加成明细网格->set_columns(2);
    加成明细网格->add_theme_constant_override("h_separation", 16);
    加成明细网格->add_theme_constant_override("v_separation", 8);

    关闭按钮->pressed.connect(Callable(this, "_on_关闭按钮", [this] { _on_关闭按钮(); }));
    Popups::close_on_escape(this, [this] { _on_关闭按钮(); });
    set_visible(false);
}

Label* 人物属性弹框::数值标签(std::string_view 键) const {
    for (size_t i = 0; i < std::size(属性行); ++i) {
        if (键 == 属性行[i].键) return 数值_[i];
    }
    return nullptr;
}

// A key missing from the sheet shows "0" rather than keeping its old text. The breakdown differs:
// without an array under its key, the previous rows stay.
void 人物属性弹框::刷新属性(const Dictionary& 属性值) {
    for (size_t i = 0; i < std::size(属性行); ++i) {
        const Variant& v = 属性值.get(属性行[i].键);
        数值_[i]->set_text(v.is_nil() ? std::string("0") : v.is_string() ? v.as_string() : v.to_text());
    }
    if (const Variant* rows = 属性值.find("经验加成明细"); rows != nullptr && rows->is_array()) {
        刷新经验加成明细(rows->array_ref());
    }
}

// Old rows are freed at once, not queued, so the grid is empty before new cells go in; the loop
// takes child 0 each time because the list shrinks.
void 人物属性弹框::刷新经验加成明细(const Array& 明细) {
    while (加成明细网格->child_count() > 0) 加成明细网格->child(0)->free();
    for (const Variant& v : 明细) {
        if (!v.is_dict()) continue;
        const Dictionary& row = v.dict_ref();
        Label* source = 启动页面外观::文字(加成明细网格, "来源", row.get_string("来源"), 21, C::TEXT);
        source->set_h_size_flags(engine::SIZE_EXPAND_FILL);
        const std::string bonus = row.get_string("加成");
        // Only an ASCII hyphen at the start marks a loss: "-20%" turns red, while "+50%" and the
        // placeholder "—" stay lilac.
        Label* value = 启动页面外观::文字(加成明细网格, "加成", bonus, 21, bonus.starts_with("-") ? kLoss : kLilac);
        value->set_horizontal_alignment(engine::HAlign::RIGHT);
        value->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    }
}

void 人物属性弹框::打开() {
    set_visible(true);
}

void 人物属性弹框::_on_关闭按钮() {
    // Several controls can ask to close within one frame; this guard keeps 关闭弹框 from being emitted
    // twice. Hiding comes first because queue_free removes the popup only later.
    if (is_queued_for_deletion()) return;
    set_visible(false);
    关闭弹框.emit();
    queue_free();
}
