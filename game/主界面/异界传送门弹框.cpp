/*
 * Builds a popup in which the player picks a monster level and optional modifiers, then writes
 * both into GlobalData and switches to the fight scene. The constructor makes the whole widget
 * tree, so _ready only connects signals and fills in texts. The step buttons and the typed field
 * both end in 当前等级, clamped on either path, while modifier presses edit the id list 已选修饰器, from
 * which the buttons are redrawn. _进入 turns this state into battle settings before it asks for the
 * scene change, because the fight is opened by path and is handed nothing directly.
 */
#include "game/主界面/异界传送门弹框.h"

#include <algorithm>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Numbers.h"
#include "engine/core/Strings.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/LineEdit.h"
#include "engine/ui/Panel.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/战斗面板.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "game/通用/弹框外观.h"

using engine::Array;
using engine::Button;
using engine::Callable;
using engine::Color;
using engine::Dictionary;
using engine::Label;
using engine::Variant;
using engine::format;
using C = engine::UiColors;

void 异界传送门弹框::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 异界传送门弹框(); });
}

const Dictionary& 异界传送门弹框::异界() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const Dictionary world{{"id", "jie_1"},     {"名称", "幽冥异界"}, {"推荐等级", 1000},
                                  {"最高等级", 1100},  {"怪物数量", "3-5"},  {"描述", "阴森恐怖的幽冥之地，幽魂飘荡"},
                                  {"难度", "普通"}};
    return world;
}

const Array& 异界传送门弹框::修饰器表() {
    // The position in this table is also the button index. The constructor and _刷新修饰器 index it up
    // to 修饰器数量 without a check, so both must change together.
    static const Array mods{
        Dictionary{{"id", "mod_1"}, {"名称", "怪物增伤"}, {"描述", "怪物伤害+50%"}},
        Dictionary{{"id", "mod_2"}, {"名称", "怪物加血"}, {"描述", "怪物血量+50%"}},
        Dictionary{{"id", "mod_3"}, {"名称", "掉落翻倍"}, {"描述", "物品掉落×2"}},
        Dictionary{{"id", "mod_4"}, {"名称", "经验加成"}, {"描述", "经验+50%"}},
        Dictionary{{"id", "mod_5"}, {"名称", "灵石加成"}, {"描述", "灵石+50%"}},
    };
    return mods;
}

Dictionary 异界传送门弹框::修饰器效果(std::string_view 编号) {
    // Experience and spirit stones use the stones' own keys, which the fight reads; the other
    // three keys are carried along for a fight that learns them.
    if (编号 == "mod_1") return Dictionary{{"怪物攻击倍率", 1.5}};
    if (编号 == "mod_2") return Dictionary{{"怪物生命倍率", 1.5}};
    if (编号 == "mod_3") return Dictionary{{"掉落倍率", 2.0}};
    if (编号 == "mod_4") return Dictionary{{"经验倍率", 0.5}};
    if (编号 == "mod_5") return Dictionary{{"金币倍率", 1.5}};
    // An unknown id yields an empty dictionary, which _进入 would still append, so an entry added to
    // 修饰器表 needs its own branch above.
    return Dictionary();
}

异界传送门弹框::异界传送门弹框() : Control(节点名) {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    auto* mask = add_child(new DimOverlay("遮罩"));
    背景板 = add_child(new Panel("背景板"));
    背景板->set_style(StyleBoxFlat::make_rounded(Color::rgba8(0x1E, 0x21, 0x2B), 16, 2, C::GOLD));
    弹框外观::标记主体(背景板);
    // With centre anchors, offsets of ±310 and ±400 make a board of 620 by 800; the fixed
    // coordinates passed to place are meant for that size.
    背景板->set_anchors_preset(LayoutPreset::CENTER);
    背景板->set_offset(SIDE_LEFT, -310);
    背景板->set_offset(SIDE_RIGHT, 310);
    背景板->set_offset(SIDE_TOP, -400);
    背景板->set_offset(SIDE_BOTTOM, 400);
    弹框外观::旁侧按下(mask, 背景板, [this] { _关闭(); });
    auto place = [](Control* c, double left, double top, double right, double bottom) {
        c->set_anchors_preset(LayoutPreset::TOP_LEFT);
        c->set_offset(SIDE_LEFT, left);
        c->set_offset(SIDE_TOP, top);
        c->set_offset(SIDE_RIGHT, right);
        c->set_offset(SIDE_BOTTOM, bottom);
    };
    auto label = [](Node* parent, std::string_view name, int size, Color colour) {
        auto* l = parent->add_child(new Label(name, ""));
        l->set_font_size(size);
        l->set_font_color(colour);
        l->set_horizontal_alignment(HAlign::CENTER);
        return l;
    };
    Label* title = label(背景板, "标题", 32, C::GOLD);
    title->set_text("异界传送门");
    place(title, 80, 24, 540, 76);
    关闭按钮 = 背景板->add_child(new Button("关闭", "✕"));
    关闭按钮->set_font_size(28);
    place(关闭按钮, 540, 16, 604, 80);

    auto* area = 背景板->add_child(new VBoxContainer("地图区域"));
    place(area, 30, 100, 590, 300);
    area->set_separation(14);
    地图名称 = label(area, "地图名称", 36, Color(0.75, 0.55, 1.0, 1.0));
    地图信息 = label(area, "地图信息", 21, C::TEXT);
    地图描述 = label(area, "地图描述", 20, C::TEXT_DIM);
    地图描述->set_autowrap(true);

    auto* levels = 背景板->add_child(new HBoxContainer("等级控制区"));
    place(levels, 20, 320, 600, 390);
    levels->set_alignment(BoxAlign::CENTER);
    levels->set_separation(8);
    // The press handler outlives this constructor, so it copies the step, while the helper itself
    // may capture by reference because it runs only here.
    auto step = [&](std::string_view name, std::string_view text, int64_t by) {
        auto* b = levels->add_child(new Button(name, text));
        b->set_custom_minimum_size({84, 64});
        b->set_font_size(20);
        b->pressed.connect(Callable(this, std::string("_on_") + std::string(name), [this, by] { _调整等级(by); }));
    };
    step("减100", "-100", -100);
    step("减10", "-10", -10);
    等级输入 = levels->add_child(new LineEdit("等级输入"));
    等级输入->set_custom_minimum_size({170, 64});
    step("加10", "+10", 10);
    step("加100", "+100", 100);

    // n runs on across both rows: the first row fills buttons 0 to 2, the second 3 and 4, so the
    // two row lengths must add up to 修饰器数量.
    int n = 0;
    for (int row = 0; row < 2; ++row) {
        auto* line = 背景板->add_child(new HBoxContainer(format("修饰器行%d", static_cast<int64_t>(row + 1))));
        place(line, 20, 420 + row * 100, 600, 500 + row * 100);
        line->set_alignment(BoxAlign::CENTER);
        line->set_separation(14);
        for (int k = 0; k < (row == 0 ? 3 : 2); ++k, ++n) {
            auto* b = line->add_child(new Button(format("修饰器%d", static_cast<int64_t>(n + 1)), ""));
            b->set_custom_minimum_size({176, 80});
            b->set_font_size(22);
            b->set_tooltip_text(修饰器表()[static_cast<size_t>(n)].dict_ref().get_string("描述"));
            修饰器按钮[n] = b;
        }
    }
    进入按钮 = 背景板->add_child(new Button("进入按钮", "进入异界"));
    进入按钮->set_font_size(30);
    进入按钮->set_font_color(C::GOLD);
    place(进入按钮, 160, 660, 460, 760);
}

void 异界传送门弹框::_ready() {
    关闭按钮->pressed.connect(Callable(this, "_关闭", [this] { _关闭(); }));
    进入按钮->pressed.connect(Callable(this, "_进入", [this] { _进入(); }));
    等级输入->text_submitted.connect(Callable(this, "_读取输入", [this] { _读取输入(); }));
    // Losing the focus reads the field too, so a number typed without Enter still counts once the
    // player moves on.
    等级输入->focus_exited.connect(Callable(this, "_读取输入失焦", [this] { _读取输入(); }));
    for (int i = 0; i < 修饰器数量; ++i)
        修饰器按钮[i]->pressed.connect(
            Callable(this, format("_切换修饰器%d", static_cast<int64_t>(i)), [this, i] { _切换修饰器(i); }));

    const Dictionary& w = 异界();
    地图名称->set_text(w.get_string("名称", "未知异界"));
    地图信息->set_text(format("推荐等级: %d-%d  怪物数量: %s  难度: %s", w.get_int("推荐等级", 0), w.get_int("最高等级", 0),
                              w.get_string("怪物数量", "?"), w.get_string("难度", "普通")));
    地图描述->set_text(w.get_string("描述"));
    // The field shows the world's range at first; the level stays at 当前等级.
    等级输入->set_text(format("%d-%d", w.get_int("推荐等级", 0), w.get_int("最高等级", 0)));
    _刷新修饰器();
}

void 异界传送门弹框::_调整等级(int64_t 步) {
    // The sum saturates before it is clamped, so a large step cannot wrap around. From 1000, -100
    // stays at 1000; from 99950, +100 gives 99999.
    当前等级 = engine::num::clampi(engine::num::add_sat(当前等级, 步), 最低等级, 最高等级);
    等级输入->set_text(std::to_string(当前等级));
}

void 异界传送门弹框::_读取输入() {
    int64_t typed = 0;
    // The range shown at first, "1000-1100", is not plain digits, so leaving the field unedited
    // keeps the level and replaces the range with it. A typed 500 becomes 1000, and 123456 becomes
    // 99999.
    if (engine::str::parse_digits(等级输入->text(), typed)) 当前等级 = engine::num::clampi(typed, 最低等级, 最高等级);
    等级输入->set_text(std::to_string(当前等级));
}

void 异界传送门弹框::_切换修饰器(int 序号) {
    if (序号 < 0 || 序号 >= 修饰器数量) return;
    const Variant id = 修饰器表()[static_cast<size_t>(序号)].dict_ref().get("id");
    // A failed erase means the id was not chosen yet, so one press adds it and the next removes
    // it. An id chosen again goes to the end of the list.
    if (!已选修饰器.erase(id)) 已选修饰器.push_back(id);
    _刷新修饰器();
}

void 异界传送门弹框::_刷新修饰器() {
    for (int i = 0; i < 修饰器数量; ++i) {
        const Dictionary& mod = 修饰器表()[static_cast<size_t>(i)].dict_ref();
        const bool on = 已选修饰器.has(mod.get("id"));
        修饰器按钮[i]->set_text(on ? mod.get_string("名称") + " ✓" : mod.get_string("名称"));
        修饰器按钮[i]->set_font_color(on ? 选中色 : 未选中色);
        修饰器按钮[i]->set_self_modulate(on ? Color(1.2, 1.1, 0.8, 1.0) : Color(1, 1, 1, 1));
    }
}

void 异界传送门弹框::_进入() {
    if (_进入中) return;
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    // Set only after GlobalData is found, so a press without it leaves the dialog usable; from
    // here on, further presses during the wait are ignored.
    _进入中 = true;
    gd->自定义怪物等级 = 当前等级;
    gd->使用自定义等级 = true;
    gd->当前关卡序号 = 1;
    const std::string name = 异界().get_string("名称", "未知异界");
    // The stage list is left empty, so the fight falls back on its own rule for a map without
    // stages.
    gd->当前战斗关卡 = Dictionary{{"名称", name}, {"阶段", Array()}};
    Array effects;
    // One effect dictionary per chosen id, in the order of choice: mod_3 then mod_1 gives 掉落倍率 2.0
    // followed by 怪物攻击倍率 1.5.
    for (const Variant& id : 已选修饰器) effects.push_back(修饰器效果(id.as_string()));
    gd->当前地图修饰器 = effects;
    // No stones here: an auto-farm restart must not take the stones of an earlier launch.
    gd->当前修饰器石头ID = Array{"", "", ""};
    if (LoadingScreen* loading = LoadingScreen::instance()) loading->显示(format("正在进入 %s...", name));
    engine::SceneTree* t = tree();
    if (t == nullptr) return;
    // The dialog stays under the root, beneath the loading screen, until the fight frees it.
    t->wait_frames(this, 1, Callable(this, "_切换到战斗", [t] { t->change_scene(战斗面板::战斗场景路径); }));
}

// The call comes from a signal of the dialog's own children, so the deletion is deferred instead
// of destroying the sender while it is still emitting.
void 异界传送门弹框::_关闭() { queue_free(); }
