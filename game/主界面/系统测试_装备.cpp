// The test panel's generated equipment: orange and red pieces, the special grades and the
// special-affix weapon with its picker.
#include <algorithm>
#include <string>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/AcceptDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/系统测试.h"
#include "game/自动加载/全局数据.h"
#include "game/装备生成器.h"
#include "game/词条数据.h"

using namespace engine;

namespace {

// Adds a generated piece under its own name, or under the fallback when it has none.
void 加入装备(GlobalData& gd, std::string_view id, const Dictionary& piece, std::string_view 缺省名) {
    // get_string covers a missing name and the test below an empty one, so the item is not listed
    // without a name.
    std::string name = piece.get_string("name");
    if (name.empty()) name = std::string(缺省名);
    gd.添加物品(id, name, 1, "装备", piece);  // a full category refuses it and says so
}

}  // namespace

void 系统测试::_生成橙红装备() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    // The player's own level is used without a minimum, unlike the special grades below, which
    // start at 100.
    const int64_t 等级 = gd->玩家.等级();
    加入装备(*gd, "test_orange_weapon", 装备生成器::生成随机武器("橙色", 等级), "橙色武器");
    加入装备(*gd, "test_red_weapon", 装备生成器::生成随机武器("红色", 等级), "红色武器");
    加入装备(*gd, "test_orange_armor", 装备生成器::生成随机衣服("橙色", 等级), "橙色衣服");
    加入装备(*gd, "test_red_acc", 装备生成器::生成随机饰品("红色", 等级), "红色饰品");
    _存背包();
    _通知物品更新();
    Log::print(format("[测试] 已生成橙色武器+衣服，红色武器+饰品，等级=%d", 等级));
}

Dictionary 系统测试::_构造特殊品质装备(std::string_view 槽位, std::string_view 基础品质, std::string_view 特殊品质,
                                      int64_t 等级) {
    // The grade comes before the level in this function's parameters but after it in the
    // generator's, so the arguments change places here.
    if (槽位 == "衣服") return 装备生成器::生成随机衣服(基础品质, 等级, 特殊品质);
    if (槽位 == "鞋子") return 装备生成器::生成随机鞋子(基础品质, 等级, 特殊品质);
    if (槽位 == "饰品") return 装备生成器::生成随机饰品(基础品质, 等级, 特殊品质);
    return 装备生成器::生成随机武器(基础品质, 等级, 特殊品质);
}

void 系统测试::_生成特殊品质装备() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    // A player at level 40 gets pieces of level 100; from 100 up the player's own level counts.
    const int64_t 等级 = std::max<int64_t>(gd->玩家.等级(), 100);
    加入装备(*gd, "test_ancestral", _构造特殊品质装备("武器", "红色", "先祖", 等级), "先祖武器");
    加入装备(*gd, "test_ancient", _构造特殊品质装备("衣服", "红色", "远古", 等级), "远古衣服");
    加入装备(*gd, "test_primal", _构造特殊品质装备("武器", "红色", "太古", 等级), "太古武器");
    加入装备(*gd, "test_primal_acc", _构造特殊品质装备("饰品", "红色", "太古", 等级), "太古饰品");
    _存背包();
    _通知物品更新();
    Log::print(format("[测试] 已生成先祖武器、远古衣服、太古武器+饰品，等级=%d", 等级));
}

// ---- the special-affix weapon ---------------------------------------------------------------

AcceptDialog* 系统测试::词条选择弹框() const {
    // The false limits the search to the panel's direct children, where _选择特殊词条武器 puts the picker.
    // The result is null when there is none.
    return dynamic_cast<AcceptDialog*>(find_child(词条选择弹框名, false));
}

void 系统测试::_选择特殊词条武器() {
    const Array pool = 词条数据::获取特殊词条池("武器");
    if (pool.empty()) {
        Log::print("[测试] 武器特殊词条池为空");
        return;
    }
    // One picker at a time: a second tap while it is open brings nothing new.
    if (词条选择弹框() != nullptr) return;

    auto* dialog = add_child(new AcceptDialog(词条选择弹框名));
    dialog->set_title("选择特殊词条");
    dialog->set_text("请选择要生成的武器特殊词条：");
    if (Label* text = dialog->text_label()) text->set_autowrap(true);
    dialog->set_ok_button_text("取消");

    auto* scroll = dialog->content()->add_child(new ScrollContainer("词条列表"));
    scroll->set_custom_minimum_size({360, 400});
    scroll->set_h_size_flags(SIZE_SHRINK_CENTER);
    scroll->set_horizontal_mode(ScrollMode::DISABLED);
    auto* rows = scroll->add_child(new VBoxContainer("行"));
    rows->set_separation(8);
    rows->set_h_size_flags(SIZE_EXPAND_FILL);

    const auto plate = StyleBoxFlat::make_rounded(Color(0.24, 0.12, 0.36), 6);
    plate->set_content_margin(SIDE_LEFT, 14);
    plate->set_content_margin(SIDE_RIGHT, 14);
    // The hover plate is a copy, so its new colour leaves the plate shared by all the buttons
    // alone.
    const auto plate_hover = plate->copy();
    plate_hover->set_bg_color(Color(0.32, 0.17, 0.47));
    int i = 0;
    for (const Variant& v : pool) {
        // Skipped entries do not use up a number, so the button names run from "词条_0" without
        // gaps.
        if (!v.is_dict()) continue;
        const Dictionary& entry = v.dict_ref();
        const std::string text = entry.get_string("名称") + "：" + entry.get_string("编号") + "\n    " +
                                 entry.get_string("描述");
        auto* b = rows->add_child(new Button(format("词条_%d", i++), text));
        b->set_custom_minimum_size({0, 56});
        b->set_h_size_flags(SIZE_EXPAND_FILL);
        b->set_font_size(16);
        b->set_font_color(Color(1, 1, 1));
        b->add_theme_color_override("font_hover_color", Color(1, 1, 1));
        b->add_theme_color_override("font_pressed_color", Color(1, 1, 1));
        b->set_alignment(HAlign::LEFT);
        // The plate goes on all states first and the hover override follows; the other way round
        // the plate would cover it.
        b->set_all_styles(plate);
        b->add_theme_stylebox_override("hover", plate_hover);
        // The handler may run after the dialog is gone, so it holds a weak reference and not the
        // raw pointer.
        const Weak<AcceptDialog> weak(dialog);
        // entry is captured by value, because it refers into pool, which ends with this function.
        b->pressed.connect(Callable(this, "_on_特殊词条选中", [this, weak, entry] {
            if (AcceptDialog* d = weak.get()) {
                // Out of the panel now, so the next tap can open a fresh picker.
                remove_child(d);
                // Queued, not freed at once: the running handler belongs to a button inside this
                // dialog.
                d->queue_free();
            }
            _生成特殊词条武器(entry);
        }));
    }
    dialog->popup_centered({420, 0});
}

// Tries the leading "T" and short name first and falls back to cutting at a separator. The first
// affix is taken to be the special one, so this has to see the weapon before its affixes are
// changed.
std::string 系统测试::_武器基础名(const Dictionary& 武器) {
    const std::string name = 武器.get_string("name");
    const Array affixes = 武器.get_array("词条");
    if (name.rfind('T', 0) == 0 && !affixes.empty() && affixes[0].is_dict()) {
        std::string prefix = "T";
        prefix += 装备生成器::_获取特殊词缀简称(affixes[0].dict_ref().get_string("name"));
        // Only a name that really carries that short name loses it.
        if (name.rfind(prefix, 0) == 0) return name.substr(prefix.size());
    }
    size_t cut = std::string::npos;
    for (std::string_view sep : {"的", "·", "-"}) {
        const size_t at = name.rfind(sep);
        // The separator that ends last wins, measured in bytes. In UTF-8, "远古·烈焰的长剑" has "·"
        // ending at 8 and "的" at 17, so "长剑" is left. A name without a separator is returned
        // whole, and one that ends in a separator gives "".
        if (at != std::string::npos && (cut == std::string::npos || at + sep.size() > cut)) cut = at + sep.size();
    }
    return cut == std::string::npos ? name : name.substr(cut);
}

void 系统测试::_生成特殊词条武器(const Dictionary& 词条) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    // The same level goes to the weapon and to the affix values below, and it is at least 20.
    const int64_t 等级 = std::max<int64_t>(gd->玩家.等级(), 20);
    Dictionary weapon = 装备生成器::生成随机武器("红色", 等级);
    const std::string 编号 = 词条.get_string("编号");
    const std::string 名称 = 词条.get_string("名称");
    Dictionary affix{{"id", 编号},
                     {"name", 名称},
                     {"desc", 词条.get_string("描述")},
                     {"T级", "T3"},
                     {"final_stats", 词条数据::计算词条最终属性(词条, 等级, "T3")}};
    // Taken before the new affix goes in front, since _武器基础名 checks the name against the affix
    // that stands first.
    const std::string base = _武器基础名(weapon);
    // In front of what the weapon already has (a special affix of its own included).
    Array affixes;
    affixes.push_back(affix);
    // The old affixes are read from the weapon before set replaces them, and they keep their order
    // behind the new one.
    for (const Variant& a : weapon.get_array("词条")) affixes.push_back(a);
    weapon.set("词条", affixes);
    // Puts the name in the form that _武器基础名 takes apart: "T", the short name of the first affix,
    // then the base name.
    std::string name = "T";
    name += 装备生成器::_获取特殊词缀简称(名称);
    name += base;
    weapon.set("name", name);
    gd->添加物品("test_special_word_weapon", name.empty() ? std::string("特殊词条武器") : name, 1, "装备", weapon);
    _存背包();
    _通知物品更新();
    Log::print(format("[测试] 已生成特殊词条武器：%s（词条=%s）", name, 名称));
}
