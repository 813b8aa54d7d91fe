/*
 * Builds the widgets of a row once in the constructor and keeps weak handles to the ones that
 * change. 设置数据 fills them from one quest record and stores its id in 任务ID, and a press on the
 * button hands that id to QuestManager. A record that is already claimed and a claim that succeeds
 * both end in _显示已完成. The reward text needs no row, so 奖励文本 can be called by itself.
 */
#include "game/主界面/任务列表条目.h"

#include <algorithm>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Strings.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/任务/任务管理器.h"
#include "game/自动加载/全局数据.h"

using namespace engine;

namespace {

Label* 文字(Node* parent, std::string_view name, int size, Color color) {
    auto* l = parent->add_child(new Label(name));
    l->set_font_size(size);
    l->set_font_color(color);
    return l;
}

// Falls back to the id itself when there is no GlobalData, no entry, an entry that is not a
// string, or an empty name.
std::string 物品名(std::string_view id) {
    GlobalData* gd = GlobalData::instance();
    if (gd != nullptr) {
        if (const Variant* v = gd->物品名称表.find(id); v != nullptr && v->is_string() && !v->as_string().empty()) {
            return v->as_string();
        }
    }
    return std::string(id);
}

}  // namespace

任务列表条目::任务列表条目() : PanelContainer("任务列表条目") {
    auto style = StyleBoxFlat::make_rounded(UiColors::PANEL_LIGHT, 10, 1, UiColors::LINE);
    style->set_content_margin_all(16);
    set_style(style);

    auto* inner = add_child(new HBoxContainer("内部容器"));
    inner->set_separation(16);
    auto* info = inner->add_child(new VBoxContainer("信息区"));
    info->set_h_size_flags(SIZE_EXPAND_FILL);
    info->set_separation(6);
    auto* name_row = info->add_child(new HBoxContainer("名称行"));
    name_row->set_separation(10);
    Label* name = 文字(name_row, "任务名称", 26, UiColors::TEXT);
    Label* numbers = 文字(name_row, "进度数字", 22, UiColors::TEXT_DIM);
    Label* desc = 文字(info, "任务描述", 20, UiColors::TEXT_DIM);
    desc->set_autowrap(true);
    auto* bar = info->add_child(new ProgressBar("进度条"));
    bar->set_min(0);
    // 设置数据 hands the bar a percentage, so the range has to stay 0 to 100.
    bar->set_max(100);
    bar->set_show_percentage(false);
    bar->set_custom_minimum_size({0, 14});
    Label* reward = 文字(info, "奖励描述", 20, UiColors::GOLD_MUTED);
    reward->set_autowrap(true);

    auto* claim = inner->add_child(new Button("领取按钮", "领取"));
    claim->set_custom_minimum_size({120, 64});
    claim->set_v_size_flags(SIZE_SHRINK_CENTER);
    claim->set_font_size(24);
    claim->set_font_color(按钮白);
    claim->set_disabled(true);
    claim->pressed.connect(Callable(this, "_on_领取", [this] { _on_领取(); }));

    name_ = name;
    numbers_ = numbers;
    desc_ = desc;
    bar_ = bar;
    reward_ = reward;
    claim_ = claim;
}

// A 灵石 record with count 50 and a 物品_随机 record with an unnamed item x, min 1 and max 3, give
// "奖励：灵石×50，x×1~3". An empty array gives the bare prefix.
std::string 任务列表条目::奖励文本(const Array& 奖励) {
    std::string out = "奖励：";
    bool first = true;
    for (const Variant& v : 奖励) {
        if (!v.is_dict()) continue;
        const Dictionary& r = v.as_dict();
        const std::string type = r.get_string("type");
        std::string piece;
        if (type == "灵石") {
            piece = format("灵石×%d", r.get_int("count", 0));
        } else if (type == "灵石_随机") {
            piece = format("灵石×%d~%d", r.get_int("min", 0), r.get_int("max", 0));
        } else if (type == "物品") {
            piece = format("%s×%d", 物品名(r.get_string("item_id")), r.get_int("count", 1));
        } else if (type == "物品_随机") {
            piece = format("%s×%d~%d", 物品名(r.get_string("item_id")), r.get_int("min", 1), r.get_int("max", 1));
        } else {
            continue;
        }
        // first drops only after a piece was written, so a skipped record leaves no stray
        // separator.
        if (!first) out += "，";
        out += piece;
        first = false;
    }
    return out;
}

void 任务列表条目::设置数据(const Dictionary& 任务) {
    const std::string name = 任务.get_string("name");
    const int64_t target = 任务.get_int("target", 1);
    const int64_t progress = 任务.get_int("progress", 0);
    const bool claimed = 任务.get_bool("claimed");
    任务ID = 任务.get_string("id");
    const bool reached = progress >= target;

    if (Label* l = name_.get()) l->set_text(name);
    if (Label* l = desc_.get()) l->set_text(str::replace_all(任务.get_string("desc"), "{target}", std::to_string(target)));
    if (ProgressBar* b = bar_.get()) {
        // Progress 73 of 100 gives 73; 120 of 100 is held at 100, and the numbers below are capped
        // to (100/100) as well. The divisor is at least 1, so a target of 0 does not divide by
        // zero.
        const double ratio = std::clamp(double(progress) / double(std::max<int64_t>(target, 1)), 0.0, 1.0);
        b->set_value(ratio * 100.0);
        if (reached) b->add_theme_stylebox_override("fill", StyleBoxFlat::make_rounded(达成填充, 4));
    }
    if (Label* l = numbers_.get()) {
        l->set_text(format("(%d/%d)", std::min(progress, target), target));
        if (reached) l->set_font_color(达成绿);
    }
    if (Label* l = reward_.get()) l->set_text(奖励文本(任务.get_array("rewards")));
    // Claimed is asked first, since a claimed quest can still have its target reached and would
    // otherwise get a live button.
    if (claimed) {
        _显示已完成();
    } else if (Button* b = claim_.get()) {
        b->set_text("领取");
        b->set_disabled(!reached);
        b->set_font_color(按钮白);
    }
}

void 任务列表条目::_显示已完成() {
    Button* b = claim_.get();
    if (b == nullptr) return;
    b->set_text("已完成");
    b->set_disabled(true);
    b->set_font_color(达成绿);
    // The button is disabled here, and a disabled one takes its text colour from this theme entry,
    // so the green is set for both states.
    b->add_theme_color_override("font_disabled_color", 达成绿);
}

void 任务列表条目::_on_领取() {
    QuestManager* qm = QuestManager::instance();
    // The id is empty until 设置数据 has run, and such a row has nothing to claim.
    if (qm == nullptr || 任务ID.empty()) return;
    // The manager's signals rebuild the list before this answers; this row leaves with it.
    if (qm->领取奖励(任务ID)) _显示已完成();
}
