// The hub: its layout, start-up, placements, camera, buttons and bus listeners.
#include "game/战斗/战斗主城.h"

#include <algorithm>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/render/CanvasLayer.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Timer.h"
#include "engine/ui/Button.h"
#include "engine/ui/VBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Popups.h"
#include "engine/ui/StyleBoxFlat.h"
#include "game/战斗/UI/指引箭头.h"
#include "game/战斗/单位/NPC.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/地图/网格渲染器.h"
#include "game/战斗/战斗相机.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "platform/CloudSave.h"

using namespace engine;

namespace {

// Laid out from the top edge: 16 margin + 66 tip strip + 10 gap + 44 button row + 8 gap puts
// kTopBarBottom at 144. _适配相机 uses that sum, so changing a height here also moves the camera's
// range, not just the interface.
constexpr double kMargin = 16.0;
constexpr double kTipsHeight = 66.0;
constexpr double kSideButtonWidth = 112.0;
constexpr double kSideButtonHeight = 44.0;
// The lower edge of the top bar's status row (combat power, difficulty, title).
constexpr double kTopBarBottom = kMargin + kTipsHeight + 10 + kSideButtonHeight + 8;

// Builds a fresh style box on each call, so recolouring one button's box leaves the other buttons
// alone.
StyleBoxRef 按钮样式(Color bg) {
    auto s = StyleBoxFlat::make_rounded(bg, 10, 2);
    s->set_border_color(Color(0.95, 0.82, 0.45, 0.85));
    return s;
}

// The parent takes the button as its child; the returned pointer is just for further set-up.
// Position and size are left to the caller, and the font size of 18 can be overridden afterwards,
// as the return button does with 22.
Button* 添加按钮(Control& parent, std::string_view name, std::string_view text, Color bg) {
    auto* b = parent.add_child(new Button(name, text));
    b->set_all_styles(按钮样式(bg));
    b->add_theme_font_size_override("font_size", 18);
    return b;
}

}  // namespace

// The whole node tree is built here, before the hub enters a scene, so _ready and the setters can
// already find their nodes by path.
战斗主城::战斗主城() : Node2D("战斗主城") {
    build_layout();
    set_process(true);
    set_process_unhandled_input(true);
    set_process_input(true);
}

战斗主城::~战斗主城() = default;

// The names given here are lookup keys: paths such as "中间区域/角色层" and "UI层/小地图面板" are spelled out
// again in get_node calls further down. Renaming a node means changing those too, since a failed
// lookup ends in a warning or a silent skip, not in a build error.
void 战斗主城::build_layout() {
    auto* middle = add_child(new Node2D("中间区域"));
    middle->add_child(new 网格渲染器("网格渲染器"));
    middle->add_child(new 战斗相机("相机"));
    middle->add_child(new Node2D("角色层"));

    auto* ui = add_child(new CanvasLayer(1));
    ui->set_name("UI层");

    auto* top = ui->add_child(new Control("顶部信息区"));
    top->set_anchors_and_offsets_preset(LayoutPreset::TOP_WIDE);
    // 16 + 66 + 16 + 2 x 44 + 12 gives a strip 198 high, enough for the tip line and the rows that
    // _建立顶部信息栏 adds under it.
    top->set_offset(SIDE_BOTTOM, kMargin + kTipsHeight + kMargin + 2 * kSideButtonHeight + 12);
    top->set_mouse_filter(MouseFilter::IGNORE);
    // The tip line: a dark rounded strip with two centred lines.
    auto* tips = top->add_child(new Panel("tips"));
    tips->set_anchors_and_offsets_preset(LayoutPreset::TOP_WIDE);
    tips->set_offset(SIDE_LEFT, kMargin);
    tips->set_offset(SIDE_RIGHT, -kMargin);
    tips->set_offset(SIDE_TOP, kMargin);
    tips->set_offset(SIDE_BOTTOM, kMargin + kTipsHeight);
    tips->set_mouse_filter(MouseFilter::IGNORE);
    auto panel = StyleBoxFlat::make_rounded(Color(0.05, 0.07, 0.06, 0.72), 12, 1);
    panel->set_border_color(Color(0.95, 0.82, 0.45, 0.6));
    tips->add_theme_stylebox_override("panel", panel);
    auto* tip = tips->add_child(new Label("小tips"));
    tip->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    tip->set_horizontal_alignment(HAlign::CENTER);
    tip->set_vertical_alignment(VAlign::CENTER);
    tip->set_font_size(19);
    tip->set_font_color(Color(1.0, 0.93, 0.72));
    tip->set_outline(3, Color(0, 0, 0, 0.8));
    tip->set_mouse_filter(MouseFilter::IGNORE);

    // Update log and instructions, stacked at the right under the tip line.
    auto* side = ui->add_child(new Control("信息按钮"));
    side->set_anchors_and_offsets_preset(LayoutPreset::TOP_RIGHT);
    side->set_offset(SIDE_LEFT, -kMargin - kSideButtonWidth);
    side->set_offset(SIDE_RIGHT, -kMargin);
    side->set_offset(SIDE_TOP, kMargin + kTipsHeight + 10);
    // The height is two 44 buttons and the 8 between them, 96 in all, which matches the buttons
    // placed at y 0 and y 52 below. A third button needs this edge moved as well.
    side->set_offset(SIDE_BOTTOM, kMargin + kTipsHeight + 10 + 2 * kSideButtonHeight + 8);
    side->set_mouse_filter(MouseFilter::IGNORE);
    auto* log_button = 添加按钮(*side, "更新日志按钮", "更新日志", Color(0.16, 0.24, 0.34, 0.9));
    log_button->set_position({0, 0});
    log_button->set_size({kSideButtonWidth, kSideButtonHeight});
    log_button->pressed.connect(Callable(this, "_on_更新日志按下", [this] { _on_更新日志按下(); }));
    auto* help_button = 添加按钮(*side, "游戏说明按钮", "游戏说明", Color(0.16, 0.30, 0.24, 0.9));
    help_button->set_position({0, kSideButtonHeight + 8});
    help_button->set_size({kSideButtonWidth, kSideButtonHeight});
    help_button->pressed.connect(Callable(this, "_on_游戏说明按下", [this] { _on_游戏说明按下(); }));

    // The return button, for the hub shown on its own (the main screen hides this strip).
    auto* bottom = ui->add_child(new Control("底部区域"));
    bottom->set_anchors_and_offsets_preset(LayoutPreset::BOTTOM_WIDE);
    // The strip is 88 high: the button starts 12 down and is 60 tall, which leaves 16 under it,
    // the same as kMargin.
    bottom->set_offset(SIDE_TOP, -88);
    bottom->set_mouse_filter(MouseFilter::IGNORE);
    auto* back = 添加按钮(*bottom, "返回按钮", "返回主界面", Color(0.36, 0.16, 0.12, 0.92));
    back->set_position({kMargin, 12});
    back->set_size({168, 60});
    back->add_theme_font_size_override("font_size", 22);
    back->pressed.connect(Callable(this, "_on_返回按钮按下", [this] { _on_返回按钮按下(); }));

    // Filled by the minimap and the function menu.
    // The minimap at the right under the info buttons; the function menu down the left.
    auto* minimap = ui->add_child(new 主城小地图("小地图面板"));
    // Worked out for a view 720 wide: x is 720 - 16 - 228 = 476 and y is 16 + 66 + 10 + 88 + 20 =
    // 200, 12 below the info buttons, which end at 188. The menu starts at the same y.
    minimap->set_position({720 - kMargin - 228, kMargin + kTipsHeight + 10 + 2 * kSideButtonHeight + 20});
    minimap->set_size({228, 248});
    auto* menu = ui->add_child(new VBoxContainer("按钮容器"));
    menu->set_position({kMargin, kMargin + kTipsHeight + 10 + 2 * kSideButtonHeight + 20});
    menu->set_size({kSideButtonWidth, 480});
    menu->add_theme_constant_override("separation", 6);
    menu->set_mouse_filter(MouseFilter::IGNORE);
    // Takes both the menu and the minimap, so it has to come after both have been created.
    主城小地图::建立按钮(*menu, *minimap);
    _建立顶部信息栏(*top);
}

// ---- the placement table ---------------------------------------------------------------------

const std::vector<战斗主城::NPC位置>& 战斗主城::NPC布局() {
    // The lambdas capture nothing, as they must to convert to the plain function pointer in NPC位置.
    // Columns on the right follow the grid's width while rows are fixed: at width 21 the portal
    // master stands at (10, 1) and the smith at (18, 3). On a small map a row may name an unusable
    // cell; _放置NPC checks each cell and looks for a replacement.
    static const std::vector<NPC位置> rows = {
        {"传送门大师", "传送", [](int w) { return Vec2i{int(w * 0.5), 1}; }},
        {"福利大师", "福利", [](int) { return Vec2i{2, 8}; }},
        {"称号大师", "称号", [](int) { return Vec2i{2, 12}; }},
        {"木桩大师", "木桩", [](int) { return Vec2i{2, 16}; }},
        {"世界Boss大师", "世界Boss", [](int) { return Vec2i{2, 18}; }},
        {"铁匠", "铁匠", [](int w) { return Vec2i{w - 3, 3}; }},
        {"天赋大师", "天赋", [](int w) { return Vec2i{w - 3, 6}; }},
        {"人物天赋大师", "人物天赋", [](int w) { return Vec2i{w - 3, 9}; }},
        {"转生大师", "转生", [](int w) { return Vec2i{w - 3, 12}; }},
        {"世界火炬", "", [](int w) { return Vec2i{w - 3, 16}; }},
        {"抽奖大师", "抽奖", [](int w) { return Vec2i{w - 3, 19}; }},
    };
    return rows;
}

namespace {
struct 指引项 {
    std::string_view 名称, 文字;
    Color 颜色;
};
// Keyed by the full names used in NPC布局, and each row there has an entry here. An NPC added there
// without one gets the fallback text and colour of 指引文字 and 指引箭头颜色.
constexpr 指引项 kGuides[] = {
    {"传送门大师", "开启战斗", Color(0.9, 0.9, 0.35)},   {"福利大师", "领取福利", Color(1.0, 0.6, 0.9)},
    {"称号大师", "佩戴称号", Color(0.6, 1.0, 0.6)},     {"木桩大师", "伤害测试", Color(0.55, 0.85, 0.5)},
    {"世界Boss大师", "挑战世界Boss", Color(1.0, 0.3, 0.3)}, {"铁匠", "打造装备", Color(0.95, 0.55, 0.2)},
    {"天赋大师", "提升天赋", Color(0.4, 0.9, 0.9)},     {"人物天赋大师", "人物天赋", Color(1.0, 0.5, 0.8)},
    {"转生大师", "转生", Color(0.75, 0.5, 1.0)},        {"世界火炬", "调整难度", Color(1.0, 0.4, 0.3)},
    {"抽奖大师", "遗物抽奖", Color(0.9, 0.4, 0.9)},
};
// Shown at every level; the second list joins from level 100. The dummy, smith and lottery NPCs
// are in neither, so the hero carries no pointer to them.
constexpr std::string_view kHeroTargets[] = {"传送门大师", "世界火炬", "世界Boss大师", "福利大师", "称号大师"};
constexpr std::string_view kHeroTargetsFrom100[] = {"转生大师", "天赋大师", "人物天赋大师"};

// The result points into the constant table, so callers may keep it; nullptr means the name has no
// entry.
const 指引项* 查找指引(std::string_view name) {
    for (const 指引项& g : kGuides)
        if (g.名称 == name) return &g;
    return nullptr;
}

std::string 当前难度名称() {
    const GlobalData* gd = GlobalData::instance();
    return gd != nullptr ? gd->获取难度名称() : std::string("?");
}
}  // namespace

std::string_view 战斗主城::指引文字(std::string_view name) {
    const 指引项* g = 查找指引(name);
    return g != nullptr ? g->文字 : std::string_view("前往");
}

Color 战斗主城::指引箭头颜色(std::string_view name) {
    const 指引项* g = 查找指引(name);
    return g != nullptr ? g->颜色 : Color(1.0, 0.85, 0.1);
}

bool 战斗主城::主角箭头目标(std::string_view name, int64_t 等级) {
    // At level 99 "铁匠" and "转生大师" both give false; at 100 "转生大师" turns true and "铁匠" stays false.
    if (std::find(std::begin(kHeroTargets), std::end(kHeroTargets), name) != std::end(kHeroTargets)) return true;
    return 等级 >= 100 && std::find(std::begin(kHeroTargetsFrom100), std::end(kHeroTargetsFrom100), name) !=
                              std::end(kHeroTargetsFrom100);
}

// ---- start-up --------------------------------------------------------------------------------

void 战斗主城::_ready() {
    // The grid comes first because the renderer, camera, hero and NPCs all read it. Hero, pets and
    // NPCs share this one object through the shared_ptr, so replacing it later would leave them on
    // the old one.
    网格数据 = std::make_shared<GridData>();
    网格数据->生成简单网格(地图宽度, 地图高度);

    if (auto* renderer = dynamic_cast<网格渲染器*>(get_node("中间区域/网格渲染器"))) {
        // The palette goes in before the grid, since the bake uses the palette in force when it
        // starts; the other way round the floor would be drawn in the renderer's former colours.
        renderer->设置地形(地形名称);
        // Back from a fight the overlay still covers the screen: the floor is made behind it.
        renderer->加载界面后设置网格数据(网格数据);
    } else {
        Log::warning("[战斗主城] 渲染器节点不存在");
    }
    if (auto* camera = dynamic_cast<战斗相机*>(get_node("中间区域/相机"))) {
        _适配相机(*camera);
        // A second fit once the current call is done, when the view's size may have settled. This
        // one also enables the camera and makes it current, which the first does not.
        call_deferred([this] { 重新适配相机(); });
    }
    _放置主角();
    _放置NPC();
    _连接总线();
    _初始化顶部UI();
    _初始化小tips();
    // Comes last: the renderer chose above between baking in steps and baking at once by whether
    // the overlay was shown. Hiding it earlier would force the whole bake into this call.
    if (LoadingScreen* loading = LoadingScreen::instance()) loading->隐藏();
}

Vec2i 战斗主城::_找最近可通行格子(Vec2i t) const {
    if (!网格数据) return {1, 1};
    // Half the longer side bounds the search: 10 rings on a 21 x 21 grid. The starting cell itself
    // is not tested, so callers check it first. If no ring holds a walkable cell, the answer is
    // (1, 1), unchecked.
    const int R = std::max(网格数据->网格宽度, 网格数据->网格高度) / 2;
    for (int r = 1; r <= R; ++r)
        for (int dx = -r; dx <= r; ++dx)
            for (int dy = -r; dy <= r; ++dy) {
                // Keeps just the cells at Manhattan distance r, so nearer cells win over farther
                // ones. Ties go by scan order: for r = 1 that is left, the cell with smaller y,
                // the one with larger y, then right.
                if (std::abs(dx) + std::abs(dy) != r) continue;
                const Vec2i c{t.x + dx, t.y + dy};
                if (网格数据->是否可通行(c)) return c;
            }
    return {1, 1};
}

void 战斗主城::_放置主角() {
    Node* layer = get_node("中间区域/角色层");
    if (layer == nullptr) {
        Log::warning("[战斗主城] 角色层节点不存在");
        return;
    }
    SceneTree* t = tree();
    Node* made = t != nullptr ? t->scenes().instantiate(主角单位::场景路径) : nullptr;
    auto* hero = dynamic_cast<主角单位*>(made);
    if (hero == nullptr) {
        // A node of the wrong type has no parent yet to free it, so it is freed here.
        if (made != nullptr) made->free();
        Log::warning("[战斗主城] 主角场景加载失败");
        return;
    }
    // Set before add_child so that the hero already has its grid when it enters the tree; the cell
    // is given afterwards.
    hero->网格数据 = 网格数据;
    layer->add_child(hero);
    主角 = hero;
    // Integer halves: a 21 x 21 grid gives (10, 10).
    Vec2i centre{网格数据->网格宽度 / 2, 网格数据->网格高度 / 2};
    if (!网格数据->是否可通行(centre)) centre = _找最近可通行格子(centre);
    hero->设置到格子(centre);
    if (auto* camera = dynamic_cast<战斗相机*>(get_node("中间区域/相机"))) camera->设置跟随目标(hero);
    _刷新灵宠(true);
}

void 战斗主城::_放置NPC() {
    Node* layer = get_node("中间区域/角色层");
    if (layer == nullptr) {
        Log::warning("[战斗主城] 角色层节点不存在");
        return;
    }
    SceneTree* t = tree();
    if (t == nullptr || !t->has_scene(NPC::场景路径)) {
        Log::warning("[战斗主城] NPC场景加载失败");
        return;
    }
    const bool cloud_present = cloud::find_node(*this) != nullptr;
    for (const NPC位置& row : NPC布局()) {
        // The world boss NPC needs the cloud node; without it the row is left out, so 查找NPC
        // returns nullptr for that name.
        if (row.名称 == "世界Boss大师" && !cloud_present) continue;
        Vec2i cell = row.格子(网格数据->网格宽度);
        if (!网格数据->是否可通行(cell)) cell = _找最近可通行格子(cell);
        Node* made = t->scenes().instantiate(NPC::场景路径);
        auto* npc = dynamic_cast<NPC*>(made);
        if (npc == nullptr) {
            if (made != nullptr) made->free();
            Log::warning("[战斗主城] NPC场景加载失败");
            // Ends the whole placement, not just this row; NPCs already placed remain.
            return;
        }
        npc->网格数据 = 网格数据;
        npc->NPC名称 = std::string(row.名称);
        npc->简称 = std::string(row.简称);
        // The torch shows the current difficulty instead of its own name, and its empty short name
        // is filled likewise. NPC名称 stays "世界火炬", which is how _on_难度更新 finds it again.
        if (row.名称 == "世界火炬") {
            npc->显示名称 = 当前难度名称();
            npc->简称 = npc->显示名称;
        }
        layer->add_child(npc);
        npc->设置到格子(cell);
        // A weak reference: the layer owns the NPC, so readers of this list must allow for an
        // entry that has become null.
        NPC列表.emplace_back(npc);
    }
}

NPC* 战斗主城::查找NPC(std::string_view name) const {
    for (const Weak<NPC>& w : NPC列表)
        if (NPC* n = w.get(); n != nullptr && n->NPC名称 == name) return n;
    return nullptr;
}

// ---- camera and settings ---------------------------------------------------------------------

void 战斗主城::_适配相机(战斗相机& 相机) const {
    if (!网格数据) return;
    相机.适配网格(网格数据->网格宽度, 网格数据->网格高度, GridData::格子大小);
    // The top bar covers the view's first strip: the hero is followed that much below the
    // middle, and the camera's vertical range moves up by as much, so from the hero's start
    // the town's top row (the portal master, whom a new player looks for first) shows below
    // the bar, in the main screen's shorter view too.
    const double z = 相机.zoom().y > 0 ? 相机.zoom().y : 1.0;
    // Turns screen pixels into world units: the bar's 144 pixels are 72 units at zoom 2 and 288 at
    // zoom 0.5.
    const double shift = kTopBarBottom / z;
    相机.跟随偏移 = {0, -shift};
    // These subtractions are relative while the offset above is assigned, so they count on 适配网格
    // setting the bounds anew in each call. Start-up alone runs this function twice.
    相机.边界最小.y -= shift;
    相机.边界最大.y -= shift;
}

void 战斗主城::重新适配相机() {
    if (!网格数据) return;
    // The view may have changed size since the layout last ran.
    if (auto* ui = get_node("UI层")) {
        for (Node* n : ui->children())
            if (auto* c = dynamic_cast<Control*>(n)) c->queue_layout();
    }
    auto* camera = dynamic_cast<战斗相机*>(get_node("中间区域/相机"));
    if (camera == nullptr) return;
    _适配相机(*camera);
    camera->set_enabled(true);
    camera->make_current();
}

void 战斗主城::设置地图尺寸(int64_t 宽度, int64_t 高度) {
    // Clamped while still 64 bits wide, so a huge value becomes 30 instead of being cut off by the
    // conversion; 0 becomes 5. The grid is generated from these in _ready, so a later call does
    // not resize a standing map.
    地图宽度 = int(std::clamp<int64_t>(宽度, 5, 30));
    地图高度 = int(std::clamp<int64_t>(高度, 5, 30));
}

void 战斗主城::设置地形(std::string_view 名称) {
    // Kept for _ready, which passes it on before the bake. The renderer is told at once as well,
    // but an image it has already baked keeps its colours.
    地形名称 = std::string(名称);
    if (auto* renderer = dynamic_cast<网格渲染器*>(get_node("中间区域/网格渲染器"))) renderer->设置地形(名称);
}

// ---- buttons ---------------------------------------------------------------------------------

void 战斗主城::_on_返回按钮按下() {
    if (LoadingScreen* loading = LoadingScreen::instance()) loading->显示("返回主界面...");
    // Fetched now and copied into the callback, which has no owner object and so does not depend
    // on the hub still existing when it runs. The switch comes one frame after the overlay is
    // asked for.
    SceneTree* t = tree();
    if (t == nullptr) return;
    // The tree's own wait: the switch frees this hub.
    t->wait_frames(nullptr, 1, Callable(nullptr, "_主城返回", [t] { t->change_scene(主界面场景); }));
}

void 战斗主城::_打开弹框(std::string_view 场景) {
    SceneTree* t = tree();
    if (t == nullptr) return;
    // A new one on every press; the registry logs an unknown path itself.
    if (Node* popup = t->scenes().instantiate(场景)) Popups::add_to_root(popup);
}

void 战斗主城::_on_更新日志按下() { _打开弹框(更新日志场景); }

void 战斗主城::_on_游戏说明按下() { _打开弹框(游戏说明场景); }

// ---- the bus ---------------------------------------------------------------------------------

void 战斗主城::_连接总线() {
    EventBus* bus = EventBus::instance();
    if (bus == nullptr) return;
    bus->on(灵宠跟随事件, Callable(this, "_on_灵宠跟随变更", [this](const Variant& d) { _on_灵宠跟随变更(d); }));
    // A signal, not an event: the world-difficulty dialog fires it directly.
    if (!bus->has_signal(难度更新信号)) bus->add_user_signal(难度更新信号);
    bus->find_signal(难度更新信号)->connect(Callable(this, "_on_难度更新", [this] { _on_难度更新(); }));
    bus_connected_ = true;
}

void 战斗主城::_断开总线() {
    // Makes a second call harmless, and skips the work when _连接总线 found no bus.
    if (!bus_connected_) return;
    bus_connected_ = false;
    _断开顶部信号();
    EventBus* bus = EventBus::instance();
    if (bus == nullptr) return;
    bus->off(灵宠跟随事件, Callable(this, "_on_灵宠跟随变更", [](const Variant&) {}));
    if (Signal* s = bus->find_signal(难度更新信号)) s->disconnect(Callable(this, "_on_难度更新", [] {}));
}

void 战斗主城::notify_exit_tree() {
    // Done before the base class handles the exit, so bus events no longer reach a hub that is out
    // of the tree.
    _断开总线();
    Node2D::notify_exit_tree();
}

void 战斗主城::_on_难度更新() {
    const std::string name = 当前难度名称();
    if (NPC* torch = 查找NPC("世界火炬")) {
        torch->更新显示名称(name);
        torch->简称 = name;
    }
    // The minimap reads the NPC names through 小地图NPC when it draws, so it needs a redraw to show
    // the new difficulty.
    if (auto* minimap = dynamic_cast<CanvasItem*>(get_node("UI层/小地图面板"))) minimap->queue_redraw();
}

void 战斗主城::_on_灵宠跟随变更(const Variant& 数据) {
    // Data that is not a dictionary counts as "do not follow" and takes the removal path of _刷新灵宠.
    const bool follow = 数据.is_dict() && 数据.dict_ref().get("跟随").as_bool();
    _刷新灵宠(follow);
}

void 战斗主城::_刷新灵宠(bool 跟随) {
    // The old pet goes first whatever the argument, so false means removal alone and true can
    // never leave two. The weak reference is reset at once because queue_free puts the deletion
    // off.
    if (单位核心* pet = 灵宠实例.get()) pet->queue_free();
    灵宠实例.reset();
    if (!跟随) return;
    const GlobalData* gd = GlobalData::instance();
    if (gd == nullptr || gd->当前灵宠.empty()) return;
    // Pets are placed by the battle manager, looked for under the root. It lives inside a
    // fight scene and never stands there, so no pet walks in the hub.
    SceneTree* t = tree();
    Node* manager = t != nullptr ? t->root()->get_node("战斗管理器") : nullptr;
    if (manager == nullptr) return;
    Log::print("[战斗主城] 主城不放置灵宠");
}

void 战斗主城::小地图NPC(std::vector<NPC点>& 出) const {
    出.clear();
    for (const auto& w : NPC列表) {
        const NPC* npc = w.get();
        if (npc == nullptr) continue;
        // Hidden NPCs are listed too, with their visibility as a field, so the reader decides what
        // to do with them. Freed ones are skipped.
        出.push_back({npc->当前格子, npc->is_visible(), npc->显示名称, npc->简称, npc->NPC名称});
    }
}

const 单位核心* 战斗主城::小地图主角() const { return 主角.get(); }

bool 战斗主城::屏幕区域有NPC(const engine::Rect2& 区域) const {
    for (const auto& w : NPC列表) {
        const NPC* npc = w.get();
        if (npc == nullptr || !npc->is_visible_in_tree()) continue;
        // The NPC's cell, and its name above it, on the screen.
        const engine::Transform2D t = npc->screen_transform();
        const double half = GridData::格子大小 * 0.5;
        // In the NPC's own coordinates, with 68-pixel cells: half is 34, so the box runs from -34
        // to 34 across and from -74.8 to 34 down, the extra height above being for the name.
        const Vec2 a = t.xform(Vec2(-half, -2.2 * half)), b = t.xform(Vec2(half, half));
        // Minimum and absolute difference keep the size positive even if the transform mirrors an
        // axis and swaps the corners.
        const engine::Rect2 box(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
        if (box.intersects(区域)) return true;
    }
    return false;
}
