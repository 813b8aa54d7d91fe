/*
 * Builds one equipment row and fills it from an item record, with the fill rules kept static so
 * that labels and icons outside the row can follow them too. The constructor creates the nodes;
 * 设置数据 then passes them to 填充 and sets the level label itself, because 填充 knows nothing of levels.
 * The same row can be filled again and again, so the empty and the worn branch each undo what the
 * other one set.
 */
#include "game/主界面/装备槽条目.h"

#include "engine/core/Format.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/词条数据.h"

using engine::Color;
using engine::Dictionary;
using engine::Label;
using C = engine::UiColors;

namespace {

// Long text is cut with an ellipsis.
Label* 文字(engine::Control* parent, std::string_view name, int size) {
    auto* l = parent->add_child(new Label(name, ""));
    l->set_font_size(size);
    l->set_text_overrun(engine::TextOverrun::ELLIPSIS);
    return l;
}

}  // namespace

// Returns the icon and not the socket around it, so hiding the icon leaves the frame in place.
替身图标* 装备槽条目::图标槽(engine::Control* 父, std::string_view 名称, double 边长) {
    using namespace engine;
    auto* socket = 父->add_child(new PanelContainer(std::string(名称) + "框"));
    auto style = StyleBoxFlat::make_rounded(Color(0, 0, 0, 0.35f), 10, 1, C::LINE.with_alpha(0.7f));
    socket->set_style(style);
    socket->set_v_size_flags(SIZE_SHRINK_CENTER);
    auto* icon = socket->add_child(new 替身图标(名称));
    icon->set_custom_minimum_size({边长, 边长});
    return icon;
}

装备槽条目::装备槽条目() : PanelContainer("装备槽条目") {
    using namespace engine;
    auto style = StyleBoxFlat::make_rounded(C::PANEL_LIGHT, 10, 1, C::LINE);
    style->set_content_margin_all(8);
    set_style(style);
    set_custom_minimum_size({250, 86});

    auto* row = add_child(new HBoxContainer("行"));
    row->set_separation(10);
    图标 = 图标槽(row, "图标", 66);
    auto* text = row->add_child(new VBoxContainer("文字"));
    text->set_h_size_flags(SIZE_EXPAND_FILL);
    text->set_separation(2);
    名称 = 文字(text, "名称", 22);
    品质 = 文字(text, "品质", 17);
    等级 = 文字(text, "等级", 17);
    等级->set_font_color(C::TEXT_DIM);
    强化等级 = row->add_child(new Label("强化等级", ""));
    强化等级->set_font_size(20);
    强化等级->set_font_color(C::GOLD);
    强化等级->set_outline(2, Color(0.25f, 0.15f, 0, 1));
    强化等级->set_v_size_flags(SIZE_SHRINK_BEGIN);
    强化等级->set_visible(false);
    子控件忽略指针(this);
}

// Runs a second time after the constructor, so that controls added under the row before it became
// ready are covered as well.
void 装备槽条目::_ready() { 子控件忽略指针(this); }

// Only the descendants are changed, at any depth; the node passed in keeps its own filter and can
// still receive the press. Nodes that are no controls are skipped, but their children are visited.
void 装备槽条目::子控件忽略指针(engine::Node* 节点) {
    for (engine::Node* child : 节点->children()) {
        if (auto* c = dynamic_cast<engine::Control*>(child)) c->set_mouse_filter(engine::MouseFilter::IGNORE);
        子控件忽略指针(child);
    }
}

Color 装备槽条目::显示颜色(const Dictionary& 物品) {
    const std::string html = 词条数据::获取品质显示色(物品.get_string("quality"), 物品.get_string("special_quality"));
    return Color::from_html(html, Color::white());
}

// The first key that exists wins, even if its value is 0. With equip_data {level: 12} and 等级 5 on
// the record itself the result is 12.
int64_t 装备槽条目::物品等级(const Dictionary& 物品) {
    const Dictionary data = 物品.get_dict("equip_data");
    for (const Dictionary* d : {&data, &物品}) {
        for (const char* key : {"等级", "level"}) {
            if (d->has(key)) return d->get_int(key, 1);
        }
    }
    return 1;
}

void 装备槽条目::填充(const Dictionary& 物品, std::string_view 默认名, 替身图标* 图标, Label* 名称, Label* 品质,
                    Label* 强化等级) {
    if (物品.empty()) {
        if (图标) {
            图标->设置("", 空槽灰, "");
            图标->set_modulate(Color::transparent());  // the socket behind it shows
        }
        if (名称) {
            名称->set_text(默认名);
            名称->set_font_color(空槽灰);
        }
        if (品质) 品质->set_text("");
        if (强化等级) 强化等级->set_visible(false);
        return;
    }
    const Color colour = 显示颜色(物品);
    const std::string name = 物品.get_string("name", 默认名);
    if (图标) {
        图标->设置(物品.get_string("icon"), colour, 替身图::缩写(name));
        // Undoes the transparency an empty fill left behind; without it a slot that was empty
        // before would keep an invisible icon.
        图标->set_modulate(Color::white());
    }
    if (名称) {
        名称->set_text(name);
        名称->set_font_color(colour);
    }
    if (品质) {
        const std::string quality = 物品.get_string("quality");
        const std::string grade = 物品.get_string("special_quality");
        // With a grade the label reads grade first, as in "S · 红色"; without one it shows the
        // quality alone.
        品质->set_text(grade.empty() ? quality : engine::format("%s · %s", grade, quality));
        品质->set_font_color(colour);
    }
    if (强化等级) {
        const int64_t plus = 物品.get_int("强化等级");
        强化等级->set_text(plus > 0 ? engine::format("+%d", plus) : std::string());
        // The badge appears from +1 on; 0 or less clears its text and hides it.
        强化等级->set_visible(plus > 0);
    }
}

void 装备槽条目::设置数据(std::string_view 新槽位名, const Dictionary& 物品) {
    槽位名_ = std::string(新槽位名);
    填充(物品, 新槽位名, 图标, 名称, 品质, 强化等级);
    等级->set_text(物品.empty() ? std::string() : engine::format("Lv.%d", 物品等级(物品)));
}
