/*
 * Shows one skill in a popup and lets the player unlock, upgrade, reset or equip it. 展示功法 stores
 * the record and redraws everything from it; the button handlers check the state again, change
 * GlobalData, then refresh the view or close it. Whether the skill is unlocked is asked of
 * GlobalData by id, while level and costs come from the stored record. Level changes go through
 * _写入等级, which keeps the record and the global lists in step. Upgrade and reset write the level
 * before they redraw, save and emit their event.
 */
#include "game/主界面/功法详情.h"

#include <string>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/HSeparator.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/Popups.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/功法外观.h"
#include "game/功法数值.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/弹框外观.h"
#include "game/通用/替身图.h"
#include "game/通用/浮动提示.h"

using engine::Array;
using engine::Button;
using engine::Callable;
using engine::Color;
using engine::Dictionary;
using engine::Label;
using engine::Log;
using engine::Variant;
using engine::format;
using C = engine::UiColors;

namespace {

constexpr std::string_view kGreen = "#5cb874";
constexpr std::string_view kGold = "#FFD700";

constexpr auto* 文字 = &功法外观::文字;

// "标题：" and a value label named 值 in one row.
Label* 行(engine::Node* parent, std::string_view name, std::string_view caption, engine::Control** row_out = nullptr) {
    auto* row = parent->add_child(new engine::HBoxContainer(name));
    row->set_separation(10);
    文字(row, "标题", caption, 21, C::TEXT_DIM)->set_custom_minimum_size({120, 0});
    // The node name matters: 展示功法 finds the text of the attribute rows by the name "值". The
    // quality and level rows have names of their own and are reached through stored pointers.
    auto* value = 文字(row, name == "品质行" ? "品质值" : name == "等级行" ? "等级值" : "值", "", 21, C::TEXT);
    value->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    value->set_autowrap(true);
    if (row_out) *row_out = row;
    return value;
}

// Escaped because the name is placed in rich text, where a bracket in it could be read as a tag.
std::string 名称(std::string_view key) { return engine::RichTextMarkup::escape(功法数值::效果属性名(key)); }

std::string 值(std::string_view key, double v) { return 功法数值::格式化效果值(key, v); }

// May be null, so callers check the result before using it.
GlobalData* gd() { return GlobalData::instance(); }

// Writes one part of the current save slot, and does nothing when there is no save manager.
void 保存分片(std::string_view 分片) {
    if (SaveManager* s = SaveManager::instance()) s->保存分片(SaveManager::当前槽位, 分片);
}

// The first entry of the list with that id.
Dictionary* 同ID条目(Array& list, std::string_view id) {
    // The returned pointer refers into the list itself, so writes reach the stored entry; do not
    // keep it across a change to the list.
    for (Variant& v : list)
        if (v.is_dict() && v.dict_ref().get_string("id") == id) return &v.dict_ref();
    return nullptr;
}

// Falls back to the raw id when no name is known, so a row never has an empty label.
std::string 材料显示名(std::string_view id) {
    std::string name = gd() ? gd()->获取物品名称(id) : std::string();
    return name.empty() ? std::string(id) : name;
}

}  // namespace

void 功法详情::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 功法详情(); });
}

功法详情::功法详情() : Control(节点名) {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    // The root covers the whole screen but takes no pointer itself; presses are left to the dim
    // and the panel.
    set_mouse_filter(MouseFilter::IGNORE);

    // The width is at least 640, while the height of 0 leaves it to the content.
    const 功法外观::框架 frame = 功法外观::弹框框架(this, {640, 0}, [this] { _关闭(); });
    PanelContainer* panel = frame.面板;

    卡片 = panel->add_child(new VBoxContainer("卡片"));
    卡片->set_separation(12);
    // The close cross sits over the card's top right corner.
    关闭按钮 = frame.关闭按钮;

    _名字 = 文字(卡片, "名字", "", 34, C::GOLD);
    _名字->set_horizontal_alignment(HAlign::CENTER);
    _名字->set_outline(2, Color(0.1, 0.06, 0, 1));
    _品质值 = 行(卡片, "品质行", "品质");
    _等级值 = 行(卡片, "等级行", "等级");
    _描述 = 文字(卡片, "描述内容", "", 20, C::TEXT);
    _描述->set_autowrap(true);
    卡片->add_child(new HSeparator("分隔线"));

    auto* attrs = 卡片->add_child(new VBoxContainer("属性列表"));
    attrs->set_separation(6);
    // These rows hand back their container as well, because 展示功法 hides the whole row when the
    // skill has no such value.
    行(attrs, "伤害类型行", "伤害类型", &_伤害类型行);
    行(attrs, "伤害倍率行", "伤害倍率", &_伤害倍率行);
    行(attrs, "作用范围行", "作用范围", &_作用范围行);
    行(attrs, "目标类型行", "目标类型", &_目标类型行);
    行(attrs, "特殊效果行", "特殊效果", &_特殊效果行);
    行(attrs, "冷却时间行", "冷却时间", &_冷却时间行);

    _预览 = 卡片->add_child(new RichTextLabel("下一级详情"));
    _预览->set_fit_content(true);
    _预览->set_font_size(20);
    _预览->set_default_color(C::TEXT);

    _材料列表 = 卡片->add_child(new VBoxContainer("解锁材料容器"));
    _材料列表->set_separation(6);

    auto* buttons = 卡片->add_child(new VBoxContainer("按钮行"));
    buttons->set_separation(12);
    auto* cost = buttons->add_child(new HBoxContainer("升级消耗"));
    cost->set_alignment(BoxAlign::CENTER);
    cost->set_separation(8);
    _消耗行 = cost;
    _材料图标 = cost->add_child(new 替身图标("材料图标"));
    _材料图标->set_custom_minimum_size({36, 36});
    _材料图标->set_v_size_flags(SIZE_SHRINK_CENTER);
    _材料名称 = 文字(cost, "材料名称", "", 20, C::TEXT);
    _材料数量 = 文字(cost, "材料数量", "", 20, C::TEXT);
    cost->add_child(new Control("间隔"))->set_custom_minimum_size({18, 0});
    _灵石图标 = cost->add_child(new 替身图标("灵石图标"));
    _灵石图标->set_custom_minimum_size({36, 36});
    _灵石图标->set_v_size_flags(SIZE_SHRINK_CENTER);
    // The stone icon is the same for every skill and is set once here, while the material icon is
    // set on each refresh.
    _灵石图标->设置("", Color::rgba8(0xC9, 0xA7, 0x3C), "灵", 替身图::形状::圆形);
    _灵石数量 = 文字(cost, "灵石数量", "", 20, C::TEXT);

    auto* row = buttons->add_child(new HBoxContainer("按钮容器"));
    row->set_alignment(BoxAlign::CENTER);
    row->set_separation(12);
    auto button = [row](std::string_view name, std::string_view caption) {
        auto* b = row->add_child(new Button(name, caption));
        b->set_font_size(22);
        b->set_custom_minimum_size({132, 64});
        return b;
    };
    _升级按钮 = button("升级按钮", "升级");
    _装备按钮 = button("装备按钮", "装备功法");
    _解锁按钮 = button("解锁按钮", "解锁功法");
    _重置按钮 = button("重置按钮", "重置");
    _解锁按钮->set_font_color(C::GOLD);

    // The cross stays above the content added after it.
    panel->move_child(关闭按钮, -1);
    _升级按钮->pressed.connect(Callable(this, "_升级", [this] { _升级(); }));
    _装备按钮->pressed.connect(Callable(this, "_装备", [this] { _装备(); }));
    _解锁按钮->pressed.connect(Callable(this, "_解锁", [this] { _解锁(); }));
    _重置按钮->pressed.connect(Callable(this, "_重置", [this] { _重置(); }));
}

// Without global data every skill counts as locked, which also disables the upgrade and equip
// buttons.
bool 功法详情::_已解锁() const { return gd() != nullptr && gd()->检查功法解锁(_功法.get_string("id")); }
int64_t 功法详情::_等级() const { return _功法.get_int("level", 1); }
int64_t 功法详情::_最高等级() const { return _功法.get_int("max_level", 10); }

// Also serves as the full redraw after an upgrade or a reset, so it must set every visible part
// again and not rely on what the last call left.
void 功法详情::展示功法(const Dictionary& 功法) {
    _功法 = 功法;
    _有功法 = true;
    const int64_t level = _等级();
    const int64_t max = _最高等级();

    _名字->set_text(_功法.get_string("name", "?"));
    const std::string quality = _功法.get_string("quality", "普通");
    _名字->set_font_color(功法外观::品质颜色(quality));
    _品质值->set_text(quality);
    _品质值->set_font_color(功法外观::品质颜色(quality));
    _等级值->set_text(format("%d / %d", level, max));
    _描述->set_text(_功法.get_string("desc"));

    const Dictionary effects = _功法.get_dict("effects");
    // A hidden row keeps its old text, which is harmless because the text is set again whenever
    // the row is shown.
    auto show = [](engine::Control* row, bool on, const std::string& text) {
        row->set_visible(on);
        if (on) row->get_node_as<Label>("值")->set_text(text);
    };
    // The presence of "attribute" decides, not its content: if it is there but empty, the row is
    // hidden even when "damage_type" has a value.
    const std::string kind = effects.has("attribute") ? effects.get_string("attribute") : effects.get_string("damage_type");
    show(_伤害类型行, !kind.empty(), 功法数值::伤害类型文本(kind));
    const double mult = effects.get_float("damage_mult", 0.0);
    show(_伤害倍率行, mult > 0, format("%.2f 倍", mult));
    // The fraction is cut off before the test, so 2.7 shows as 2 and 0.5 hides the row.
    const int64_t range = static_cast<int64_t>(effects.get_float("range", 0.0));
    show(_作用范围行, range > 0, format("%d 格", range));
    _目标类型行->set_visible(false);
    const std::string special = effects.get_string("special");
    show(_特殊效果行, !special.empty(), special);
    // The stored cooldown only decides whether the row appears; the number shown is the cooldown
    // worked out for the current level.
    const bool cd = _功法.get_string("category") == "主动技能" && _功法.get_float("cooldown", 0.0) > 0;
    show(_冷却时间行, cd, format("%.1f 秒", 功法数值::冷却(_功法, level)));

    _刷新升级按钮(level, max);
    _刷新重置按钮();
    _刷新装备按钮();
    _刷新解锁状态();
    set_visible(true);
}

void 功法详情::_刷新升级按钮(int64_t 当前等级, int64_t 最高等级) {
    // Hidden first, so that the early returns for locked and fully upgraded skills leave no stale
    // cost on screen. Only the branch with a price shows it again.
    _消耗行->set_visible(false);
    if (!_已解锁()) {
        _升级按钮->set_text("未解锁");
        _升级按钮->set_disabled(true);
        _预览->clear();
        _预览->set_visible(false);
        return;
    }
    if (当前等级 >= 最高等级) {
        _升级按钮->set_text("已满级");
        _升级按钮->set_disabled(true);
        _刷新下一级详情(当前等级, true);
        return;
    }
    // Cost rows are looked up by the level being reached: at level 4 the row for level 5 is the
    // price.
    const 功法数值::消耗 cost = 功法数值::消耗行(_功法, 当前等级 + 1);
    GlobalData* g = gd();
    if (cost.收费() && g != nullptr) {
        const int64_t stones = g->获取灵石();
        const bool stones_ok = stones >= cost.灵石;
        // Starts true, so a price in stones alone depends only on the stones.
        bool material_ok = true;
        // A row of stones alone shows the stones alone.
        _材料图标->set_visible(cost.有材料());
        _材料名称->set_visible(cost.有材料());
        _材料数量->set_visible(cost.有材料());
        if (cost.有材料()) {
            const int64_t held = g->获取物品数量(cost.材料);
            material_ok = held >= cost.数量;
            const std::string name = 材料显示名(cost.材料);
            const Color c = material_ok ? 足够绿 : 不足红;
            _材料图标->设置("", Color::rgba8(0x6A, 0x4A, 0x9A), 替身图::缩写(name));
            _材料名称->set_text(name);
            _材料名称->set_font_color(c);
            _材料数量->set_text(format("%d/%d", held, cost.数量));
            _材料数量->set_font_color(c);
            // This id is used for the log line only; the count held was already taken with the
            // material key from the cost row.
            const std::string by_name = 功法数值::名称转物品ID(cost.材料);
            Log::print(format("[功法详情] 检查材料: '%s' (id=%s), 需求: %d, 持有: %d", cost.材料, by_name, cost.数量, held));
            Log::print("[功法详情] 背包中所有材料/宝石：");
            for (const Variant& v : g->背包物品) {
                if (!v.is_dict()) continue;
                const Dictionary& e = v.dict_ref();
                const std::string type = e.get_string("type");
                if (type != "材料" && type != "宝石") continue;
                Log::print(format("[功法详情]   name='%s' id='%s' count=%d", e.get_string("name"), e.get_string("id"),
                                  e.get_int("count", 0)));
            }
        }
        _灵石数量->set_text(format("%d/%d", stones, cost.灵石));
        _灵石数量->set_font_color(stones_ok ? 足够绿 : 不足红);
        _升级按钮->set_text("升级");
        _升级按钮->set_disabled(!(material_ok && stones_ok));
        _消耗行->set_visible(true);
    } else {
        // Reached only by a free upgrade: missing global data already counted as locked above. At
        // level 4 the caption reads "升级 (Lv.4→5)".
        _升级按钮->set_text(format("升级 (Lv.%d→%d)", 当前等级, 当前等级 + 1));
        _升级按钮->set_disabled(false);
    }
    _刷新下一级详情(当前等级, false);
}

void 功法详情::_刷新下一级详情(int64_t 当前等级, bool 满级) {
    _预览->set_visible(true);
    _预览->set_text(满级 ? 满级预览(_功法, 当前等级) : 下一级预览(_功法, 当前等级));
}

// Lists each per-level value as now and next, then the bonuses of a milestone at the target level.
// The milestone bonus has its own line and is not part of the arrow's right-hand number.
std::string 功法详情::下一级预览(const Dictionary& 功法, int64_t 当前等级) {
    const int64_t target = 当前等级 + 1;
    const Dictionary upgrade = 功法.get_dict("upgrade");
    std::string out = format("[color=%s]升至 Lv.%d：[/color]", kGreen, target);
    for (const auto& [key, step] : upgrade.get_dict("per_level")) {
        if (key == "最大冷却减少等级") continue;
        const double now = 功法数值::效果值(功法, key, 当前等级);
        // With a current value of 20 and a step of 5 the line reads 20 → 25. A step that is not a
        // number counts as 0. Cooldown is instead computed for the target level, so it follows its
        // own rule rather than a plain sum.
        const double next = key == "cooldown" ? 功法数值::冷却(功法, target) : now + (step.is_number() ? step.as_float() : 0.0);
        out += format("\n  %s: %s → %s", 名称(key), 值(key, now), 值(key, next));
    }
    // Milestones are keyed by the level as text, so going from 4 to 5 looks up "5".
    const Variant& milestone = upgrade.get_dict("milestones").get(std::to_string(target));
    if (milestone.is_dict()) {
        for (const auto& [key, bonus] : milestone.dict_ref()) {
            const double b = bonus.is_number() ? bonus.as_float() : 0.0;
            out += format("\n[color=%s]  %s: +%s (里程碑)[/color]", kGold, 名称(key), 值(key, b));
        }
    }
    return out;
}

std::string 功法详情::满级预览(const Dictionary& 功法, int64_t 当前等级) {
    const Dictionary upgrade = 功法.get_dict("upgrade");
    std::vector<std::string> keys;
    // Gathers each key once in order of first appearance, per-level keys before milestone keys, so
    // an effect raised by both gets a single line.
    auto add = [&keys](const std::string& k) {
        if (k == "最大冷却减少等级") return;
        for (const std::string& have : keys)
            if (have == k) return;
        keys.push_back(k);
    };
    for (const auto& [key, step] : upgrade.get_dict("per_level")) add(key);
    for (const auto& [level, bonus] : upgrade.get_dict("milestones"))
        if (bonus.is_dict())
            for (const auto& [key, v] : bonus.dict_ref()) add(key);
    std::string out = format("[color=%s]已满级 - 当前效果：[/color]", kGold);
    for (const std::string& key : keys) {
        const double now = 功法数值::效果值(功法, key, 当前等级);
        const double base = 功法数值::基础值(功法, key);
        out += format("\n  %s: %s", 名称(key), 值(key, now));
        // Only growth gets a bracket: base 20 and now 65 add (+45), while a value that fell, such
        // as a shortened cooldown, shows no difference.
        if (now > base) out += format(" [color=%s](+%s)[/color]", kGreen, 值(key, now - base));
        // Adds only the note; the value is not limited here.
        if (key == "lightning_count" && now >= 12) out += format(" [color=%s](已达上限12)[/color]", kGold);
    }
    return out;
}

void 功法详情::_刷新装备按钮() {
    if (!_已解锁()) {
        _装备按钮->set_text("未解锁");
        _装备按钮->set_disabled(true);
        return;
    }
    const int64_t slot = 功法数值::类别槽位(_功法.get_string("category"));
    const Dictionary* held = gd() ? gd()->槽位功法(slot) : nullptr;
    // Compared by id and not by object, so a copy of the equipped skill is recognised too. The
    // level plays no part.
    if (held != nullptr && held->get_string("id") == _功法.get_string("id")) {
        _装备按钮->set_text("已装备");
        _装备按钮->set_disabled(true);
        return;
    }
    _装备按钮->set_text("装备功法");
    _装备按钮->set_disabled(false);
}

// At level 1 there is nothing to refund, so the button disappears.
void 功法详情::_刷新重置按钮() { _重置按钮->set_visible(_等级() > 1 && _已解锁()); }

void 功法详情::_刷新解锁状态() {
    if (_已解锁()) {
        _解锁按钮->set_visible(false);
        _材料列表->set_visible(false);
        return;
    }
    // The rows are rebuilt before the container is shown, so the rows of the previous skill do not
    // appear.
    _生成解锁材料列表();
    _材料列表->set_visible(true);
    _解锁按钮->set_visible(true);
    _刷新解锁按钮状态();
}

void 功法详情::_刷新解锁按钮状态() {
    GlobalData* g = gd();
    const int64_t need = _功法.get_int("req_level", 1);
    const int64_t have = g ? g->等级() : 0;
    const Dictionary materials = _功法.get_dict("unlock_materials");
    // The level is tested before the materials: a level 10 hero facing a requirement of 20 sees
    // the level message even if materials are short as well. A skill without materials needs only
    // the level.
    if (have < need) {
        _解锁按钮->set_text(format("需要等级 %d (当前Lv.%d)", need, have));
        _解锁按钮->set_disabled(true);
    } else if (!materials.empty() && (g == nullptr || !g->检查解锁材料是否足够(materials))) {
        _解锁按钮->set_text("解锁功法（材料不足）");
        _解锁按钮->set_disabled(true);
    } else {
        _解锁按钮->set_text("解锁功法");
        _解锁按钮->set_disabled(false);
    }
}

void 功法详情::_生成解锁材料列表() {
    // Walks a copy of the child list, because remove_child changes the original during the loop.
    for (engine::Node* n : std::vector<engine::Node*>(_材料列表->children())) {
        // Taken out of the container at once, so the old rows do not stand among the new ones
        // until they are freed.
        _材料列表->remove_child(n);
        n->queue_free();
    }
    auto* head = 文字(_材料列表, "要求", format("解锁要求：等级 %d", _功法.get_int("req_level", 1)), 21, C::GOLD_MUTED);
    head->set_horizontal_alignment(engine::HAlign::CENTER);
    _材料列表->add_child(new engine::HSeparator("分隔线"));
    GlobalData* g = gd();
    for (const auto& [id, count] : _功法.get_dict("unlock_materials")) {
        auto* row = _材料列表->add_child(new engine::HBoxContainer("材料行"));
        row->set_alignment(engine::BoxAlign::CENTER);
        // A count that is not a number is read as 0 and shows as met.
        const int64_t need = count.as_int(0);
        const int64_t held = g ? g->获取物品数量(id) : 0;
        文字(row, "名称", format("%s: ", 材料显示名(id)), 20, C::TEXT);
        文字(row, "数量", format("%d/%d", held, need), 20, held >= need ? 足够绿 : 不足红);
    }
}

// The popup may hold a copy of the skill, so the level is written to the record and to the first
// entry with its id in the full table, the learned list and the equipped list. An entry that is
// the very same object as the record was already changed by the first line and is skipped.
void 功法详情::_写入等级(int64_t 等级) {
    _功法.set("level", 等级);
    GlobalData* g = gd();
    if (g == nullptr) return;
    const std::string id = _功法.get_string("id");
    for (Array* list : {&g->全部功法数据, &g->已学习功法, &g->已装备功法})
        if (Dictionary* e = 同ID条目(*list, id); e != nullptr && !e->same(_功法)) e->set("level", 等级);
}

void 功法详情::_显示浮动提示(std::string_view 文本, Color 颜色) {
    浮动提示::选项 o;
    o.颜色 = 颜色;
    o.描边 = 4;
    o.描边颜色 = Color(0.05, 0.08, 0.05, 0.95);
    // The hint stays for 0.8 seconds and then fades for 0.3.
    o.停留秒 = 0.8;
    o.淡出秒 = 0.3;
    浮动提示::显示(this, 文本, o);
}

void 功法详情::_解锁() {
    GlobalData* g = gd();
    if (!_有功法 || g == nullptr || _已解锁()) return;
    const std::string name = _功法.get_string("name", "?");
    // This call both takes the materials and unlocks the skill. On failure the popup is left as it
    // was.
    if (!g->消耗材料解锁功法(_功法.get_string("id"), _功法.get_dict("unlock_materials"))) {
        Log::print(format("[功法] %s 解锁失败", name));
        return;
    }
    Log::print(format("[功法] %s 解锁成功", name));
    _解锁按钮->set_visible(false);
    _材料列表->set_visible(false);
    // These refreshes ask GlobalData again, so they must follow the unlock; the buttons then leave
    // their "未解锁" state.
    _刷新升级按钮(_等级(), _最高等级());
    _刷新重置按钮();
    _刷新装备按钮();
}

// Checks everything, takes the payment, then raises the level by one. Each failure returns before
// the level is written, so an unpaid upgrade cannot go through. The checks repeat those behind the
// button, because the bag may have changed since the last refresh.
void 功法详情::_升级() {
    GlobalData* g = gd();
    // A locked skill's button is disabled; the guard keeps a direct call from raising it too.
    if (!_有功法 || g == nullptr || !_已解锁()) return;
    const int64_t level = _等级();
    if (level >= _最高等级()) return;
    const 功法数值::消耗 cost = 功法数值::消耗行(_功法, level + 1);
    const std::string name = _功法.get_string("name", "?");

    // Stones alone are charged too; a row with neither material nor stones is free.
    if (cost.收费()) {
        // Zero for a price in stones alone, which switches off the material check, the removal and
        // the refund below.
        const int64_t count = cost.有材料() ? cost.数量 : 0;
        if (count > 0 && g->获取物品数量(cost.材料) < count) {
            Log::print(format("[功法] 材料不足: %s 需要%d 持有%d", cost.材料, count, g->获取物品数量(cost.材料)));
            return;
        }
        if (g->获取灵石() < cost.灵石) {
            Log::print(format("[功法] 灵石不足: 需要%d 持有%d", cost.灵石, g->获取灵石()));
            return;
        }
        // Looked up before the removal, which may take the entry out of the bag; a refund needs
        // the type to put the item back. Without a matching entry it is "材料".
        std::string type = "材料";
        for (const Variant& v : g->背包物品)
            if (v.is_dict() && v.dict_ref().get_string("id") == cost.材料) {
                type = v.dict_ref().get_string("type", "材料");
                break;
            }
        if (count > 0 && !g->移除物品(cost.材料, count)) {
            Log::print(format("[功法] 材料扣除失败: %s×%d", cost.材料, count));
            return;
        }
        // The material may itself be the stones: whatever cannot be paid goes back untouched.
        if (!g->消耗灵石(cost.灵石)) {
            if (count > 0) g->添加物品(cost.材料, 材料显示名(cost.材料), count, type);
            Log::print(format("[功法] 灵石扣除失败，已退回材料: 需要%d 持有%d", cost.灵石, g->获取灵石()));
            g->_保存背包分片();
            return;
        }
        Log::print(format("[功法] 消耗 %s×%d + 灵石%d", cost.材料, count, cost.灵石));
        g->_保存背包分片();
    }

    const int64_t next = level + 1;
    // The level must be written before the redraw, the event and the save, since all three are to
    // carry the new one.
    _写入等级(next);
    展示功法(_功法);
    _显示浮动提示(format("升级成功！%s → Lv.%d", name, next), 提示绿);
    if (EventBus* bus = EventBus::instance()) bus->emit("功法已升级", _功法);

    // Builds the text for the operation record, for example "消耗 X×3 + 灵石50"; it stays empty for a
    // free upgrade, and then the brackets are left out too.
    std::string spent;
    if (cost.有材料() && cost.数量 > 0) {
        spent = format("消耗 %s×%d", cost.材料, cost.数量);
        if (cost.灵石 > 0) spent += format(" + 灵石%d", cost.灵石);
    } else if (cost.灵石 > 0) {
        spent = format("消耗 灵石%d", cost.灵石);
    }
    g->记录操作("功法升级", format("%s Lv.%d→%d%s", name, level, next, spent.empty() ? std::string() : format("（%s）", spent)));
    // Only the skill part is saved here; the bag part was saved when the price was paid.
    保存分片(SaveManager::分片_功法);
    Log::print(format("[功法] %s 升级到 Lv.%d", name, next));
}

// Adds up the cost of the upgrades made so far, returns it and sets the level back to 1. The room
// in the bag is checked before the first item is added, so a full bag leaves both skill and bag
// unchanged.
void 功法详情::_重置() {
    GlobalData* g = gd();
    if (!_有功法 || g == nullptr) return;
    const int64_t level = _等级();
    if (level <= 1) return;

    Dictionary source = _功法;
    // A record without its own cost rows takes them from the full table by id. Only the local
    // source changes; the shown record is kept.
    if (功法数值::消耗列表(source).empty()) {
        Array& table = g->全部功法数据;
        if (Dictionary* e = 同ID条目(table, _功法.get_string("id"))) source = *e;
    }
    // The refund: the whole cost of every upgrade that led here, materials in order of first use.
    std::vector<std::pair<std::string, int64_t>> materials;
    int64_t stones = 0;
    // Row l holds the price of reaching level l, so the sum starts at 2. For level 4 the rows 2, 3
    // and 4 count; material costs of 2, 3 and 5 give back 10.
    for (int64_t l = 2; l <= level; ++l) {
        const 功法数值::消耗 cost = 功法数值::消耗行(source, l);
        if (cost.有材料() && cost.数量 > 0) {
            bool found = false;
            for (auto& [id, n] : materials)
                if (id == cost.材料) {
                    n += cost.数量;
                    found = true;
                }
            if (!found) materials.emplace_back(cost.材料, cost.数量);
        }
        stones += cost.灵石;
    }

    // All of it must fit, or nothing changes.
    std::vector<GlobalData::放入项> fits;
    for (const auto& [id, n] : materials) fits.push_back({id, "材料", n});
    // Stones are returned through 增加灵石 below, yet they are counted here as an item so that their
    // room is checked together with the materials.
    if (stones > 0) fits.push_back({"stone_001", "材料", stones});
    if (!g->可全部放入(std::span<const GlobalData::放入项>(fits.data(), fits.size()))) {
        Log::print(format("[功法重置] 背包已满，无法返还材料: %s", _功法.get_string("name", "?")));
        _显示浮动提示("背包已满，无法返还材料", 不足红);
        return;
    }
    for (const auto& [id, n] : materials) {
        // The name is taken from the global data, then from the skill tables, and last from the id
        // itself, so the returned item always has one.
        std::string name = g->获取物品名称(id);
        if (name.empty()) name = 功法数值::ID转名称(id);
        if (name.empty()) name = id;
        g->添加物品(id, name, n, "材料");
        Log::print(format("[功法重置] 返还 %s (id=%s) ×%d", name, id, n));
    }
    if (stones > 0) {
        g->增加灵石(stones);
        Log::print(format("[功法重置] 返还灵石 %d", stones));
    }

    _写入等级(1);
    保存分片(SaveManager::分片_功法);
    g->_保存背包分片();
    _显示浮动提示("重置成功！已返还材料", 提示绿);
    // A reset sends the same event as an upgrade; listeners read the new level, now 1, from the
    // record.
    if (EventBus* bus = EventBus::instance()) bus->emit("功法已升级", _功法);
    展示功法(_功法);
}

void 功法详情::_装备() {
    GlobalData* g = gd();
    if (!_有功法 || g == nullptr || !_已解锁()) return;
    const int64_t slot = 功法数值::类别槽位(_功法.get_string("category"));
    // A negative slot means the category has no place in the loadout, so nothing is equipped and
    // the popup stays open.
    if (slot < 0) return;
    g->装备功法(slot, _功法);
    // Equipping saves the whole slot rather than one part, as upgrading does.
    if (SaveManager* s = SaveManager::instance()) s->保存全部(SaveManager::当前槽位);
    if (EventBus* bus = EventBus::instance()) bus->emit("功法已装备", _功法);
    _关闭();
}

// Hidden at once, while queue_free leaves the deletion for later, so the button handler that
// called this can still finish.
void 功法详情::_关闭() {
    set_visible(false);
    queue_free();
}
