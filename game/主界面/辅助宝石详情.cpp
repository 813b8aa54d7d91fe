/*
 * Shows one gem from a working copy, whose gaps are filled from the configuration tables before
 * the labels are set. The handlers that change the bag first find the gem's entry again by "id",
 * then write, save the shards and announce "物品更新". Upgrading and locking change the copy along
 * with the bag entry, because later refreshes read the copy alone. Decomposing and discarding
 * remove the entry and close the popup.
 */
#include "game/主界面/辅助宝石详情.h"

#include <cmath>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/HSeparator.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/Popups.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/功法外观.h"
#include "game/宝石规则.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/弹框外观.h"
#include "game/通用/替身图.h"
#include "game/通用/浮动提示.h"
#include "platform/RemoteConfig.h"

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

constexpr auto* 文字 = &功法外观::文字;

bool 空(const Variant* v) { return 宝石规则::缺失或空(v); }

// A value that is not a number counts as missing too, so a level stored as text is replaced by the
// callers' default.
bool 为零或缺(const Dictionary& d, std::string_view key) {
    const Variant* v = d.find(key);
    return v == nullptr || !v->is_number() || v->as_float() == 0;
}

// An empty use means all skills, as "all" does; an unknown code is shown as it stands.
std::string 适用文本(std::string_view use) {
    if (use == "all" || use.empty()) return "所有功法";
    if (use == "mana_skill") return "有灵力消耗的技能";
    if (use == "basic_attack") return "普通攻击功法";
    return std::string(use);
}

// Costs name the essence by its display name, but the bag counts and takes it by id. Any other
// material name is passed on as the id unchanged.
std::string 材料ID(std::string_view material) { return material == "宝石精华" ? "gem_essence" : std::string(material); }

// The first cost of the list whose "等级" (as a whole number) is the target.
const Dictionary* 消耗项(const Dictionary& upgrade, int64_t target) {
    // The result points into the list itself and is no copy. A level of 4.0 or 4.7 matches target
    // 4, and null means that no entry exists for that level.
    for (const Variant& v : upgrade.get_array("消耗")) {
        if (!v.is_dict()) continue;
        const Variant& level = v.dict_ref().get("等级");
        if (level.is_number() && static_cast<int64_t>(std::trunc(level.as_float())) == target) return &v.dict_ref();
    }
    return nullptr;
}

void 保存(std::string_view shard) {
    if (SaveManager* s = SaveManager::instance()) s->保存分片(SaveManager::当前槽位, shard);
}

// A gem may carry its level under two keys. "等级" is always written; "level" follows when it
// already exists or when `both` asks for it, so the two do not drift apart.
void 设等级(Dictionary& gem, int64_t level, bool both) {
    gem.set("等级", level);
    if (both || gem.has("level")) gem.set("level", level);
}

}  // namespace

void 辅助宝石详情::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 辅助宝石详情(); });
}

辅助宝石详情::辅助宝石详情() : Control(节点名) {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);

    const 功法外观::框架 frame = 功法外观::弹框框架(this, {620, 0}, [this] { _关闭(); });
    PanelContainer* panel = frame.面板;
    auto* body = panel->add_child(new VBoxContainer("内容"));
    body->set_separation(14);
    关闭按钮 = frame.关闭按钮;

    标题 = 文字(body, "标题", "辅助宝石", 24, 标题金);
    标题->set_horizontal_alignment(HAlign::CENTER);
    auto* head = body->add_child(new HBoxContainer("头部"));
    head->set_separation(18);
    icon_ = head->add_child(new 替身图标("图标"));
    icon_->set_custom_minimum_size({104, 104});
    icon_->set_v_size_flags(SIZE_SHRINK_CENTER);
    auto* facts = head->add_child(new VBoxContainer("信息"));
    facts->set_separation(4);
    facts->set_h_size_flags(SIZE_EXPAND_FILL);
    name_ = 文字(facts, "名称", "", 30, C::TEXT);
    level_ = 文字(facts, "等级", "", 21, C::GOLD_MUTED);
    type_ = 文字(facts, "类型", "", 21, C::TEXT);
    use_ = 文字(facts, "适用", "", 19, C::TEXT_DIM);
    body->add_child(new HSeparator("分隔线"));

    文字(body, "效果标题", "当前效果", 22, C::GOLD_MUTED);
    // Both effect rows are built once and hidden when unused. _刷新界面 finds their labels by the
    // names "名称" and "数值", so these must stay the same in both places.
    for (int i = 0; i < 2; ++i) {
        auto* row = body->add_child(new HBoxContainer(format("效果行%d", i + 1)));
        row->set_separation(12);
        文字(row, "名称", "", 21, C::TEXT)->set_h_size_flags(SIZE_EXPAND_FILL);
        文字(row, "数值", "", 21, 提示绿);
        rows_[i] = row;
    }
    auto* up = body->add_child(new VBoxContainer("升级面板"));
    up->set_separation(6);
    升级面板 = up;
    next_ = 文字(up, "下级", "", 19, C::TEXT);
    next_->set_autowrap(true);
    cost_ = 文字(up, "消耗", "", 19, C::TEXT_DIM);
    cost_->set_autowrap(true);

    auto* buttons = body->add_child(new HBoxContainer("按钮行"));
    buttons->set_alignment(BoxAlign::CENTER);
    buttons->set_separation(12);
    auto button = [buttons](std::string_view name, std::string_view caption) {
        auto* b = buttons->add_child(new Button(name, caption));
        b->set_font_size(22);
        b->set_custom_minimum_size({124, 64});
        return b;
    };
    升级按钮 = button("升级按钮", "升级");
    分解按钮 = button("分解按钮", "分解");
    丢弃按钮 = button("丢弃按钮", "丢弃");
    锁定按钮 = button("锁定按钮", "未锁");
    锁定按钮->set_toggle_mode(true);
    升级按钮->set_font_color(C::GOLD);

    // The cross stays above the content added after it.
    panel->move_child(关闭按钮, -1);
    升级按钮->pressed.connect(Callable(this, "_升级", [this] { _升级(); }));
    分解按钮->pressed.connect(Callable(this, "_分解", [this] { _分解(); }));
    丢弃按钮->pressed.connect(Callable(this, "_丢弃", [this] { _丢弃(); }));
    锁定按钮->toggled.connect(Callable(this, "_锁定状态变化", [this](bool on) { _锁定状态变化(on); }));
}

std::string 辅助宝石详情::_名称() const {
    std::string n = _宝石数据.get_string("name");
    return n.empty() ? "宝石" : n;
}

// The gaps are filled before the refresh, which reads the maximum level and upgrade data put in
// there. The copy is only one level deep, so filling replaces whole keys and leaves nested values
// shared with the bag entry alone.
void 辅助宝石详情::展示宝石(const Dictionary& 宝石数据, int64_t 背包索引) {
    _宝石数据 = 宝石数据;
    _背包索引 = 背包索引;
    _补全宝石配置();
    _刷新界面();
    GlobalData* gd = GlobalData::instance();
    const bool socketed = gd != nullptr && gd->宝石是否已装备(_宝石数据);
    const std::string holder = gd != nullptr ? gd->获取宝石装备功法名(_宝石数据) : std::string();
    Log::print(format("[宝石详情] %s (id=%s) 已装备=%s 装备功法='%s' 完整数据: %s", _名称(), _宝石数据.get_string("id"),
                      socketed, holder, engine::Json::write_compact(_宝石数据)));
    set_visible(true);
}

// Runs once per popup. The flag is set before reading, so a table that could not be read is not
// tried again. Rows without "编号" are left out, and of two rows with the same one the later wins.
void 辅助宝石详情::_读取配置() {
    if (_已读配置) return;
    _已读配置 = true;
    const Dictionary table = 宝石规则::读取宝石表();
    for (const Variant& v : 宝石规则::宝石列表(table))
        if (v.is_dict() && !v.dict_ref().get_string("编号").empty()) _宝石定义.set(v.dict_ref().get_string("编号"), v);
    _通用消耗 = table.get_dict("通用消耗").duplicate(true);
    if (RemoteConfig* rc = RemoteConfig::instance()) {
        const Variant items = rc->读取JSON(宝石规则::掉落物品路径);
        if (items.is_array())
            for (const Variant& v : items.array_ref())
                if (v.is_dict() && !v.dict_ref().get_string("编号").empty()) _掉落物品.set(v.dict_ref().get_string("编号"), v);
    }
}

void 辅助宝石详情::_补全宝石配置() {
    const std::string code = 宝石规则::目录ID(_宝石数据);
    if (code.empty()) return;
    _读取配置();
    const Variant& found = _宝石定义.get(code);
    if (!found.is_dict()) {
        Log::print(format("[宝石详情] 未找到宝石配置: %s", code));
        return;
    }
    const Dictionary& def = found.dict_ref();
    // Type, use, effect and icon are filled only when the gem lacks them, so its own values win.
    // The type stays unset when the definition has none either, while the use falls back to "all".
    if (空(_宝石数据.find("类型")) && !空(def.find("类型"))) _宝石数据.set("类型", def.get("类型"));
    if (空(_宝石数据.find("适用类型"))) _宝石数据.set("适用类型", def.get_string("适用类型", "all"));
    if (空(_宝石数据.find("效果"))) _宝石数据.set("效果", def.get_dict("效果").duplicate(true));
    if (_宝石数据.get_string("icon").empty()) {
        const Variant& item = _掉落物品.get(code);
        if (item.is_dict() && !item.dict_ref().get_string("图标").empty())
            _宝石数据.set("icon", item.dict_ref().get_string("图标"));
    }
    // Unlike the fields above, the maximum level and the upgrade data are replaced on every
    // showing, so the tables overrule whatever the gem has stored.
    _宝石数据.set("最大等级", def.get_int("最大等级", 10));
    // Deep copy first: the references are resolved in this dictionary, and the cached definition
    // has to stay as it was loaded.
    Dictionary upgrade = def.get_dict("升级").duplicate(true);
    宝石规则::解析消耗引用(upgrade, _通用消耗);
    _宝石数据.set("升级", upgrade);
    // Each key is filled from the other. With only "level" = 3, "等级" becomes 3; with neither, both
    // become 1; two non-zero values that differ are left alone.
    if (为零或缺(_宝石数据, "等级")) _宝石数据.set("等级", 为零或缺(_宝石数据, "level") ? 1 : _宝石数据.get_int("level"));
    if (为零或缺(_宝石数据, "level")) _宝石数据.set("level", _宝石数据.get_int("等级", 1));
}

std::string 辅助宝石详情::效果值文本(std::string_view 键, double 值) {
    if (键 == "环射") return "开启";
    // 0.15 gives "+15%" and 12 gives "+12". Exactly 1 already counts as a flat value and gives
    // "+1", not "+100%".
    if (std::fabs(值) < 1) return format("+%.0f%%", 值 * 100);
    return format("+%.0f", 值);
}

void 辅助宝石详情::_刷新界面() {
    if (_宝石数据.empty()) return;
    GlobalData* gd = GlobalData::instance();
    const std::string name = _名称();
    name_->set_text(name);
    const std::string holder = gd != nullptr ? gd->获取宝石装备功法名(_宝石数据) : std::string();
    if (!holder.empty()) {
        标题->set_text(format("辅助宝石 · 已装备「%s」", holder));
        标题->set_font_color(提示绿);
    } else {
        标题->set_text("辅助宝石");
        标题->set_font_color(标题金);
    }
    const std::string type = _宝石数据.get_string("类型");
    const Color colour = 宝石规则::类型颜色(type);
    icon_->设置(_宝石数据.get_string("icon"), colour.lerp(Color(0.08, 0.08, 0.1), 0.5), 替身图::缩写(name),
                替身图::形状::圆形);
    const int64_t level = 宝石规则::等级(_宝石数据);
    level_->set_text(format("Lv.%d", level));
    type_->set_text(type.empty() ? "辅助" : type);
    type_->set_font_color(colour);
    use_->set_text(format("适用: %s", 适用文本(_宝石数据.get_string("适用类型"))));

    const Dictionary effect = 宝石规则::实际效果(_宝石数据);
    size_t i = 0;
    for (const auto& [k, v] : effect) {
        // There are two rows only, so the first two effects in the dictionary's order are shown
        // and further ones are left out.
        if (i >= 2) break;
        rows_[i]->get_node_as<Label>("名称")->set_text(k == "环射" ? "全方位环射" : k);
        rows_[i]->get_node_as<Label>("数值")->set_text(效果值文本(k, v.as_float()));
        rows_[i]->set_visible(true);
        ++i;
    }
    for (; i < 2; ++i) rows_[i]->set_visible(false);

    _刷新升级信息(level);
    // Has to follow _刷新升级信息, which shows the upgrade panel again whenever upgrade data exists; at
    // the maximum level it is hidden here.
    if (level >= _宝石数据.get_int("最大等级", 10)) {
        升级按钮->set_text("已满级");
        升级按钮->set_disabled(true);
        升级面板->set_visible(false);
    } else {
        升级按钮->set_text("升级");
        升级按钮->set_disabled(false);
    }
    // Set silently, because the toggle's handler would write to the bag and save on every refresh.
    锁定按钮->set_pressed_no_signal(_锁定());
    锁定按钮->set_text(_锁定() ? "已锁定" : "未锁");
    刷新按钮可操作性();
}

void 辅助宝石详情::_刷新升级信息(int64_t 等级) {
    const Dictionary upgrade = _宝石数据.get_dict("升级");
    if (upgrade.empty()) {
        升级面板->set_visible(false);
        return;
    }
    升级面板->set_visible(true);
    const Dictionary now = 宝石规则::实际效果(_宝石数据);
    // The preview runs the same effect rule on a copy that is one level higher, so it cannot
    // differ from the rule used for the current level. A shallow copy is enough, as only a
    // top-level key changes.
    Dictionary next_gem = _宝石数据.duplicate(false);
    next_gem.set("等级", 等级 + 1);
    const Dictionary next = 宝石规则::实际效果(next_gem);
    std::string line;
    for (const auto& [k, v] : next) {
        const double a = now.get_float(k, 0.0);
        const double b = v.as_float();
        // Effects that stay the same within 0.001 are left out. A rise from 0.10 to 0.12 adds
        // "+10%→+12%" after the effect's name.
        if (std::fabs(b - a) <= 0.001) continue;
        line += format("%s %s→%s | ", k, 效果值文本(k, a), 效果值文本(k, b));
    }
    // Each part ends in " | ", so the last three bytes are cut off when there is at least one
    // part.
    if (line.empty()) line = "下级: 无变化";
    else line = "下级: " + line.substr(0, line.size() - 3);
    next_->set_text(line);

    const Dictionary* cost = 消耗项(upgrade, 等级 + 1);
    GlobalData* gd = GlobalData::instance();
    // Clears the line, so the cost of an earlier level does not stay on screen.
    if (cost == nullptr || gd == nullptr) {
        cost_->set_text("");
        return;
    }
    const std::string material = cost->get_string("材料", "宝石精华");
    const int64_t need = cost->get_int("材料数量", 0);
    const int64_t stones = cost->get_int("灵石", 0);
    const int64_t held = gd->获取物品数量(材料ID(material));
    const int64_t have = gd->获取灵石();
    cost_->set_text(format("消耗: %s %s %d/%d | %s 灵石 %d/%d", held >= need ? "✓" : "✗", material, held, need,
                           have >= stones ? "✓" : "✗", have, stones));
}

// Discarding is barred by the lock alone, decomposing also by being socketed. The handlers check
// the same conditions again and do not rely on the buttons' state.
void 辅助宝石详情::刷新按钮可操作性() {
    GlobalData* gd = GlobalData::instance();
    const bool socketed = gd != nullptr && gd->宝石是否已装备(_宝石数据);
    丢弃按钮->set_disabled(_锁定());
    分解按钮->set_disabled(_锁定() || socketed);
}

int64_t 辅助宝石详情::_定位背包条目() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr || _背包索引 < 0) return -1;
    const std::string id = _宝石数据.get_string("id");
    const Array& bag = gd->背包物品;
    auto is_this = [&](size_t i) {
        const Variant& v = bag.get(i);
        return v.is_dict() && !id.empty() && v.dict_ref().get_string("id") == id;
    };
    // The remembered index is tried first and the whole bag is searched only when another entry
    // sits there. A gem with an empty "id" matches nothing and counts as gone.
    if (static_cast<size_t>(_背包索引) < bag.size() && is_this(static_cast<size_t>(_背包索引))) return _背包索引;
    for (size_t i = 0; i < bag.size(); ++i) {
        if (is_this(i)) {
            _背包索引 = static_cast<int64_t>(i);
            return _背包索引;
        }
    }
    // Callers return early on a negative index, so the message appears once and not on every later
    // press.
    _背包索引 = -1;
    _显示浮动提示("宝石已不在背包中");
    return -1;
}

void 辅助宝石详情::_显示浮动提示(std::string_view 文本, engine::Node* 宿主) {
    浮动提示::选项 o;
    o.颜色 = 提示绿;
    o.字号 = 20;
    o.描边 = 4;
    o.描边颜色 = Color(0.05, 0.08, 0.05, 0.95);
    // Without a host the message is shown on the popup itself; a caller about to close the popup
    // passes the root instead.
    浮动提示::显示(宿主 != nullptr ? 宿主 : this, 文本, o);
}

void 辅助宝石详情::_升级() {
    GlobalData* gd = GlobalData::instance();
    if (_宝石数据.empty() || _背包索引 < 0 || gd == nullptr) return;
    if (_定位背包条目() < 0) return;
    const std::string name = _名称();
    const int64_t level = 宝石规则::等级(_宝石数据);
    if (level >= _宝石数据.get_int("最大等级", 10)) {
        _显示浮动提示("宝石已满级，无法继续升级");
        return;
    }
    // Costs are listed under the level they lead to: going from 3 to 4 uses the entry whose "等级"
    // is 4.
    const Dictionary* cost = 消耗项(_宝石数据.get_dict("升级"), level + 1);
    if (cost == nullptr) {
        _显示浮动提示(format("升级失败：未找到等级%d的消耗配置", level + 1));
        return;
    }
    const std::string material = cost->get_string("材料", "宝石精华");
    const int64_t count = cost->get_int("材料数量", 0);
    const int64_t stones = cost->get_int("灵石", 0);
    const int64_t have = gd->获取灵石();
    if (have < stones) {
        Log::print(format("[宝石升级] %s Lv.%d→Lv.%d 失败: 灵石不足(需%d,有%d)", name, level, level + 1, stones, have));
        _显示浮动提示(format("灵石不足！需要 %d，当前 %d", stones, have));
        return;
    }
    // Counted by the same rule that takes it.
    const std::string id = 材料ID(material);
    const int64_t held = gd->获取物品数量(id);
    if (held < count) {
        Log::print(format("[宝石升级] %s Lv.%d→Lv.%d 失败: %s不足(需%d,有%d)", name, level, level + 1, material, count, held));
        _显示浮动提示(format("%s不足！需要 %d，当前 %d", material, count, held));
        return;
    }
    // Nothing has been changed up to here. Both amounts were checked above, yet each payment can
    // still refuse, so its result decides.
    if (!gd->消耗灵石(stones)) {
        _显示浮动提示(format("灵石不足！需要 %d，当前 %d", stones, gd->获取灵石()));
        return;
    }
    if (count > 0 && !gd->消耗物品(id, count)) {
        // The stones are already paid at this point; giving them back keeps a failed upgrade free
        // of charge.
        gd->增加灵石(stones);
        _显示浮动提示(format("%s不足！需要 %d，当前 %d", material, count, gd->获取物品数量(id)));
        return;
    }

    const int64_t next = level + 1;
    设等级(_宝石数据, next, false);
    // The stones or the material may have moved the entry.
    const int64_t index = _定位背包条目();
    if (index >= 0) 设等级(gd->背包物品[static_cast<size_t>(index)].dict_ref(), next, false);
    const std::string code = 宝石规则::目录ID(_宝石数据);
    // Containers share: these lists are the loadout's and the memory's own.
    auto raise = [&](Array sockets) {
        // The level is set to `next` and not counted up, so a gem reached through both the loadout
        // and the memory still ends at `next`. Both level keys are written here, even where
        // "level" was absent.
        for (Variant& g : sockets)
            if (g.is_dict() && !g.dict_ref().empty() && 宝石规则::目录ID(g.dict_ref()) == code)
                设等级(g.dict_ref(), next, true);
    };
    for (const Variant& s : gd->已装备功法)
        if (s.is_dict()) raise(s.dict_ref().get_array("gems"));
    for (const auto& [key, sockets] : gd->槽位宝石记忆)
        if (sockets.is_array()) raise(sockets.array_ref());

    // Saved after all the writes above, so the payment and the new levels are stored together.
    gd->_保存背包分片();
    保存(SaveManager::分片_角色);
    保存(SaveManager::分片_功法);
    _刷新界面();
    if (EventBus* bus = EventBus::instance()) bus->emit("物品更新", Dictionary());
    gd->记录操作("宝石升级", format("%s Lv.%d→%d（消耗 %s×%d + 灵石%d）", name, level, next, material, count, stones));
    Log::print(format("[宝石升级] %s Lv.%d→Lv.%d 成功 消耗: %sx%d + 灵石%d", name, level, next, material, count, stones));
    _显示浮动提示(format("%s升级成功！Lv.%d → Lv.%d", name, level, next));
}

void 辅助宝石详情::_分解() {
    GlobalData* gd = GlobalData::instance();
    if (_宝石数据.empty() || _背包索引 < 0 || gd == nullptr) return;
    if (static_cast<size_t>(_背包索引) >= gd->背包物品.size()) return;
    const std::string name = _名称();
    if (_锁定()) {
        Log::print(format("[宝石详情] 宝石已锁定，无法分解: %s", name));
        _显示浮动提示("宝石已锁定，无法分解");
        return;
    }
    if (gd->宝石是否已装备(_宝石数据)) {
        Log::print(format("[宝石详情] 宝石已装备，无法分解: %s", name));
        _显示浮动提示("宝石已装备，无法分解");
        return;
    }
    // The gem must not vanish without its yield.
    if (!gd->可全部放入({{"gem_essence", "宝石材料", 分解精华数}})) {
        Log::print(format("[宝石详情] 背包已满，无法分解: %s", name));
        _显示浮动提示("背包已满，无法分解");
        return;
    }
    const int64_t at = _定位背包条目();
    if (at < 0) return;
    const size_t positions[] = {static_cast<size_t>(at)};
    // The index holds only until the bag changes, so the gem is removed before the essence is
    // added.
    gd->移除背包条目(positions);
    gd->添加物品("gem_essence", "宝石精华", 分解精华数, "宝石材料");
    gd->_保存背包分片();
    if (EventBus* bus = EventBus::instance()) bus->emit("物品更新", Dictionary());
    Log::print(format("[宝石详情] 分解宝石: %s (索引%d) → 获得 %d 宝石精华", name, at, 分解精华数));
    // The message outlives the popup.
    engine::Node* root = tree() != nullptr ? tree()->root() : nullptr;
    _显示浮动提示(format("分解成功，获得 %d 宝石精华", 分解精华数), root);
    _关闭();
}

void 辅助宝石详情::_丢弃() {
    GlobalData* gd = GlobalData::instance();
    if (_宝石数据.empty() || _背包索引 < 0 || gd == nullptr) return;
    const std::string name = _名称();
    // Refuses with a log line only; the button is already disabled while the gem is locked.
    // Nothing is given in return, so no free space is needed.
    if (_锁定()) {
        Log::print(format("[宝石详情] 宝石已锁定，无法丢弃: %s", name));
        return;
    }
    const int64_t at = _定位背包条目();
    if (at < 0) return;
    const size_t positions[] = {static_cast<size_t>(at)};
    gd->移除背包条目(positions);
    gd->_保存背包分片();
    if (EventBus* bus = EventBus::instance()) bus->emit("物品更新", Dictionary());
    Log::print(format("[宝石详情] 丢弃宝石: %s", name));
    _关闭();
}

void 辅助宝石详情::_锁定状态变化(bool 锁定) {
    GlobalData* gd = GlobalData::instance();
    const int64_t at = (_宝石数据.empty() || _背包索引 < 0) ? -1 : _定位背包条目();
    if (at < 0 || gd == nullptr) {
        // A display only: the toggle goes back to what the gem is.
        锁定按钮->set_pressed_no_signal(_锁定());
        return;
    }
    锁定按钮->set_text(锁定 ? "已锁定" : "未锁");
    // The copy and the bag entry both take the new state: the buttons read the copy, and the save
    // is made from the bag.
    _宝石数据.set("锁定", 锁定);
    gd->背包物品[static_cast<size_t>(at)].dict_ref().set("锁定", 锁定);
    gd->_保存背包分片();
    // Deferred, so listeners run after this toggle has been handled. The function captures nothing
    // and stays valid even if the popup is freed first.
    call_deferred([] {
        if (EventBus* bus = EventBus::instance()) bus->emit("物品更新", Dictionary());
    });
    刷新按钮可操作性();
}

void 辅助宝石详情::_关闭() {
    // Hidden at once, because queue_free deletes the node only later.
    set_visible(false);
    queue_free();
}
