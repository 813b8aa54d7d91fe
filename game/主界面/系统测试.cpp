/*
 * Shows the test panel and runs the action behind a tapped row. _ready builds the widgets and then
 * appends the rows, and ops_ grows in step with the list, so a row's index is also the index of
 * its member function. _on_功能选中 turns a tap into that call. An action typically fetches
 * GlobalData, gives up quietly when there is none, changes it, then saves and logs. _存背包 and
 * _通知物品更新 are shared with the drop and equipment actions.
 */
#include "game/主界面/系统测试.h"

#include <algorithm>
#include <string>

#include "engine/app/BuildInfo.h"
#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/ItemList.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/Popups.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/VBoxContainer.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "game/自动加载/成长外部操作.h"
#include "game/装备生成器.h"
#include "game/通用/弹框外观.h"

using namespace engine;

void 系统测试::_存背包() { 成长外部操作::保存分片("inventory"); }
void 系统测试::_通知物品更新() {
    // The event carries an empty Dictionary, so a listener learns only that something changed and
    // has to read the items itself.
    if (EventBus* bus = EventBus::instance()) bus->emit("物品更新", Dictionary());
}

系统测试::系统测试() : Control("系统测试") {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    // The root takes no mouse input; the dim layer and the panel added in _ready are what stop it.
    set_mouse_filter(MouseFilter::IGNORE);
}

void 系统测试::注册场景(SceneRegistry& 表) {
    if (!build::is_debug()) return;
    表.add(场景路径, [] { return new 系统测试(); });
    // Preview: the panel with its special-affix picker open.
    表.add("system-test-affixes", [] {
        auto* panel = new 系统测试();
        // The factory returns before the panel has been placed in a tree, so the picker, a child
        // of the panel, is opened one frame later.
        panel->wait_frames(1, [panel] { panel->_选择特殊词条武器(); });
        return panel;
    });
}

void 系统测试::_ready() {
    auto* dim = add_child(new ColorRect("遮罩", Color(0, 0, 0, 0.6)));
    dim->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    dim->set_mouse_filter(MouseFilter::STOP);

    // "面板" holds the list and the close button directly, over a background in the dialog look.
    constexpr Vec2 尺寸{640, 1120};
    auto* panel = add_child(new Control("面板"));
    panel->set_size(尺寸);
    // KEEP_SIZE centres the panel with the size it has now, so set_size has to come before this
    // call.
    panel->set_anchors_and_offsets_preset(LayoutPreset::CENTER, LayoutPresetMode::KEEP_SIZE);
    panel->set_mouse_filter(MouseFilter::STOP);
    auto* back = panel->add_child(new PanelContainer("背景"));
    back->set_style(get_theme_stylebox("panel", "AcceptDialog"));
    back->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    back->set_mouse_filter(MouseFilter::IGNORE);
    弹框外观::标签(panel, "标题", "🛠 系统测试", 30, UiColors::GOLD)->set_position({28, 22});
    auto* close = panel->add_child(new Button("关闭按钮", "✕"));
    close->set_flat(true);
    close->set_font_size(28);
    close->set_font_color(UiColors::TEXT_DIM);
    close->set_size({56, 56});
    // The 56 wide button starts at 640 - 72 = 568 and ends at 624, which leaves 16 px to the
    // panel's right edge.
    close->set_position({尺寸.x - 72, 16});
    close->pressed.connect(Callable(this, "_on_关闭", [this] { _on_关闭(); }));
    close_ = close;

    auto* list = panel->add_child(new ItemList("功能列表"));
    list->set_position({24, 88});
    // The list is 592 x 1008: from x 24 and y 88 it ends at 616 and 1096, 24 px short of the right
    // and bottom edges.
    list->set_size({尺寸.x - 48, 尺寸.y - 112});
    // Rows a little closer than the kit's default, so every entry fits without scrolling.
    list->add_theme_constant_override("v_separation", 3);
    list->item_selected.connect(Callable(this, "_on_功能选中", [this](int64_t i) { _on_功能选中(int(i)); }));
    // Has to be set before the first _添加分组 or _添加功能项, since both reach the list through list_ and
    // add nothing while it is empty.
    list_ = list;
    Popups::close_on_escape(this);

    _添加分组("📦 材料");
    _添加功能项("🧪 添加测试材料", &系统测试::_添加测试材料);
    _添加功能项("💎 添加辅助宝石", &系统测试::_添加测试宝石);
    _添加功能项("🔮 添加换界石", &系统测试::_添加换界石);
    _添加功能项("⬆ 生成升级卡", &系统测试::_生成升级卡);
    _添加分组("📈 角色成长");
    _添加功能项("💰 加1000w灵石", &系统测试::_加灵石);
    _添加功能项("⬆ 升10级", &系统测试::_升10级);
    _添加功能项("⬆⬆ 升100级", &系统测试::_升100级);
    _添加分组("⚔️ 装备测试");
    _添加功能项("⚔️ 生成旋风斩武器", &系统测试::_生成旋风斩武器);
    _添加功能项("🟠🔴 生成橙/红装备各1件", &系统测试::_生成橙红装备);
    _添加功能项("💎 生成先祖/远古/太古各1件", &系统测试::_生成特殊品质装备);
    _添加功能项("⚔️ 选择特殊词条生成武器", &系统测试::_选择特殊词条武器);
    _添加功能项("🎽 生成护甲装备全套", &系统测试::_生成护甲装备全套);
    _添加功能项("👑 模拟击败Boss x10", &系统测试::_模拟击败Boss10次);
    _添加功能项("🔵 生成蓝色遗物×1", &系统测试::_生成测试蓝色遗物);
    _添加功能项("🟡 生成黄色遗物×1", &系统测试::_生成测试黄色遗物);
    _添加功能项("🟠 生成橙色遗物×1", &系统测试::_生成测试橙色遗物);
    _添加分组("🛠 其他");
    _添加功能项("📺 广告测试", &系统测试::_广告测试);
    _添加功能项("🗑 清除背包", &系统测试::_清除背包);
    _添加功能项("💀 清理存档并退出", &系统测试::_清理存档);
    _添加分组("⚡ 战斗测试");
    _添加功能项("🌍 进入世界Boss测试", &系统测试::_进入世界Boss测试);
}

void 系统测试::_添加分组(std::string_view 标题) {
    ItemList* list = list_.get();
    if (list == nullptr) return;
    const int i = list->add_item(标题, nullptr, false);
    list->set_item_disabled(i, true);
    list->set_item_custom_fg_color(i, UiColors::GOLD);
    // The empty slot keeps ops_ level with the rows. The first header is row 0 and its four
    // entries are 1 to 4, the second header is 5, so row 6 finds _加灵石 in ops_[6].
    ops_.push_back(nullptr);
}

void 系统测试::_添加功能项(std::string_view 文本, 操作 op) {
    ItemList* list = list_.get();
    // Returns before either side grows, so the list and ops_ cannot get out of step here.
    if (list == nullptr) return;
    list->add_item(文本);
    ops_.push_back(op);
}

int 系统测试::条目索引(std::string_view 文本) const {
    const ItemList* list = list_.get();
    if (list == nullptr) return -1;
    for (int i = 0; i < list->item_count(); ++i)
        if (list->item_text(i) == 文本) return i;
    return -1;
}

void 系统测试::_on_功能选中(int 索引) {
    ItemList* list = list_.get();
    // Headers are disabled rows and stop here; the test for an empty op below is a second guard
    // for them.
    if (list == nullptr || 索引 < 0 || 索引 >= int(ops_.size()) || list->is_item_disabled(索引)) return;
    // Cleared, so tapping the same entry again runs it again.
    list->select(-1);
    if (操作 op = ops_[size_t(索引)]) (this->*op)();
}

// The call comes from the close button's own signal, and that button is a child of this panel, so
// the panel must outlive the handler and is freed only at the end of the frame.
void 系统测试::_on_关闭() { Popups::free_at_end_of_frame(this); }

// ---- materials -----------------------------------------------------------------------------

void 系统测试::_添加测试材料() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    gd->添加物品("skill_001", "初级功法", 1000, "功法");
    gd->添加物品("skill_002", "中级功法", 1000, "功法");
    gd->添加物品("skill_003", "高级功法", 1000, "功法");
    gd->添加物品("skill_004", "特级功法", 1000, "功法");
    gd->添加物品("gem_essence", "宝石精华", 100000, "宝石材料");
    gd->添加物品("enhance_stone", "强化石", 100000, "装备材料");
    _存背包();
    Log::print("[测试] 已添加测试材料");
}

void 系统测试::_添加测试宝石() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    JsonReadResult r = Resources::read_json("数据/技能辅助宝石.json");
    if (r.ok() && r.value.is_dict()) {
        for (const Variant& v : r.value.dict_ref().get_array("宝石列表")) {
            if (!v.is_dict()) continue;
            const std::string id = v.dict_ref().get_string("编号");
            // rfind with position 0 can match only at the start, so this is a prefix test:
            // "gem_012" is kept, while "my_gem_1" gives npos and is skipped. Entries of the file
            // that are not dictionaries are skipped too.
            if (id.rfind("gem_", 0) != 0) continue;
            gd->添加物品(id, v.dict_ref().get_string("名称"), 1, "宝石");
        }
    }
    _存背包();
    Log::print("[测试] 已添加所有辅助宝石");
}

void 系统测试::_添加换界石() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    gd->添加物品("hjs_00001", "普通怪物石", 1000, "换界石");
    gd->添加物品("hjs_00002", "魔法怪物石", 1000, "换界石");
    gd->添加物品("hjs_00003", "稀有怪物石", 1000, "换界石");
    gd->添加物品("hjs_00004", "Boss召唤石", 1000, "换界石");
    _存背包();
    Log::print("[测试] 已添加换界石");
}

void 系统测试::_生成升级卡() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    gd->添加物品("upgrade_card", "升级卡", 10, "消耗品");
    _存背包();
    _通知物品更新();
    Log::print("[测试] 已生成升级卡 ×10");
}

// ---- growth --------------------------------------------------------------------------------

void 系统测试::_加灵石() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    // The "1000w" of the label is 1000 x 10,000 = 10,000,000.
    gd->增加灵石(10000000);
    _存背包();
    Log::print("[测试] 灵石 +1000w");
}

void 系统测试::_升级(int64_t 级数) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    // The sum may go past the cap, so the log below reads the level back instead of printing the
    // sum.
    gd->玩家.设置等级(gd->玩家.等级() + 级数);  // the record keeps it within 1 and its cap
    成长外部操作::保存分片("player");
    // The hub's combat power and the open panels follow the new level.
    _通知物品更新();
    Log::print(format("[测试] 等级 +%d，当前等级: %d", 级数, gd->玩家.等级()));
}
void 系统测试::_升10级() { _升级(10); }
void 系统测试::_升100级() { _升级(100); }

// ---- equipment -----------------------------------------------------------------------------

void 系统测试::_生成旋风斩武器() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    static constexpr std::string_view 类型[] = {"短剑", "长剑", "重剑", "匕首", "斧", "长刀"};
    static constexpr std::string_view 档[] = {"T1", "T2", "T3"};
    constexpr int64_t 等级 = 60;
    // Both bounds are included and match the last index of each array, 5 and 2. An entry added to
    // 类型 or 档 is not drawn until its bound is raised.
    const std::string_view kind = 类型[Random::range_int(0, 5)];
    const std::string_view tier = 档[Random::range_int(0, 2)];
    const std::string name = format("%s·旋风·%s", tier, kind);
    // The weapon is put together by hand, not by the generator, so the affix is certain. Its
    // "desc" and the 5 in "final_stats" state the same bonus and have to change together. The
    // affix is T3 whatever tier the weapon drew.
    Dictionary affix{{"id", "sw_99"},
                     {"name", "飓风"},
                     {"desc", "旋风斩范围额外+5格"},
                     {"T级", "T3"},
                     {"final_stats", Dictionary{{"旋风斩范围_固定", 5}}}};
    Dictionary weapon{{"name", name},
                      {"等级", 等级},
                      {"icon", "资源/掉落物/武器/短剑.png"},
                      {"slot", "武器"},
                      {"quality", "橙色"},
                      {"T级", tier},
                      {"base_stats", Dictionary{{"攻击力", 10 + 3 * 等级}, {"攻击速度", 1.0}}},
                      {"词条", Array{affix}},
                      {"color", "#e67e22"}};
    gd->添加物品("test_xuanfeng_weapon", name, 1, "装备", weapon);
    _存背包();
    Log::print(format("[测试] 已生成旋风斩专属武器：%s", name));
}

void 系统测试::_生成护甲装备全套() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    // Pieces are made for level 100 or higher: a player at 37 gets level 100, one at 250 gets
    // level 250.
    const int64_t 等级 = std::max<int64_t>(gd->玩家.等级(), 100);
    using 生成 = Dictionary (*)(std::string_view, int64_t, std::string_view);
    struct 槽 {
        生成 make;
        std::string_view id;  // then the grade name, "_" and the running number
        std::string_view 名;  // then the grade name
    };
    // A function pointer carries no default arguments, so the loop passes the grade each time, ""
    // included.
    static const 槽 槽位[] = {{&装备生成器::生成随机头盔, "test_helmet_", "头盔_"},
                              {&装备生成器::生成随机护手, "test_glove_", "护手_"},
                              {&装备生成器::生成随机衣服, "test_armor_", "衣服_"},
                              {&装备生成器::生成随机鞋子, "test_shoes_", "鞋子_"}};
    // The empty grade stands for a plain red piece; grade_name turns it into "红色" for the id and
    // the fallback name.
    static constexpr std::string_view 品级[] = {"", "先祖", "远古", "太古"};
    int n = 0;
    for (const 槽& s : 槽位) {
        for (std::string_view grade : 品级) {
            const std::string grade_name(grade.empty() ? "红色" : grade);
            Dictionary piece = s.make("红色", 等级, grade);
            std::string name = piece.get_string("name");
            if (name.empty()) name = std::string(s.名) + grade_name;
            // A full category refuses the piece; the set goes on with the next one.
            gd->添加物品(std::string(s.id) + grade_name + "_" + std::to_string(n), name, 1, "装备", piece);
            ++n;
        }
    }
    _存背包();
    _通知物品更新();
    Log::print(format("[测试] 已生成护甲装备全套：头盔/护手/衣服/鞋子 × 红色/先祖/远古/太古，共%d件，等级=%d", n, 等级));
    Log::print("  品质：红色/先祖/远古/太古");
    Log::print("  槽位：头盔/护手/衣服/鞋子");
}

// ---- other ---------------------------------------------------------------------------------

void 系统测试::_清除背包() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    // Only the bag is replaced; what the player wears and has learned stays as it is.
    gd->背包物品 = Array();
    _存背包();
    Log::print("[测试] 背包已清除");
}

void 系统测试::_进入世界Boss测试() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    // The mode flags and the empty boss configuration are set before the scene change is asked
    // for, so they are in place when the battle scene starts. Nothing is saved here.
    gd->木桩测试模式 = false;
    gd->世界Boss模式 = true;
    gd->当前世界Boss配置 = Dictionary();
    if (LoadingScreen* loading = LoadingScreen::instance()) loading->显示("进入世界Boss战...");
    // One frame passes so that the loading text can appear before the switch. The tree is fetched
    // inside the callback, because the panel may have left it by then.
    wait_frames(1, [this] {
        if (SceneTree* t = tree()) t->change_scene(战斗场景路径);
    });
}
