/*
 * Shows the bag held by GlobalData as one grid behind three tabs, and carries out what the player
 * does with an entry. The constructor builds the fixed widgets and _ready connects them once;
 * after that a tab switch rebuilds the grid at once, while 物品更新 events are gathered into one
 * deferred rebuild. Pressing a cell opens a detail popup on a copy of the entry, and the signals
 * of the item popup lead back to the use, discard, combine and dismantle methods here. Discarding,
 * dismantling and clearing ask in a dialog first, and the bulk gem actions scan the bag again
 * after the answer, because indices do not survive a change to it.
 */
#include "game/主界面/背包面板.h"

#include <algorithm>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/MarginContainer.h"
#include "engine/ui/Popups.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/修炼面板.h"
#include "game/主界面/格子布局.h"
#include "game/主界面/物品合成规则.h"
#include "game/主界面/物品详情.h"
#include "game/主界面/辅助宝石详情.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/弹框外观.h"
#include "game/通用/确认弹框.h"
#include "platform/CloudSaveService.h"

using engine::Array;
using engine::Callable;
using engine::Color;
using engine::Dictionary;
using engine::Node;
using engine::Variant;
using engine::format;

namespace {

constexpr Color kGold(0.788f, 0.655f, 0.361f, 1.0f);
constexpr Color kSocketed(0.349f, 0.816f, 0.478f, 1.0f);

// Without an event bus the event is dropped silently, so callers need no check of their own.
void 发出(std::string_view event, const Dictionary& data) {
    if (EventBus* bus = EventBus::instance()) bus->emit(event, data);
}

void 提示(std::string_view text) { 发出("提示信息", Dictionary{{"text", text}}); }

bool 有值(const Dictionary& d, std::string_view key, std::string_view value) {
    return d.get_string(key) == value;
}

// An entry without a count field stands for a single item.
int64_t 条目数量(const Dictionary& d) { return d.get_int("count", 1); }

std::shared_ptr<engine::StyleBoxFlat> 标签底(bool on) {
    auto s = on ? engine::StyleBoxFlat::make_rounded(Color(kGold.r, kGold.g, kGold.b, 0.25f), 10, 2,
                                                     Color(kGold.r, kGold.g, kGold.b, 0.8f))
                : engine::StyleBoxFlat::make_rounded(Color(0.12f, 0.14f, 0.22f, 1.0f), 10, 1,
                                                     Color(kGold.r, kGold.g, kGold.b, 0.2f));
    s->set_content_margin_all(8);
    return s;
}

}  // namespace

void 背包面板::注册场景(engine::SceneRegistry& scenes) {
    scenes.add(场景路径, [] { return new 背包面板(); });
}

// Only widgets are made here; no bag data is read and no signal connected until _ready. 宝石分解按钮区
// stays empty until then as well.
背包面板::背包面板() : Control("背包面板") {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    auto* margin = add_child(new MarginContainer("边距"));
    margin->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    for (const char* side : {"margin_left", "margin_right"}) margin->add_theme_constant_override(side, 8);
    for (const char* side : {"margin_top", "margin_bottom"}) margin->add_theme_constant_override(side, 12);
    auto* body = margin->add_child(new VBoxContainer("布局"));
    body->set_separation(12);

    auto* tabs = body->add_child(new HBoxContainer("标签栏"));
    tabs->set_separation(10);
    // The order fixes the tab numbers: 0, 1 and 2 must match what _物品标签 returns and what 标签上限
    // expects.
    const char* names[] = {"换界石标签", "材料标签", "宝石标签"};
    for (int i = 0; i < 3; ++i) {
        auto* b = tabs->add_child(new Button(names[i], 标签名称[static_cast<size_t>(i)]));
        b->set_h_size_flags(SIZE_EXPAND_FILL);
        b->set_custom_minimum_size({0, 64});
        b->set_font_size(23);
        b->set_focus_mode(FocusMode::NONE);
        标签按钮[static_cast<size_t>(i)] = b;
    }

    物品网格滚动 = body->add_child(new ScrollContainer("物品网格滚动"));
    物品网格滚动->set_v_size_flags(SIZE_EXPAND_FILL);
    物品网格滚动->set_h_size_flags(SIZE_EXPAND_FILL);
    物品网格滚动->set_horizontal_mode(ScrollMode::DISABLED);
    物品网格 = 物品网格滚动->add_child(new GridContainer(列数, "物品网格"));
    物品网格->set_h_size_flags(SIZE_EXPAND_FILL);
    物品网格->add_theme_constant_override("h_separation", 6);
    物品网格->add_theme_constant_override("v_separation", 8);

    宝石分解按钮区 = body->add_child(new HBoxContainer("宝石分解按钮区"));
    宝石分解按钮区->set_alignment(BoxAlign::CENTER);
    auto* tools = body->add_child(new HBoxContainer("功能区"));
    tools->set_alignment(BoxAlign::CENTER);
    清空宝石背包 = tools->add_child(new Button("清空宝石背包", "清空宝石背包"));
    清空宝石背包->set_custom_minimum_size({260, 60});
    清空宝石背包->set_font_size(21);
    清空宝石背包->set_font_color(Color::rgba8(0xE0, 0x6C, 0x5A));
}

void 背包面板::_ready() {
    if (_已连接) return;  // shown and hidden with the main screen; entered once
    // Without this flag a second entry would add another dismantle button and connect the handlers
    // again.
    _已连接 = true;
    for (int i = 0; i < 3; ++i) {
        // i is captured by value, since the loop variable is gone by the time a tab is pressed.
        标签按钮[static_cast<size_t>(i)]->pressed.connect(
            Callable(this, format("_on_标签%d", i), [this, i] { 切换标签(i); }));
    }
    if (EventBus* bus = EventBus::instance()) {
        bus->on("物品更新", Callable(this, "_on_物品更新", [this] { _安排重建(); }));
    }
    if (cloud::CloudSaveService* svc = cloud::find_service(*this)) {
        svc->upload_completed.connect(Callable(this, "_on_上传完成", [](bool ok, int64_t slot, std::string) {
            engine::Log::print(ok ? format("[背包面板] ✓ 云存档上传成功，槽位: %d", slot)
                                  : format("[背包面板] ✗ 云存档上传失败，槽位: %d", slot));
        }));
    }
    宝石分解按钮 = 宝石分解按钮区->add_child(new engine::Button("一键分解宝石", "一键分解所有宝石"));
    宝石分解按钮->set_custom_minimum_size({300, 60});
    宝石分解按钮->set_font_size(21);
    宝石分解按钮->set_font_color(kGold);
    宝石分解按钮->pressed.connect(Callable(this, "_on_一键分解宝石", [this] { _on_一键分解宝石(); }));
    清空宝石背包->pressed.connect(Callable(this, "_on_清空宝石背包", [this] { _on_清空宝石背包(); }));
    // Comes last because it sets the visibility of the dismantle button created above, and it also
    // fills the grid for the first time.
    切换标签(_当前标签页);
}

// Gives the tab an entry belongs to, or -1 for one this panel leaves out. A missing type counts as
// 材料 and a missing category copies the type, and a match in either field is enough: type 宝石 with
// some other category still gives 2. What fits no rule lands in the materials tab.
int 背包面板::_物品标签(const Dictionary& d) {
    if (d.empty()) return -1;
    const std::string type = d.get_string("type", "材料");
    const std::string category = d.has("category") ? d.get_string("category") : type;
    auto either = [&](std::string_view v) { return type == v || category == v; };
    if (either("换界石")) return 0;
    if (either("宝石")) return 2;
    const bool potion = either("药剂");
    // Affixes alone make an entry gear, even when its type is missing and so reads as 材料. Boundary
    // stones and gems were returned above, so having affixes does not remove them from their tabs.
    const bool gear = either("装备") || (d.has("词条") && !potion);
    if (potion || gear) return -1;
    return 1;
}

bool 背包面板::是宝石(const Dictionary& d) { return 有值(d, "type", "宝石") || 有值(d, "category", "宝石"); }

// The limits count entries, not units: a stack of 50 takes one place. Materials use the general
// slot limit of the bag.
int64_t 背包面板::标签上限(int 标签) {
    if (标签 == 0) return GlobalData::获取分类上限("换界石");
    if (标签 == 2) return GlobalData::获取分类上限("宝石");
    return GlobalData::获取背包格子上限();
}

Color 背包面板::品质颜色(std::string_view q) {
    if (q == "蓝色") return Color::from_html("3498db");
    if (q == "黄色") return Color::from_html("f1c40f");
    if (q == "紫色") return Color::from_html("9b59b6");
    if (q == "橙色") return Color::from_html("e67e22");
    if (q == "红色") return Color::from_html("e74c3c");
    // Grey is the answer for 白色 and for a quality name not listed above.
    return Color::from_html("9a9a9a");
}

// Numbers outside 0 to 2 are ignored, so _当前标签页 stays a valid index. Choosing the tab that is
// already open still rebuilds the grid.
void 背包面板::切换标签(int 标签) {
    if (标签 < 0 || 标签 > 2) return;
    _当前标签页 = 标签;
    _刷新标签样式();
    // The button exists only after _ready has made it.
    if (宝石分解按钮 != nullptr) 宝石分解按钮->set_visible(标签 == 2);
    // Clearing the gem bag belongs with the gems it removes.
    if (engine::Node* tools = 清空宝石背包->parent()) {
        if (auto* c = dynamic_cast<engine::Control*>(tools)) c->set_visible(标签 == 2);
    }
    _生成背包网格();
}

void 背包面板::_刷新标签样式() {
    for (int i = 0; i < 3; ++i) {
        engine::Button* b = 标签按钮[static_cast<size_t>(i)];
        const bool on = i == _当前标签页;
        // All four states get the same box, so the look of a tab follows the selection and not the
        // mouse.
        for (const char* state : {"normal", "hover", "pressed", "hover_pressed"}) {
            b->add_theme_stylebox_override(state, 标签底(on));
        }
        const Color text = on ? Color::from_html("e0d5c1") : Color(0.55f, 0.52f, 0.48f, 1.0f);
        for (const char* state : {"font_color", "font_hover_color", "font_pressed_color", "font_hover_pressed_color"}) {
            b->add_theme_color_override(state, text);
        }
    }
}

// Counts straight from the bag rather than from the grid, because the labels cover all three tabs
// while the grid holds only the open one. Without game data the counts are 0.
void 背包面板::_刷新标签文字() {
    std::array<int64_t, 3> counts{};
    if (GlobalData* g = GlobalData::instance()) {
        for (const Variant& v : g->背包物品) {
            if (!v.is_dict()) continue;
            const int tab = _物品标签(v.dict_ref());
            if (tab >= 0) ++counts[static_cast<size_t>(tab)];
        }
    }
    for (int i = 0; i < 3; ++i) {
        标签按钮[static_cast<size_t>(i)]->set_text(
            format("%s %d/%d", 标签名称[static_cast<size_t>(i)], counts[static_cast<size_t>(i)], 标签上限(i)));
    }
}

void 背包面板::_安排重建() {
    // Every update of a frame shares one rebuild at its end, shown or hidden.
    if (_重建已安排) return;
    _重建已安排 = true;
    // The flag is cleared before the rebuild, so an update raised while it runs schedules another
    // one instead of being lost.
    call_deferred([this] {
        _重建已安排 = false;
        _生成背包网格();
    });
}

// Clears the grid and makes new cells for the open tab: filter the bag, sort, cut at the tab's
// limit, create the cells, then refresh the tab labels. Nothing is kept from the old cells.
void 背包面板::_生成背包网格() {
    ++_重建次数;
    弹框外观::清空子节点(物品网格);
    GlobalData* g = GlobalData::instance();
    if (g != nullptr) {
        const int64_t cap = 标签上限(_当前标签页);
        // In the order a load brings the bag back (by the save's lists, each in bag order), so a
        // restart does not reshuffle a tab whose entries the save keeps in two lists.
        std::vector<const Dictionary*> entries;
        // These pointers lead into the bag itself and hold only as long as the bag is not changed,
        // so they must not be kept beyond this method.
        for (const Variant& v : g->背包物品)
            if (v.is_dict() && _物品标签(v.dict_ref()) == _当前标签页) entries.push_back(&v.dict_ref());
        // The stable sort keeps bag order among entries with the same list number.
        std::stable_sort(entries.begin(), entries.end(), [](const Dictionary* a, const Dictionary* b) {
            return SaveManager::背包分类序号(*a) < SaveManager::背包分类序号(*b);
        });
        int64_t shown = 0;
        for (const Dictionary* entry : entries) {
            // Entries beyond the limit get no cell, yet the tab label still counts them.
            if (shown >= cap) break;
            const Dictionary& e = *entry;
            const bool gem = _当前标签页 == 2;
            std::string icon = e.get_string("icon");
            // Entries with no icon of their own fall back to the one in their equipment data.
            if (icon.empty()) icon = e.get_dict("equip_data").get_string("icon");
            std::string quality = e.get_string("quality");
            if (quality.empty()) quality = e.get_string("rarity", "白色");
            int64_t level = 0;
            if (gem) {
                // A numeric 等级 wins, then a numeric level, and otherwise the gem shows level 1.
                // Fractions are cut off, so 3.9 gives 3. Other items keep 0.
                const Variant* lv = e.find("等级");
                if (lv == nullptr || !lv->is_number()) lv = e.find("level");
                level = lv != nullptr && lv->is_number() ? static_cast<int64_t>(lv->as_float()) : 1;
            }
            auto* cell = new 格子布局(格子布局::样式::材料);
            cell->set_name(format("格子%d", shown));  // distinct names keep the adds linear
            物品网格->add_child(cell);
            cell->设置数据(e.get_string("name", "?"), 条目数量(e), icon, 品质颜色(quality), !gem, level);
            if (gem && g->宝石是否已装备(e)) {
                engine::Label* mark = 弹框外观::标签(cell, "已装备标记", "已装备", 15, kSocketed);
                mark->set_outline(2, Color(0, 0, 0, 0.8f));
                mark->set_position({6, 4});
                mark->set_size({60, 20});
                mark->set_mouse_filter(engine::MouseFilter::IGNORE);
            }
            // The handler needs its own copy because entry points into the bag, which may have
            // changed by the time the cell is pressed.
            const Dictionary copy = e.duplicate(false);
            cell->按下.connect(Callable(this, "_on_格子按下", [this, copy] { _显示物品详情(copy); }));
            ++shown;
        }
    }
    _刷新标签文字();
}

// Counts only live cells: children already queued for deletion are skipped, so i matches the order
// on screen even right after a rebuild. An index past the end gives null.
格子布局* 背包面板::格子(size_t i) const {
    size_t k = 0;
    for (Node* c : 物品网格->children()) {
        if (c->is_queued_for_deletion()) continue;
        if (k++ == i) return dynamic_cast<格子布局*>(c);
    }
    return nullptr;
}

// Opens the popup that fits the copied entry. Gems and other items have separate popups and
// separate weak references, so each kind replaces only its own predecessor. A weak reference is
// used because a popup can go away without this panel being told.
void 背包面板::_显示物品详情(const Dictionary& 副本) {
    engine::SceneTree* tree = engine::SceneTree::instance();
    GlobalData* g = GlobalData::instance();
    if (tree == nullptr || g == nullptr) return;
    if (是宝石(副本)) {
        if (Node* old = _宝石详情.get()) old->free();
        // The copy does not know its place in the bag, so the first entry with the same name and
        // id is looked up. The index stays -1 if the entry has left the bag in the meantime.
        int64_t index = -1;
        for (size_t i = 0; i < g->背包物品.size(); ++i) {
            const Variant& v = g->背包物品[i];
            if (v.is_dict() && v.dict_ref().get("name") == 副本.get("name") && v.dict_ref().get("id") == 副本.get("id")) {
                index = static_cast<int64_t>(i);
                break;
            }
        }
        Node* popup = tree->scenes().instantiate(宝石详情路径);
        if (popup == nullptr) return;
        engine::Popups::add_to_root(popup);
        _宝石详情 = engine::Weak<Node>(popup);
        if (auto* detail = dynamic_cast<辅助宝石详情*>(popup)) detail->展示宝石(副本, index);
        if (auto* c = dynamic_cast<engine::Control*>(popup)) engine::Popups::center_on_screen_deferred(c);
        return;
    }
    _关闭物品详情();
    Node* popup = tree->scenes().instantiate(物品详情::场景路径);
    if (popup == nullptr) return;
    engine::Popups::add_to_root(popup);
    _物品详情 = engine::Weak<Node>(popup);
    if (auto* detail = dynamic_cast<物品详情*>(popup)) {
        // The signals are connected before 显示 fills the popup. A plain use is the quantity version
        // with 1.
        detail->使用物品.connect(Callable(this, "_on_使用物品", [this](Dictionary d) { _执行使用物品(d, 1); }));
        detail->使用物品数量.connect(
            Callable(this, "_on_使用物品数量", [this](Dictionary d, int64_t n) { _执行使用物品(d, n); }));
        detail->丢弃物品.connect(Callable(this, "_on_丢弃物品", [this](Dictionary d) { _on_丢弃物品(d); }));
        detail->合成物品.connect(Callable(this, "_on_合成物品", [this](Dictionary d) { _on_合成物品(d); }));
        detail->分解物品.connect(Callable(this, "_on_分解物品", [this](Dictionary d) { _on_分解物品(d); }));
        detail->显示(副本);
    }
    if (auto* c = dynamic_cast<engine::Control*>(popup)) engine::Popups::center_on_screen_deferred(c);
}

void 背包面板::_关闭物品详情() {
    Node* old = _物品详情.get();
    // Cleared before the popup is closed, so a second call, such as the one after _执行丢弃, finds
    // nothing left to do.
    _物品详情 = nullptr;
    if (old == nullptr || old->is_queued_for_deletion()) return;
    if (auto* detail = dynamic_cast<物品详情*>(old)) detail->关闭();
    else old->free();
}

// Writes all data to the current slot first and then uploads the export of that same slot. Without
// a cloud service the local save still stands. The result of the upload arrives later in the
// callback set in _ready, and 升级卡 only decides whether a missing service is logged.
void 背包面板::_保存并上传(bool 升级卡) {
    SaveManager* save = SaveManager::instance();
    if (save == nullptr) return;
    save->保存全部(SaveManager::当前槽位);
    cloud::CloudSaveService* svc = cloud::find_service(*this);
    if (svc == nullptr) {
        if (升级卡) engine::Log::print("[背包面板] 升级卡使用：未找到CloudSave节点");
        return;
    }
    svc->upload_save(SaveManager::当前槽位, save->导出存档(SaveManager::当前槽位));
}

void 背包面板::_执行使用物品(const Dictionary& 物品, int64_t 数量) {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr || 数量 <= 0) return;
    const std::string id = 物品.get_string("id");
    if (id == 物品详情::升级卡ID) {
        int64_t gained = 0;
        // Levels rise one at a time so that the cap is tested before each step. With 5 cards and 3
        // levels left, gained ends at 3 and only 3 cards are consumed below.
        for (int64_t i = 0; i < 数量 && !g->玩家.是否达到等级上限(); ++i) {
            g->设置等级(g->玩家.等级() + 1);
            ++gained;
        }
        // At the cap nothing is consumed, saved or announced as changed.
        if (gained == 0) {
            提示("已达到等级上限，无法继续升级！");
            return;
        }
        g->消耗物品(id, gained);
        发出("物品更新", Dictionary());
        _保存并上传(true);
        提示(gained == 1 ? format("使用升级卡，等级+1！当前等级：%d", g->玩家.等级())
                         : format("使用升级卡×%d，等级+%d！当前等级：%d", gained, gained, g->玩家.等级()));
        return;
    }
    g->消耗物品(id, 数量);
    _保存并上传(false);
}

// Returns the open dialog, or leaves the bag alone if the player cancels. Entry and count are
// captured by value, as the dialog is answered long after this call has returned. Both answers
// close the detail popup.
确认弹框* 背包面板::_on_丢弃物品(const Dictionary& 物品) {
    const std::string name = 物品.get_string("name");
    const int64_t count = 条目数量(物品);
    const Dictionary record = 物品;
    确认弹框* d = 确认弹框::创建("确认丢弃", format("确定要丢弃 %s ×%d 吗？", name, count),
                                 Callable(this, "_on_确认丢弃", [this, record, count] {
                                     _执行丢弃(record, count);
                                     _关闭物品详情();
                                 }),
                                 Callable(this, "_on_取消丢弃", [this] { _关闭物品详情(); }));
    engine::Popups::add_to_root(d);
    return d;
}

void 背包面板::_执行丢弃(const Dictionary& 物品, int64_t 数量) {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return;
    // Only stacks of the tapped record's own id go (by name only among entries without an id),
    // so another item that shares the display name is never touched.
    const bool by_id = 物品.has("id") && !物品.get_string("id").empty();
    const std::string id = 物品.get_string("id");
    const std::string name = 物品.get_string("name");
    std::vector<size_t> gone;
    int64_t left = 数量;
    // Runs from the last entry to the first until enough is taken. With stacks of 5 and then 3,
    // discarding 4 marks the 3 for removal and cuts the 5 to 4. Entries are only marked here, so
    // the indices stay right during the walk.
    for (size_t i = g->背包物品.size(); i-- > 0 && left > 0;) {
        Variant& v = g->背包物品[i];
        if (!v.is_dict()) continue;
        Dictionary& e = v.dict_ref();
        const bool match = by_id ? e.get_string("id") == id
                                 : (!e.has("id") || e.get_string("id").empty()) && e.get_string("name") == name;
        if (!match) continue;
        const int64_t count = 条目数量(e);
        if (count <= left) {
            gone.push_back(i);
            left -= count;
        } else {
            e.set("count", count - left);
            // Some entries carry the amount in a second field, which must follow count or the two
            // would disagree.
            if (e.has("数量")) e.set("数量", count - left);
            left = 0;
        }
    }
    // Empty slots and values that are not dictionaries are swept out along the way. The search in
    // gone prevents a double index, since an empty entry may already have matched a record with
    // neither id nor name.
    for (size_t i = 0; i < g->背包物品.size(); ++i) {
        const Variant& v = g->背包物品[i];
        if ((!v.is_dict() || v.dict_ref().empty()) && std::find(gone.begin(), gone.end(), i) == gone.end()) {
            gone.push_back(i);
        }
    }
    // The first pass added indices in falling order and the second in rising order, so they are
    // sorted into the rising order the gem methods also pass.
    std::sort(gone.begin(), gone.end());
    g->移除背包条目(gone);
    g->_保存背包分片();
    _关闭物品详情();
    发出("物品更新", Dictionary());
}

// Combines as many whole batches as the held amount allows, without asking first. A missing rule
// table or rule is only logged, while too few ingredients or too little room is told to the
// player.
void 背包面板::_on_合成物品(const Dictionary& 物品) {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return;
    const Dictionary rules = 物品合成规则::读取();
    if (rules.empty()) {
        engine::Log::print("[背包面板] 合成规则表加载失败");
        return;
    }
    const std::string id = 物品.get_string("id");
    const 物品合成规则::规则 rule = 物品合成规则::查找(rules, id);
    if (!rule.有) {
        engine::Log::print(format("[背包面板] 没有找到 %s 的合成规则", id));
        return;
    }
    const int64_t held = g->获取物品数量(id);
    // Integer division leaves the remainder in the bag: holding 10 with 3 needed gives 3 batches,
    // uses 9 and keeps 1.
    const int64_t times = held / rule.需要;
    if (times < 1) {
        提示(format("材料不足，需要 %d 个", rule.需要));
        return;
    }
    const int64_t made = rule.产出数量 * times;
    // The product must fit before any ingredient goes.
    if (!g->可全部放入({{rule.产出编号, rule.产出分类, made}})) {
        提示("背包空间不足，无法合成");
        return;
    }
    g->消耗物品(id, rule.需要 * times);
    g->添加物品(rule.产出编号, rule.产出名称, made, rule.产出分类);
    g->_保存背包分片();
    提示(format("合成成功: %s ×%d", rule.产出名称, made));
}

// Returns null without a dialog for a locked item. The yield in the text is worked out from the
// item's quality, and nothing is dismantled until the player confirms.
确认弹框* 背包面板::_on_分解物品(const Dictionary& 物品) {
    if (物品.get_bool("锁定")) return nullptr;
    const int64_t stones = 修炼面板::分解石数量(修炼面板::提取装备品质(物品));
    const Dictionary record = 物品;
    确认弹框* d = 确认弹框::创建("分解装备",
                                 format("确定要分解 %s 吗？\n将获得 %d 个分解石", 物品.get_string("name"), stones),
                                 Callable(this, "_on_确认分解", [this, record] {
                                     修炼面板::单件分解装备(record);
                                     _关闭物品详情();
                                 }),
                                 Callable(this, "_on_取消分解", [this] { _关闭物品详情(); }));
    engine::Popups::add_to_root(d);
    return d;
}

namespace {

// 全部 is the sum of the other three groups, because each gem falls into exactly one of them.
struct 宝石分类 {
    std::vector<size_t> 可分解;
    int64_t 锁定 = 0;
    int64_t 已装备 = 0;
    int64_t 全部 = 0;
};

// The lock is tested first, so a gem both locked and equipped counts only as locked. The indices
// come out in rising order and are good only until the bag next changes.
宝石分类 分类宝石(const GlobalData& g) {
    宝石分类 out;
    for (size_t i = 0; i < g.背包物品.size(); ++i) {
        const Variant& v = g.背包物品[i];
        if (!v.is_dict() || !背包面板::是宝石(v.dict_ref())) continue;
        ++out.全部;
        if (v.dict_ref().get_bool("锁定")) ++out.锁定;
        else if (g.宝石是否已装备(v.dict_ref())) ++out.已装备;
        else out.可分解.push_back(i);
    }
    return out;
}

}  // namespace

确认弹框* 背包面板::_on_一键分解宝石() {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return nullptr;
    const 宝石分类 gems = 分类宝石(*g);
    const int64_t n = static_cast<int64_t>(gems.可分解.size());
    // With nothing to dismantle there is no dialog, only a log line saying how many gems were
    // passed over.
    if (n == 0) {
        engine::Log::print(format("[背包面板] 没有可分解的宝石（跳过锁定 %d 个，已装备 %d 个）", gems.锁定, gems.已装备));
        return nullptr;
    }
    std::string text = format("确定要分解所有未锁定宝石吗？\n共 %d 个宝石 → 获得 %d 个宝石精华", n, n * 宝石分解精华);
    if (gems.锁定 > 0) text += format("\n（已跳过 %d 个锁定宝石）", gems.锁定);
    if (gems.已装备 > 0) text += format("\n（已跳过 %d 个已装备宝石）", gems.已装备);
    确认弹框* d = 确认弹框::创建("分解宝石", text, Callable(this, "_on_确认分解宝石", [this] { _执行分解宝石(); }));
    engine::Popups::add_to_root(d);
    return d;
}

// Returns how many gems were dismantled, with 0 also standing for no game data or no room. The
// amount of essence follows from this scan, so it can differ from the number shown in the dialog.
int64_t 背包面板::_执行分解宝石() {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return 0;
    // The bag may have changed behind the dialog: scan again.
    const 宝石分类 gems = 分类宝石(*g);
    const int64_t n = static_cast<int64_t>(gems.可分解.size());
    if (n == 0) return 0;
    // Room is checked before any gem is removed, so a refusal leaves the bag as it was.
    if (!g->可全部放入({{"gem_essence", "宝石材料", n * 宝石分解精华}})) {
        提示("背包空间不足，无法分解");
        return 0;
    }
    g->移除背包条目(gems.可分解);
    g->添加物品("gem_essence", "宝石精华", n * 宝石分解精华, "宝石材料");
    g->_保存背包分片();
    // Sent after the bag is changed and saved; it reaches _安排重建, which redraws the grid at the end
    // of the frame.
    发出("物品更新", Dictionary());
    return n;
}

// Returns null, and opens nothing, when the bag holds no gems.
确认弹框* 背包面板::_on_清空宝石背包() {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return nullptr;
    const int64_t all = 分类宝石(*g).全部;
    if (all == 0) return nullptr;
    确认弹框* d = 确认弹框::创建("清空宝石背包",
                                 format("确定要删除背包中所有 %d 个宝石吗？\n（已装备的宝石不会被删除）", all),
                                 Callable(this, "_on_确认清空宝石", [this] { _执行清空宝石(); }));
    engine::Popups::add_to_root(d);
    return d;
}

// Collects the gems afresh instead of relying on the count in the dialog, and leaves equipped ones
// in place. Returns the number removed.
int64_t 背包面板::_执行清空宝石() {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return 0;
    std::vector<size_t> gone;
    for (size_t i = 0; i < g->背包物品.size(); ++i) {
        const Variant& v = g->背包物品[i];
        if (v.is_dict() && 是宝石(v.dict_ref()) && !g->宝石是否已装备(v.dict_ref())) gone.push_back(i);
    }
    // Leaving here avoids a save and a rebuild when nothing would change.
    if (gone.empty()) return 0;
    g->移除背包条目(gone);
    g->_保存背包分片();
    发出("物品更新", Dictionary());
    return static_cast<int64_t>(gone.size());
}
