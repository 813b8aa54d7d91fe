/*
 * Shows one relic and lets the player equip or take off, lock or salvage it. 显示 and 显示已装备 store
 * the record and choose between bag and worn mode; _刷新内容 draws everything from that record, and
 * the buttons then act on the bag or on the worn slot by the same mode. The bag can change while
 * the popup is open, so actions on a bag relic first find its current position through _当前条目位置.
 * Changes made here to bag or slot are saved before the update event goes out, and actions that
 * take the relic away end by closing the popup.
 */
#include "game/主界面/遗物详情.h"

#include <span>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/core/Strings.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/HSeparator.h"
#include "engine/ui/Popups.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/修炼面板.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/弹框外观.h"
#include "game/通用/替身图.h"
#include "game/通用/确认弹框.h"

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Variant;
using engine::format;
using C = engine::UiColors;

namespace {

void emit(std::string_view event, const Dictionary& payload) {
    if (EventBus* bus = EventBus::instance()) bus->emit(event, payload);
}

void 提示(std::string_view text) { emit("提示信息", Dictionary{{"text", text}}); }

// The bag entry id decides first; without a match there, an equal id is enough. Empty ids are
// never compared, so two records lacking them do not count as the same.
bool 同一条目(const Dictionary& entry, const Dictionary& record) {
    const std::string bag_id = record.get_string("_背包条目_id");
    if (!bag_id.empty() && entry.get_string("_背包条目_id") == bag_id) return true;
    const std::string id = record.get_string("id");
    return !id.empty() && entry.get_string("id") == id;
}

std::string 着色(std::string_view colour, std::string_view text) {
    return format("[color=%s]%s[/color]", colour, engine::RichTextMarkup::escape(text));
}

}  // namespace

void 遗物详情::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 遗物详情(); });
}

std::string 遗物详情::_获取品质颜色(std::string_view q) {
    if (q == "白色遗物") return "#CCCCCC";
    if (q == "蓝色遗物") return "#4A90D9";
    if (q == "黄色遗物") return "#FFD700";
    if (q == "橙色遗物") return "#FF8C00";
    return "#FFFFFF";
}

int64_t 遗物详情::_分解灵石数量(std::string_view 品质) { return GlobalData::遗物分解灵石数(品质); }

// The result points into the static table or, for a name not listed, at the argument itself, so
// the caller's string must outlive it.
std::string_view 遗物详情::_属性名映射(std::string_view p) {
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"烈火刀法概率", "烈火刀法特殊概率"}, {"雷霆刀法概率", "雷霆刀法特殊概率"}, {"寒冰剑法概率", "寒冰剑法冰冻概率"},
        {"分身攻击概率", "分身攻击特殊概率"}, {"分身攻击段数", "分身攻击攻击段数"}, {"我发飙了残影", "我发飙了残影数量"},
        {"快来帮忙时长", "快来帮忙持续时间"}, {"闪电链范围", "闪电链连锁范围"},     {"开枪范围", "开枪射程"},
        {"开枪子弹", "开枪子弹数"},           {"MP5子弹", "MP5子弹数"},             {"普攻距离", "普攻攻击距离"},
        {"最大生命", "生命值"},               {"最大灵力", "灵力上限"},
    };
    for (const auto& [k, v] : kNames) {
        if (k == p) return v;
    }
    return p;
}

std::string 遗物详情::_生成词条详细描述(const Dictionary& 词条) {
    const std::string desc = 词条.get_string("描述");
    const Variant* props = 词条.find("属性列表");
    const Variant* stats = 词条.find("final_stats");
    // The line is built from the numbers only if both the property list and final_stats are there
    // and filled; otherwise the stored text is used.
    if (props == nullptr || !props->is_array() || props->array_ref().empty() || stats == nullptr || !stats->is_dict() ||
        stats->dict_ref().empty()) {
        return desc;
    }
    std::vector<std::string> parts;
    for (const Variant& pv : props->array_ref()) {
        if (!pv.is_dict()) continue;
        const std::string name = pv.dict_ref().get_string("名称");
        const std::string type = pv.dict_ref().get_string("类型", "百分比");
        // Values are stored under name and type together, for example 最大生命_固定, so one property can
        // occur as a fixed and as a percentage value.
        const Variant* v = stats->dict_ref().find(name + "_" + type);
        if (v == nullptr || !v->is_number()) continue;
        // Fractions are cut off, not rounded: 12.9 is shown as 12.
        const int64_t n = engine::num::trunc_to_int(v->as_float());
        const std::string_view shown = _属性名映射(name);
        bool percent;
        // A 特殊 value is a percentage only if its name speaks of chance or damage: 火墙伤害 gets a
        // percent sign, 开枪子弹 does not. Properties of an unknown type are skipped.
        if (type == "特殊") percent = engine::str::contains(name, "概率") || engine::str::contains(name, "伤害");
        else if (type == "固定") percent = false;
        else if (type == "百分比") percent = true;
        else continue;
        // Only zero and positive values need an added plus, as a negative number brings its own
        // sign: 12 gives +12%, -3 gives -3%.
        if (percent) parts.push_back(n >= 0 ? format("%s+%d%%", shown, n) : format("%s%d%%", shown, n));
        else parts.push_back(n >= 0 ? format("%s+%d", shown, n) : format("%s%d", shown, n));
    }
    return parts.empty() ? desc : engine::str::join(parts, "、");
}

遗物详情::遗物详情() : Control(节点名) {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    const 弹框外观::遮罩面板 frame = 弹框外观::遮罩主面板(this, {620, 0});
    遮罩 = frame.遮罩;
    关闭区域 = frame.关闭区域;
    主面板 = frame.主面板;
    auto* body = 主面板->add_child(new VBoxContainer("内容"));
    body->set_separation(16);
    // The title lies over the top row (it is a direct child of the panel, where the relic
    // lottery finds it); the row keeps its room and holds the close cross.
    auto* top = body->add_child(new HBoxContainer("顶栏"));
    top->add_child(new Control("占位"))->set_h_size_flags(SIZE_EXPAND_FILL);
    关闭按钮 = top->add_child(new Button("关闭按钮", "✕"));
    关闭按钮->set_flat(true);
    关闭按钮->set_font_size(28);
    关闭按钮->set_font_color(C::TEXT_DIM);
    关闭按钮->set_custom_minimum_size({56, 56});
    标题栏 = 弹框外观::标签(主面板, "标题栏", "遗物详情", 32, C::GOLD);
    标题栏->set_outline(2, Color(0.25, 0.15, 0, 1));
    标题栏->set_horizontal_alignment(HAlign::CENTER);
    标题栏->set_vertical_alignment(VAlign::TOP);

    图标 = 弹框外观::详情头部(body, 名称标签, 品质等级);
    body->add_child(new HSeparator("分隔线"));
    描述标签 = body->add_child(new RichTextLabel("描述标签"));
    描述标签->set_fit_content(true);
    描述标签->set_custom_minimum_size({0, 200});
    描述标签->add_theme_font_size_override("normal_font_size", 21);

    HBoxContainer* buttons = 弹框外观::按钮区域(body);
    装备按钮 = 弹框外观::操作按钮(buttons, "装备按钮", "装备", C::GOLD);
    上锁按钮 = 弹框外观::操作按钮(buttons, "上锁按钮", "上锁", C::TEXT);
    分解按钮 = 弹框外观::操作按钮(buttons, "分解按钮", "分解", Color::rgba8(0xE0, 0x6C, 0x5A));
    // Stays hidden until 显示 or 显示已装备 has filled it with a relic.
    hide();
}

void 遗物详情::_ready() {
    关闭按钮->pressed.connect(engine::Callable(this, "_关闭", [this] { _关闭(); }));
    关闭区域->pressed.connect(engine::Callable(this, "_关闭", [this] { _关闭(); }));
    装备按钮->pressed.connect(engine::Callable(this, "_on_装备按下", [this] { _on_装备按下(); }));
    上锁按钮->pressed.connect(engine::Callable(this, "_on_上锁按下", [this] { _on_上锁按下(); }));
    分解按钮->pressed.connect(engine::Callable(this, "_on_分解按下", [this] { _on_分解按下(); }));
}

void 遗物详情::显示(const Dictionary& 遗物数据) {
    _遗物数据 = 遗物数据;
    // The search compares with _遗物数据, so the record has to be stored first.
    _背包索引 = _查找背包索引();
    _已装备模式 = false;
    _刷新内容();
    show();
}

void 遗物详情::显示已装备(const Dictionary& 遗物数据) {
    _遗物数据 = 遗物数据;
    // A worn relic has no place in the bag; _已装备模式 sends the handlers to the worn slot instead.
    _背包索引 = -1;
    _已装备模式 = true;
    _刷新内容();
    show();
}

int64_t 遗物详情::_查找背包索引() const {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return -1;
    for (size_t i = 0; i < g->背包物品.size(); ++i) {
        const Variant& v = g->背包物品[i];
        if (v.is_dict() && 同一条目(v.dict_ref(), _遗物数据)) return static_cast<int64_t>(i);
    }
    return -1;
}

int64_t 遗物详情::_当前条目位置() const {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return -1;
    const int64_t n = static_cast<int64_t>(g->背包物品.size());
    // The remembered index is only a hint and is used if the same relic still lies there. If it
    // was 7 and entry 3 has been removed, the test at 7 fails and the search from the end finds
    // the relic at 6.
    if (_背包索引 >= 0 && _背包索引 < n) {
        const Variant& v = g->背包物品[static_cast<size_t>(_背包索引)];
        if (v.is_dict() && 同一条目(v.dict_ref(), _遗物数据)) return _背包索引;
    }
    const std::string id = _遗物数据.get_string("id");
    if (id.empty()) return -1;
    for (int64_t i = n - 1; i >= 0; --i) {
        const Variant& v = g->背包物品[static_cast<size_t>(i)];
        if (v.is_dict() && v.dict_ref().get_string("id") == id) return i;
    }
    return -1;
}

Array 遗物详情::_词条列表() const {
    Array list = _遗物数据.get_array("词条");
    // Records come in two shapes: the affixes lie at the top level or inside equip_data, and the
    // top level wins.
    if (list.empty()) list = _遗物数据.get_dict("equip_data").get_array("词条");
    return list;
}

void 遗物详情::_刷新内容() {
    const Dictionary& d = _遗物数据;
    const std::string name = d.get_string("name", "未知遗物");
    const std::string quality = d.get_string("quality", "白色遗物");
    const Color colour = Color::from_html(_获取品质颜色(quality), Color(1, 1, 1, 1));
    名称标签->set_text(name);
    名称标签->set_font_color(colour);
    品质等级->set_text(format("[%s]", quality));
    品质等级->set_font_color(colour);
    std::string icon = d.get_string("icon");
    if (icon.empty()) icon = d.get_dict("equip_data").get_string("icon");
    图标->设置(icon, colour.darkened(0.5), 替身图::缩写(name), 替身图::形状::圆形);
    描述标签->clear();
    描述标签->set_text(_生成描述());
    _刷新按钮状态();
}

std::string 遗物详情::_生成描述() const {
    const std::string quality = _遗物数据.get_string("quality", "白色遗物");
    std::string out;
    if (quality == "白色遗物" || quality == "蓝色遗物" || quality == "黄色遗物" || quality == "橙色遗物") {
        out = 着色(_获取品质颜色(quality), format("━━━ %s ━━━", quality)) + "\n";
    }
    const Array affixes = _词条列表();
    for (size_t i = 0; i < affixes.size(); ++i) {
        const Dictionary a = affixes[i].is_dict() ? affixes[i].dict_ref() : Dictionary();
        const std::string id = a.get_string("编号");
        std::string colour = "#FFFFFF";
        // Position comes before the id prefix: the third affix of a yellow relic, and the fourth
        // and fifth of an orange one, take the relic's colour even if their 编号 starts with rb_.
        // Others are coloured by prefix, or white.
        if (quality == "黄色遗物" && i == 2) colour = "#FFD700";
        else if (quality == "橙色遗物" && (i == 3 || i == 4)) colour = "#FF8C00";
        else if (engine::str::begins_with(id, "rw_")) colour = "#CCCCCC";
        else if (engine::str::begins_with(id, "rb_")) colour = "#4A90D9";
        out += '\n';
        out += 着色(colour, format("%d. %s", i + 1, a.get_string("名称", "?")));
        if (const std::string detail = _生成词条详细描述(a); !detail.empty()) {
            out += '\n';
            out += 着色("#999999", "\u3000" + detail);
        }
    }
    if (affixes.empty()) {
        out += '\n';
        out += 着色("#666666", "（无词条）");
    }
    return out;
}

void 遗物详情::_刷新按钮状态() {
    const bool locked = _遗物数据.get_bool("锁定");
    上锁按钮->set_text(locked ? "已锁" : "上锁");
    分解按钮->set_disabled(locked);
    装备按钮->set_text(_已装备模式 ? "卸下" : "装备");
}

void 遗物详情::_on_装备按下() {
    if (_遗物数据.empty()) return;
    if (_已装备模式) {
        GlobalData* g = GlobalData::instance();
        // A full relic bag keeps the relic in its slot (the panel says so); stay open then.
        if (g != nullptr && !g->已装备栏.get_dict("遗物").empty() && !修炼面板::卸下遗物()) return;
        _关闭();
        return;
    }
    // The relic may have left the bag since the popup opened, so its place is looked up before
    // equipping.
    if (_当前条目位置() < 0) {
        提示("该遗物已不在背包中");
    } else if (!修炼面板::装备遗物(_遗物数据)) {
        提示("无法装备该遗物");
    }
    _关闭();
}

void 遗物详情::_on_上锁按下() {
    if (_遗物数据.empty()) return;
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return;
    const bool locked = !_遗物数据.get_bool("锁定");
    if (_已装备模式) {
        Variant* worn = g->已装备栏.find("遗物");
        // The flag is written into the slot in place; the empty test keeps a lock from being put
        // on a slot that holds nothing.
        if (worn != nullptr && worn->is_dict() && !worn->dict_ref().empty()) worn->dict_ref().set("锁定", locked);
    } else {
        const int64_t at = _当前条目位置();
        if (at < 0) {
            提示("该遗物已不在背包中");
            return;
        }
        g->背包物品[static_cast<size_t>(at)].dict_ref().set("锁定", locked);
    }
    // The popup's own record is updated too, because the button state and the salvage check read
    // the lock from there.
    _遗物数据.set("锁定", locked);
    g->_保存背包分片();
    emit("物品更新", Dictionary());
    _刷新按钮状态();
}

确认弹框* 遗物详情::_on_分解按下() {
    if (_遗物数据.empty()) return nullptr;
    // The handler does not rely on the disabled button and checks the lock itself.
    if (_遗物数据.get_bool("锁定")) {
        engine::Log::print(format("[遗物分解] 遗物已锁定，无法分解: %s", _遗物数据.get_string("name", "?")));
        return nullptr;
    }
    // Worked out once and captured by the confirm callback, so the amount paid is the amount shown
    // in the question.
    const int64_t value = _分解灵石数量(_遗物数据.get_string("quality", "白色遗物"));
    确认弹框* d = 确认弹框::创建(
        "分解遗物", format("分解【%s】将获得 %d 灵石，确定分解吗？", _遗物数据.get_string("name", "遗物"), value),
        engine::Callable(this, "_确认分解", [this, value] { _确认分解(value); }));
    d->确定按钮->set_text("确定分解");
    d->set_dialog_size({620, 0});
    if (engine::Popups::add_to_root(d) == nullptr) return nullptr;
    d->popup_centered();
    return d;
}

void 遗物详情::_确认分解(int64_t 灵石) {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return;
    // The payout must fit before anything is taken.
    if (!g->可全部放入({{"stone_001", "材料", 灵石}})) {
        提示("背包空间不足，无法分解");
        return;
    }
    if (_已装备模式) {
        // The worn slot is emptied by an empty dictionary, which the other handlers recognise with
        // empty().
        g->已装备栏.set("遗物", Variant(Dictionary()));
    } else if (!_移出背包()) {
        return;  // already gone (the automatic salvage may have taken it): nothing to pay for
    }
    // Payment follows the removal, so a relic that is no longer in the bag earns nothing, and the
    // save comes after both so it holds the final state.
    g->增加灵石(灵石);
    g->_保存背包分片();
    emit("物品更新", Dictionary());
    emit("装备已分解", Dictionary{{"amount", 1}});
    const std::string name = _遗物数据.get_string("name", "?");
    g->记录操作("遗物分解", format("分解「%s」（获得灵石%d）", name, 灵石));
    engine::Log::print(format("[遗物分解] 分解 %s 获得 %d 灵石", name, 灵石));
    _关闭();
}

void 遗物详情::_on_丢弃按下() {
    if (_遗物数据.empty()) return;
    if (_遗物数据.get_bool("锁定")) {
        engine::Log::print(format("[遗物丢弃] 遗物已锁定，无法丢弃: %s", _遗物数据.get_string("name", "?")));
        return;
    }
    GlobalData* g = GlobalData::instance();
    // _移出背包 has already told the player and closed the popup when it fails, so returning is
    // enough.
    if (g == nullptr || !_移出背包()) return;
    g->_保存背包分片();
    emit("物品更新", Dictionary());
    _关闭();
}

bool 遗物详情::_移出背包() {
    GlobalData* g = GlobalData::instance();
    const int64_t at = _当前条目位置();
    if (g == nullptr || at < 0) {
        提示("该遗物已不在背包中");
        _关闭();
        return false;
    }
    const size_t pos = static_cast<size_t>(at);
    g->移除背包条目(std::span<const size_t>(&pos, 1));
    return true;
}

// Deletion is queued, not immediate, so a handler that closes the popup can still finish its own
// work on this object.
void 遗物详情::_关闭() { queue_free(); }
