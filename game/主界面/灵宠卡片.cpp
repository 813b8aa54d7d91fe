/*
 * Shows one owned pet at a time and lets the player page through them and choose which one
 * follows. The constructor builds the controls and connects the buttons; `_ready` then copies the
 * owned pets from the global data and opens on the one that follows. The arrows change `当前索引` and
 * redraw through `_显示当前灵宠`. The follow button changes the global data, and its caption is then
 * worked out again from there.
 */
#include "game/主界面/灵宠卡片.h"

#include <string>
#include <vector>

#include "engine/core/Strings.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Callable;
using engine::Color;
using engine::Dictionary;
using engine::Variant;
using C = engine::UiColors;

namespace {

constexpr Color kPetColour = Color::rgba8(0x5B, 0xB8, 0x8C);

// Ids are compared as text, so one stored as a string and one stored as another type match when
// their text is equal. A missing id gives an empty string.
std::string id_of(const Dictionary& d) {
    const Variant& v = d.get("id");
    return v.is_nil() ? std::string() : (v.is_string() ? v.as_string() : v.to_text());
}

engine::Button* 箭头(engine::Control* parent, std::string_view name, std::string_view text) {
    auto* b = parent->add_child(new engine::Button(name, text));
    b->set_flat(true);
    b->set_font_size(34);
    b->set_font_color(C::GOLD_MUTED);
    b->set_custom_minimum_size({56, 0});
    return b;
}

}  // namespace

灵宠卡片::灵宠卡片() : PanelContainer("灵宠卡片") {
    using namespace engine;
    auto style = StyleBoxFlat::make_rounded(C::PANEL, 14, 1, C::GOLD_MUTED.with_alpha(0.5f));
    style->set_content_margin_all(12);
    set_style(style);

    auto* row = add_child(new HBoxContainer("行"));
    row->set_separation(10);
    左按钮 = 箭头(row, "左按钮", "‹");
    图标 = row->add_child(new 替身图标("图标"));
    图标->set_custom_minimum_size({96, 96});
    图标->set_v_size_flags(SIZE_SHRINK_CENTER);
    图标->设置("", kPetColour, "");
    // The icon keeps its place in the row while invisible, so the text does not shift when a pet
    // appears.
    图标->set_modulate(engine::Color::transparent());  // until a pet is shown
    auto* info = row->add_child(new VBoxContainer("信息"));
    info->set_h_size_flags(SIZE_EXPAND_FILL);
    info->set_separation(4);
    名称 = info->add_child(new Label("名称", "暂无灵宠"));
    名称->set_font_size(24);
    名称->set_font_color(C::GOLD);
    描述 = info->add_child(new Label("描述", ""));
    描述->set_font_size(18);
    描述->set_font_color(C::TEXT);
    描述->set_autowrap(true);
    特殊效果 = info->add_child(new Label("特殊效果", ""));
    特殊效果->set_font_size(18);
    特殊效果->set_font_color(Color(0.55f, 0.85f, 1.0f, 1.0f));
    特殊效果->set_autowrap(true);
    跟随按钮 = info->add_child(new Button("跟随按钮", "跟随出战"));
    跟随按钮->set_font_size(20);
    跟随按钮->set_custom_minimum_size({160, 48});
    跟随按钮->set_h_size_flags(SIZE_SHRINK_BEGIN);
    右按钮 = 箭头(row, "右按钮", "›");

    左按钮->pressed.connect(Callable(this, "_on_左按钮", [this] { _on_左按钮(); }));
    右按钮->pressed.connect(Callable(this, "_on_右按钮", [this] { _on_右按钮(); }));
    跟随按钮->pressed.connect(Callable(this, "_on_跟随按钮", [this] { _on_跟随按钮(); }));
}

void 灵宠卡片::_ready() {
    GlobalData* g = GlobalData::instance();
    // The card pages through its own copy of the list, so pets gained later do not appear until
    // `_ready` runs again.
    灵宠列表 = g != nullptr ? g->已拥有灵宠.duplicate(false) : Array();
    当前索引 = 0;
    const std::string following = g != nullptr ? id_of(g->当前灵宠) : std::string();
    // With no pet following the search is skipped, as an empty id would match an entry that has
    // none. The card then opens on the first pet, as it also does when the id is not in the list.
    if (!following.empty()) {
        for (size_t i = 0; i < 灵宠列表.size(); ++i) {
            if (灵宠列表[i].is_dict() && id_of(灵宠列表[i].dict_ref()) == following) {
                当前索引 = static_cast<int64_t>(i);
                break;
            }
        }
    }
    _显示当前灵宠();
    const bool arrows = 灵宠列表.size() > 1;
    左按钮->set_visible(arrows);
    右按钮->set_visible(arrows);
    // Needed for an empty list, where `_显示当前灵宠` returns before it reaches the button.
    _刷新跟随按钮();
}

void 灵宠卡片::_on_左按钮() {
    const int64_t n = static_cast<int64_t>(灵宠列表.size());
    if (n == 0) return;
    // Adding n before the remainder keeps it from going negative: with three pets, index 0 gives
    // (0 - 1 + 3) % 3 = 2, the last one. The check above also avoids a division by zero.
    当前索引 = (当前索引 - 1 + n) % n;
    _显示当前灵宠();
}

void 灵宠卡片::_on_右按钮() {
    const int64_t n = static_cast<int64_t>(灵宠列表.size());
    if (n == 0) return;
    // Wraps at the end: with three pets, index 2 gives 3 % 3 = 0.
    当前索引 = (当前索引 + 1) % n;
    _显示当前灵宠();
}

// Asks the global data on each call instead of keeping a flag here, so the answer reflects a
// change made elsewhere.
bool 灵宠卡片::当前是跟随灵宠() const {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr || 当前索引 < 0 || 当前索引 >= static_cast<int64_t>(灵宠列表.size())) return false;
    const Variant& pet = 灵宠列表[static_cast<size_t>(当前索引)];
    return pet.is_dict() && id_of(pet.dict_ref()) == id_of(g->当前灵宠);
}

// Works as a toggle on the pet shown. The index needs no range check here, since the list is not
// empty and the arrows wrap within it.
void 灵宠卡片::_on_跟随按钮() {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr || 灵宠列表.empty()) return;
    if (当前是跟随灵宠()) {
        g->取消灵宠跟随();
    } else {
        g->设置跟随灵宠(灵宠列表[static_cast<size_t>(当前索引)].as_dict());
    }
    _刷新跟随按钮();
}

void 灵宠卡片::_显示当前灵宠() {
    // With no pets this leaves the placeholder name and the invisible icon from the constructor.
    if (当前索引 < 0 || 当前索引 >= static_cast<int64_t>(灵宠列表.size())) return;
    const Dictionary pet = 灵宠列表[static_cast<size_t>(当前索引)].as_dict();
    const std::string name = pet.get_string("name", "未知");
    名称->set_text(name);
    描述->set_text(pet.get_string("desc"));
    std::string effects;
    // The list form wins over the single one: when "special_effects" exists, "special_effect" is
    // not read, even if the list is empty. Two entries are shown joined as "A、B", and entries that
    // are not dictionaries are left out.
    if (pet.has("special_effects")) {
        std::vector<std::string> parts;
        for (const Variant& e : pet.get_array("special_effects")) {
            if (e.is_dict()) parts.push_back(e.dict_ref().get_string("desc"));
        }
        effects = engine::str::join(parts, "、");
    } else if (pet.has("special_effect")) {
        effects = pet.get_dict("special_effect").get_string("desc");
    }
    特殊效果->set_text(effects);
    图标->设置(pet.get_string("icon"), kPetColour, 替身图::缩写(name), 替身图::形状::圆形);
    // Undoes the transparency set in the constructor.
    图标->set_modulate(Color::white());
    // The caption belongs to the pet shown, so paging has to refresh it too.
    _刷新跟随按钮();
}

void 灵宠卡片::_刷新跟随按钮() {
    const bool following = 当前是跟随灵宠();
    跟随按钮->set_text(following ? "取消跟随" : "跟随出战");
    跟随按钮->set_font_color(following ? Color(1.0f, 0.5f, 0.4f, 1.0f) : Color(0.5f, 1.0f, 0.5f, 1.0f));
}
