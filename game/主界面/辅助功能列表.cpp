/*
 * Builds the assist panel in code once it is ready: a dimming sheet, a centred card and one row
 * per setting. Two local tables pair a row's title with a pointer to a GlobalData member, so one
 * loop and one handler serve each kind of control. Starting values are read while building, and
 * later changes go straight to memory. They reach the save through 关闭, which the cross and Escape
 * both call.
 */
#include "game/主界面/辅助功能列表.h"

#include <functional>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckButton.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/HSeparator.h"
#include "engine/ui/HSlider.h"
#include "engine/ui/Label.h"
#include "engine/ui/Popups.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/战斗/单位/主角.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/自动加载/音频管理.h"
#include "game/通用/弹框外观.h"

using namespace engine;

namespace {

// The card: the rows sit directly under it, so it draws its own panel around them.
class 卡片容器 : public VBoxContainer {
public:
    // The background grows 24 beyond the container's own rectangle, so the rows keep the full
    // width and need no inner margin. The card stops the pointer, so a press between two rows does
    // not reach what lies behind it.
    卡片容器() : VBoxContainer("卡片") {
        auto s = StyleBoxFlat::make_rounded(UiColors::POPUP, 14, 2, UiColors::GOLD_MUTED);
        s->set_expand_margin_all(24);
        style_ = s;
        set_mouse_filter(MouseFilter::STOP);
    }
    void _draw() override { style_->draw(*this, {{0, 0}, size()}); }

private:
    StyleBoxRef style_;
};

// The title takes all spare width, which pushes whatever control the caller adds to the returned
// row to its right end.
HBoxContainer* 行(Node* card, std::string_view name, std::string_view title) {
    auto* row = card->add_child(new HBoxContainer(name));
    row->set_separation(12);
    row->set_custom_minimum_size({0, 64});
    auto* label = 弹框外观::标签(row, "标题", title, 26, UiColors::TEXT);
    label->set_h_size_flags(SIZE_EXPAND_FILL);
    label->set_vertical_alignment(VAlign::CENTER);
    return row;
}

// Cuts the fraction off instead of rounding, so 29.9 reads "29%". The sliders move in steps of 1
// and lose nothing by it.
std::string 百分比(double v) { return format("%d%%", num::trunc_to_int(v)); }

const char* 开关文字(bool on) { return on ? "开启" : "关闭"; }

}  // namespace

辅助功能列表::辅助功能列表() : Control("辅助功能列表") {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    // The root itself lets the pointer through; blocking the screen below is left to the sheet
    // added in _ready.
    set_mouse_filter(MouseFilter::IGNORE);
}

void 辅助功能列表::_ready() {
    auto* dim = add_child(new ColorRect("遮罩", UiColors::DIM));
    dim->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    dim->set_mouse_filter(MouseFilter::STOP);

    auto* card = add_child(new 卡片容器());
    弹框外观::标记主体(card);
    card->set_separation(8);
    card->set_custom_minimum_size({600, 0});
    card->set_anchors_and_offsets_preset(LayoutPreset::CENTER);
    card->set_h_grow_direction(GrowDirection::BOTH);
    card->set_v_grow_direction(GrowDirection::BOTH);
    Button* close = 弹框外观::标题栏(card, "辅助功能");
    close->pressed.connect(Callable(this, "关闭", [this] { 关闭(); }));
    card->add_child(new HSeparator("分隔线"));

    GlobalData* gd = GlobalData::instance();
    AudioManager* audio = AudioManager::instance();

    struct 滑块项 {
        std::string_view 行名, 标题;
        double GlobalData::*成员;
    };
    for (const 滑块项& it : {滑块项{"生命行", "自动喝药·生命低于", &GlobalData::自动喝药生命阈值},
                             滑块项{"灵力行", "自动喝药·灵力低于", &GlobalData::自动喝药灵力阈值}}) {
        HBoxContainer* row = 行(card, it.行名, it.标题);
        auto* slider = row->add_child(new HSlider("滑块"));
        slider->set_range(0, 100);
        slider->set_step(1);
        slider->set_custom_minimum_size({220, 40});
        slider->set_v_size_flags(SIZE_SHRINK_CENTER);
        // The member holds a fraction and the slider a whole percentage. The small addend guards
        // the truncation: 0.29 * 100 is 28.999999999999996 in floating point and would otherwise
        // show as 28. Without GlobalData the slider starts at 0.
        const double start = gd != nullptr ? double(num::trunc_to_int(gd->*(it.成员) * 100 + 1e-9)) : 0;
        // Set silently, so opening the panel never writes a threshold back.
        slider->set_value_no_signal(start);
        auto* value = 弹框外观::标签(row, "数值", 百分比(start), 24, UiColors::GOLD);
        value->set_custom_minimum_size({80, 0});
        value->set_horizontal_alignment(HAlign::RIGHT);
        value->set_vertical_alignment(VAlign::CENTER);
        Weak<Label> weak(value);
        auto member = it.成员;
        // The label is held weakly and GlobalData is looked up on each call, so the handler keeps
        // no pointer that could go stale. Dividing by 100 restores the fraction: 35 is stored as
        // 0.35.
        slider->value_changed.connect(Callable(this, "阈值改变", [weak, member](double v) {
            if (Label* l = weak.get()) l->set_text(百分比(v));
            if (GlobalData* g = GlobalData::instance()) g->*member = v / 100.0;
        }));
    }

    struct 开关项 {
        std::string_view 行名, 标题;
        bool GlobalData::*成员;  // nullptr: the mute switch
        std::string_view 日志;   // empty: no line
        bool 刷新翅膀;
    };
    const 开关项 switches[] = {
        {"屏蔽伤害数字行", "屏蔽伤害数字", &GlobalData::屏蔽伤害数字, {}, false},
        {"屏蔽特效行", "屏蔽特效", &GlobalData::屏蔽特效, {}, false},
        {"静音行", "静音", nullptr, {}, false},
        {"自动刷图行", "自动刷图", &GlobalData::自动刷图开关, "自动刷图", false},
        {"隐藏翅膀行", "隐藏翅膀", &GlobalData::隐藏翅膀, "隐藏翅膀", true},
        {"软键盘行", "开启软键盘", &GlobalData::开启软键盘, "开启软键盘", false},
    };
    for (const 开关项& it : switches) {
        HBoxContainer* row = 行(card, it.行名, it.标题);
        auto* sw = row->add_child(new CheckButton("开关"));
        sw->set_toggle_mode(true);
        sw->set_v_size_flags(SIZE_SHRINK_CENTER);
        // A missing singleton reads as off. The null test must come first, because a null member
        // pointer cannot be applied to GlobalData.
        const bool on = it.成员 == nullptr ? audio != nullptr && audio->静音() : gd != nullptr && gd->*(it.成员);
        sw->set_pressed_no_signal(on);
        // The handler needs its own copy, since the table is local to _ready and gone by the time
        // a switch is pressed. The text views inside it point at literals and stay valid.
        const 开关项 item = it;
        sw->toggled.connect(Callable(this, "开关切换", [this, item](bool v) {
            // Mute leaves here, before the member pointer is used; it has no log line and no wings
            // to redraw.
            if (item.成员 == nullptr) {
                if (AudioManager* a = AudioManager::instance()) a->设置静音(v);
                return;
            }
            if (GlobalData* g = GlobalData::instance()) g->*(item.成员) = v;
            if (!item.日志.empty()) Log::print(format("[辅助功能] %s: %s", item.日志, 开关文字(v)));
            // A hero on screen shows the change at once.
            SceneTree* t = tree();
            // Runs after the member is written, so the redraw can see the new value. The cast
            // gives null when the group is empty or its first node is of another type, and the
            // step is skipped.
            if (item.刷新翅膀 && t != nullptr)
                if (auto* hero = dynamic_cast<主角*>(t->first_node_in_group("player"))) hero->刷新翅膀显示();
        }));
    }

    HBoxContainer* rules = 行(card, "分解规则行", "自动分解规则");
    auto* open = rules->add_child(new Button("按钮", "设置"));
    open->set_custom_minimum_size({140, 56});
    open->set_v_size_flags(SIZE_SHRINK_CENTER);
    open->pressed.connect(Callable(this, "打开分解规则", [this] { 打开分解规则(); }));
    Popups::close_on_escape(this, [this] { 关闭(); });
}

Node* 辅助功能列表::打开分解规则() {
    SceneTree* t = tree();
    Node* dialog = t != nullptr && t->has_scene(分解弹框场景) ? t->scenes().instantiate(分解弹框场景) : nullptr;
    if (dialog == nullptr) {
        Log::warning("[辅助功能] 无法加载一键分解弹框场景！");
        return nullptr;
    }
    // The dialog hangs under the root and not under this panel, so closing the panel does not free
    // it.
    t->root()->add_child(dialog);
    return dialog;
}

void 辅助功能列表::关闭() {
    // The panel lives on until the end of the frame, so a second press or Escape in that time
    // would save and emit again without this flag.
    if (closing_) return;
    closing_ = true;
    // Saved before the signal, so listeners run with the settings already written.
    if (SaveManager* sm = SaveManager::instance()) sm->保存分片(SaveManager::当前槽位, SaveManager::分片_设置);
    关闭请求.emit();
    Popups::free_at_end_of_frame(this);
}
