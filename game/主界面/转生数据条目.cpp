/*
 * Shows the bonus of one rebirth tier as a row of four cells. 设置转生次数 stores the tier, and _填充
 * fetches its bonus from GlobalData and turns it into text through the static helpers. Filling
 * happens on entering the tree, or at once when the tier changes while the row is already in it,
 * so both orders of calls work.
 */
#include "game/主界面/转生数据条目.h"

#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Numbers.h"
#include "engine/core/Strings.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/弹框外观.h"

using engine::Dictionary;
using engine::Label;
using engine::format;
using C = engine::UiColors;

namespace {

// Missing and non-numeric entries read as 0, which the texts then leave out; fractions are cut
// off.
int64_t 取值(const Dictionary& b, std::string_view key) {
    const engine::Variant* v = b.find(key);
    return v != nullptr && v->is_number() ? engine::num::trunc_to_int(v->as_float()) : 0;
}

// Pairs the caption shown with the key it is read from. Both are views, so the text behind them
// must outlive the call; the callers pass literals.
struct 项 {
    std::string_view 名称;
    std::string_view 键;
};

// Segments of the positive values, joined by two blanks; "无" when none.
std::string 拼接(const Dictionary& b, std::initializer_list<项> items, bool percent) {
    std::vector<std::string> parts;
    for (const 项& it : items) {
        const int64_t v = 取值(b, it.键);
        // Zero and negative values are dropped: attack 120, defence 0 and life 500 give "攻击 +120
        // 生命 +500".
        if (v > 0) parts.push_back(percent ? format("%s +%d%%", it.名称, v) : format("%s +%d", it.名称, v));
    }
    return parts.empty() ? std::string("无") : engine::str::join(parts, "  ");
}

}  // namespace

void 转生数据条目::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 转生数据条目(); });
}

std::string 转生数据条目::基础属性文本(const Dictionary& b) {
    return 拼接(b, {{"攻击", "攻击力_固定"}, {"防御", "防御力_固定"}, {"生命", "最大生命值_固定"}, {"灵力", "最大灵力_固定"}},
                false);
}

std::string 转生数据条目::攻击百分比文本(const Dictionary& b) {
    const int64_t v = 取值(b, "攻击力_百分比");
    return v > 0 ? format("+%d%%", v) : std::string("无");
}

// The attack percentage is missing from this list because it has a cell of its own.
std::string 转生数据条目::百分比属性文本(const Dictionary& b) {
    return 拼接(b,
                {{"生命", "最大生命值_百分比"},
                 {"防御", "防御力_百分比"},
                 {"经验", "经验加成_百分比"},
                 {"移速", "移动速度_百分比"},
                 {"暴击率", "暴击率_百分比"},
                 {"暴击伤害", "暴击伤害_百分比"},
                 {"减伤", "伤害减免_百分比"},
                 {"掉落", "掉落加成_百分比"}},
                true);
}

转生数据条目::转生数据条目() : PanelContainer(节点名) {
    using namespace engine;
    auto style = StyleBoxFlat::make_rounded(Color::rgba8(0x1E, 0x21, 0x2B), 8, 1, C::LINE);
    style->set_content_margin_all(10);
    set_style(style);
    auto* row = add_child(new HBoxContainer("行"));
    row->set_separation(10);
    // The widths have to match the headings in 转生一览表; the last cell passes 0 and expands over what
    // is left.
    auto cell = [&](std::string_view name, double width, int size, Color colour) {
        Label* l = 弹框外观::标签(row, name, "", size, colour);
        l->set_custom_minimum_size({width, 0});
        l->set_autowrap(true);
        l->set_vertical_alignment(VAlign::CENTER);
        return l;
    };
    转数标签 = cell("转数标签", 92, 20, C::GOLD);
    基础属性标签 = cell("基础属性标签", 206, 16, C::TEXT);
    攻击百分比标签 = cell("攻击百分比标签", 64, 16, Color::rgba8(0xFF, 0x9A, 0x5A));
    百分比属性标签 = cell("百分比属性标签", 0, 16, Color::rgba8(0x7F, 0xE0, 0x8A));
    百分比属性标签->set_h_size_flags(SIZE_EXPAND_FILL);
}

void 转生数据条目::设置转生次数(int64_t 次数) {
    _转生次数 = 次数;
    // Outside the tree the number is merely stored, and _enter_tree does the filling.
    if (is_inside_tree()) _填充();
}

void 转生数据条目::_enter_tree() { _填充(); }

void 转生数据条目::_填充() {
    GlobalData* gd = GlobalData::instance();
    // Tiers count from 1, so 0 means that none has been set and the labels keep their empty text.
    if (_转生次数 <= 0 || gd == nullptr) return;
    const Dictionary b = gd->获取指定转生次数加成(_转生次数);
    转数标签->set_text(format("第 %d 转", _转生次数));
    // Lines break between segments only.
    基础属性标签->set_text(弹框外观::分段换行(基础属性文本(b), 基础属性标签->custom_minimum_size().x, 16));
    攻击百分比标签->set_text(攻击百分比文本(b));
    // This label's minimum width is 0, so the wrapping width is given as a number instead of being
    // read from the label. The 16 is the cell's font size and must follow it.
    百分比属性标签->set_text(弹框外观::分段换行(百分比属性文本(b), 205, 16));
}
