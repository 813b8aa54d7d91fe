// The hub's top bar: combat power, version, the world difficulty in its tier colour, the worn
// title in its colour, and the region when the cloud-save add-on is there. Taps on the
// difficulty and the title open their screens; four bus signals refresh it, each reaction in a
// deferred call.
#include <algorithm>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Signal.h"
#include "engine/input/InputEvent.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/BoxContainer.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/TextureRect.h"
#include "game/图标缓存.h"
#include "game/战斗/战斗主城.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "platform/CloudSave.h"

using namespace engine;

namespace {

// Adds up to 92, the top of the first row of panels; the second row then starts at 92 + 44 + 8 =
// 144.
constexpr double kBarTop = 16.0 + 66.0 + 10.0;  // under the tip line
constexpr double kRowH = 44.0;
constexpr double kGap = 8.0;
constexpr int kFont = 17;
// _断开顶部信号 pairs these by index with its own list of handler names, so both lists must keep the
// same order. The hooks in _初始化顶部UI spell the signals out again; a new signal has to be entered in
// all three places.
const char* const kSignals[] = {"物品更新", "难度更新", "称号佩戴变更", "账号数据已更新"};
// Whatever moves the hero's stats moves his combat power, not only the bag: the bar follows a
// level-up, a rebirth, a title, the pet, a talent and a skill too.
const char* const kPowerSignals[] = {"等级提升", "转生完成", "称号佩戴变更", "灵宠跟随变更",
                                     "天赋升级", "功法已装备", "功法已升级"};
// One name serves all the power signals. It differs from _on_顶部称号变更 because 称号佩戴变更 carries both
// handlers, and each must be found and dropped on its own.
constexpr std::string_view kPowerHandler = "_on_顶部战力变化";

// The parent owns the panel and the caller only borrows the pointer. The mouse filter is left at
// its default here: the panels that take taps rely on that, the others set IGNORE themselves.
PanelContainer* bar_panel(Control& parent, std::string_view name, Rect2 r) {
    auto* p = parent.add_child(new PanelContainer(name));
    p->set_position(r.position);
    p->set_size(r.size);
    auto style = StyleBoxFlat::make_rounded(Color(0.06, 0.07, 0.1, 0.78), 10, 1);
    style->set_border_color(Color(0.95, 0.82, 0.45, 0.55));
    style->set_content_margin_all(6);
    p->add_theme_stylebox_override("panel", style);
    return p;
}

// Rows, labels and icons ignore the mouse, so a tap on the text or the picture still reaches the
// panel that holds the handler.
HBoxContainer* bar_row(Control& parent, std::string_view name) {
    auto* row = parent.add_child(new HBoxContainer(name));
    row->set_alignment(BoxAlign::CENTER);
    row->set_mouse_filter(MouseFilter::IGNORE);
    return row;
}

Label* bar_label(Control& parent, std::string_view name, Color colour) {
    auto* l = parent.add_child(new Label(name));
    l->set_font_size(kFont);
    l->set_font_color(colour);
    l->set_outline(2, Color(0, 0, 0, 0.8));
    l->set_vertical_alignment(VAlign::CENTER);
    l->set_mouse_filter(MouseFilter::IGNORE);
    return l;
}

TextureRect* bar_icon(Control& parent, std::string_view name) {
    auto* t = parent.add_child(new TextureRect(name));
    t->set_custom_minimum_size({26, 26});
    t->set_stretch_mode(StretchMode::KEEP_ASPECT_CENTERED);
    t->set_mouse_filter(MouseFilter::IGNORE);
    return t;
}

// Paths are relative to the top bar. A missing node or one of another type has to be expected as
// null, which is why the callers test the result.
template <class T>
T* top_node(const Node& hub, std::string_view path) {
    return hub.get_node_as<T>(std::string("UI层/顶部信息区/") + std::string(path));
}

// Reacts to the press alone, so the release that ends the same tap does not open a second screen.
bool tapped(const InputEvent& e) { return e.is_mouse_button() && e.pressed; }

}  // namespace

// Tiers outside the table take its nearest end: -3 becomes 0 and gives white, 9 becomes 6 and
// gives the dark red. Tiers 0 and 1 share white.
Color 战斗主城::难度颜色(int64_t 档位) {
    static const char* const colours[] = {"#FFFFFF", "#FFFFFF", "#3498DB", "#9B59B6", "#F39C12", "#E74C3C", "#8B0000"};
    return Color::from_html(colours[std::clamp<int64_t>(档位, 0, 6)], Color::white());
}

// The node names given here form the paths that the handlers and refreshers pass to top_node, so a
// renamed node silently stops being updated. The parent has to be the node found at UI层/顶部信息区.
void 战斗主城::_建立顶部信息栏(Control& top) {
    // Leaves 552 px for three panels, 184 each: they start at x 16, 208 and 400, and the last ends
    // at 584, which keeps 136 px free at the right edge.
    const double w = (720.0 - 16.0 - 112.0 - 16.0 - 2 * kGap - 8.0) / 3.0;
    const double x0 = 16.0, x1 = x0 + w + kGap, x2 = x1 + w + kGap;
    const double y1 = kBarTop + kRowH + kGap;

    auto* power = bar_panel(top, "战力面板", Rect2(x0, kBarTop, w, kRowH));
    power->set_mouse_filter(MouseFilter::IGNORE);
    bar_label(*bar_row(*power, "战力行"), "战力文字", UiColors::GOLD);

    // Unlike the power panel, this one and the title panel keep their mouse filter, since _初始化顶部UI
    // attaches tap handlers to them.
    auto* diff = bar_panel(top, "难度面板", Rect2(x1, kBarTop, w, kRowH));
    auto* diff_row = bar_row(*diff, "难度行");
    bar_icon(*diff_row, "难度图标");
    bar_label(*diff_row, "难度", Color::white());

    auto* title = bar_panel(top, "称号面板", Rect2(x2, kBarTop, w, kRowH));
    auto* title_row = bar_row(*title, "称号区");
    bar_icon(*title_row, "称号图标");
    bar_label(*title_row, "称号", Color(0.6, 0.6, 0.6));

    auto* info = top.add_child(new Control("辅助信息"));
    info->set_position({x0, y1});
    // 400 - 16 - 8 = 376 px, the width of the first two panels with the gap between them.
    info->set_size({x2 - x0 - kGap, kRowH});
    info->set_mouse_filter(MouseFilter::IGNORE);
    auto* version = bar_label(*info, "版本信息", UiColors::TEXT_DIM);
    version->set_font_size(13);
    version->set_size({x2 - x0 - kGap, kRowH});

    // Built in every case; _刷新顶部大区名称 decides whether it is seen.
    auto* region = bar_panel(top, "大区", Rect2(x2, y1, w, kRowH));
    region->set_mouse_filter(MouseFilter::IGNORE);
    auto* region_name = bar_label(*region, "大区名称", Color(0.55, 0.85, 1.0));
    region_name->set_horizontal_alignment(HAlign::CENTER);
}

// Needs the nodes of _建立顶部信息栏 to exist, since handlers are attached and the first texts are set by
// path. The direct refresh calls fill the bar once; after that the signals keep it current.
void 战斗主城::_初始化顶部UI() {
    if (auto* diff = top_node<Control>(*this, "难度面板"))
        diff->add_gui_input_handler(this, [this](const InputEvent& e) { _on_难度面板点击(e); });
    if (auto* title = top_node<Control>(*this, "称号面板"))
        title->add_gui_input_handler(this, [this](const InputEvent& e) { _on_称号面板点击(e); });
    EventBus* bus = EventBus::instance();
    // Declares a signal the bus does not have yet, so the order in which emitter and hub start
    // does not matter. The is_connected test keeps a repeated call from connecting a handler
    // twice.
    auto hook = [&](std::string_view signal, Callable c) {
        if (bus == nullptr) return;
        if (!bus->has_signal(signal)) bus->add_user_signal(signal);
        Signal* s = bus->find_signal(signal);
        if (s != nullptr && !s->is_connected(c)) s->connect(c);
    };
    hook("称号佩戴变更", Callable(this, "_on_顶部称号变更", [this](CallArgs) {
             call_deferred([this] { _刷新顶部称号(); });
         }));
    _刷新顶部玩家信息栏();
    _刷新顶部称号();
    hook("物品更新", Callable(this, "_on_顶部物品更新", [this](CallArgs) {
             call_deferred([this] { _刷新顶部玩家信息栏(); });
         }));
    for (const char* signal : kPowerSignals) {
        hook(signal, Callable(this, kPowerHandler, [this](CallArgs) {
                 call_deferred([this] { _刷新顶部战力(); });
             }));
    }
    hook("难度更新", Callable(this, "_on_顶部难度更新", [this](CallArgs) {
             call_deferred([this] { _刷新顶部难度(); });
         }));
    hook("账号数据已更新", Callable(this, "_on_顶部账号更新", [this](CallArgs) {
             call_deferred([this] { _刷新顶部称号(); });
         }));
}

// Rebuilds each Callable with the same object and handler name but an empty body, so the match
// rests on those two alone. A handler renamed in _初始化顶部UI has to be renamed here as well.
void 战斗主城::_断开顶部信号() {
    EventBus* bus = EventBus::instance();
    if (bus == nullptr) return;
    const char* const names[] = {"_on_顶部物品更新", "_on_顶部难度更新", "_on_顶部称号变更", "_on_顶部账号更新"};
    for (size_t i = 0; i < 4; ++i)
        if (Signal* s = bus->find_signal(kSignals[i])) s->disconnect(Callable(this, names[i], [](CallArgs) {}));
    for (const char* signal : kPowerSignals)
        if (Signal* s = bus->find_signal(signal)) s->disconnect(Callable(this, kPowerHandler, [](CallArgs) {}));
}

void 战斗主城::_刷新顶部战力() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    if (auto* power = top_node<Label>(*this, "战力面板/战力行/战力文字"))
        power->set_text(format("战力:%d", gd->玩家.获取战斗力()));
}

// Refreshes everything but the title, which has its own signals. The version line needs no
// GlobalData instance and is filled even without one.
void 战斗主城::_刷新顶部玩家信息栏() {
    _刷新顶部战力();
    if (auto* version = top_node<Label>(*this, "辅助信息/版本信息"))
        version->set_text(format("版本 v%s ", GlobalData::游戏版本号) + "\n" + std::string(版本第二行));
    _刷新顶部难度();
    _刷新顶部大区名称();
}

// The name gives both the text and the picture's file name, while the colour comes from the
// numeric tier.
void 战斗主城::_刷新顶部难度() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    const std::string name = gd->获取难度名称();
    if (auto* label = top_node<Label>(*this, "难度面板/难度行/难度")) {
        label->set_text(name);
        label->set_font_color(难度颜色(gd->难度档位));
    }
    // Without a picture of its own the difficulty keeps the one shown before.
    const std::string path = "资源/世界难度图标/" + name + ".png";
    if (auto* icon = top_node<TextureRect>(*this, "难度面板/难度行/难度图标"); icon && 图标缓存::存在(path))
        icon->set_texture(TextureCache::load(path));
}

// Without the cloud-save node the whole panel is hidden. Otherwise the region's name is shown, or
// its id when the name is empty: no name and the id "s2" shows "s2", while no name and no id shows
// 测试区.
void 战斗主城::_刷新顶部大区名称() {
    auto* panel = top_node<Control>(*this, "大区");
    if (panel == nullptr) return;
    if (cloud::find_node(*this) == nullptr) {
        panel->set_visible(false);
        return;
    }
    panel->set_visible(true);
    auto* label = top_node<Label>(*this, "大区/大区名称");
    GlobalData* gd = GlobalData::instance();
    if (label == nullptr || gd == nullptr) return;
    std::string text = gd->账号数据.get_string("当前大区名称", "");
    if (text == "永久区") text = "测试区";
    if (text.empty()) {
        const std::string id = gd->账号数据.get_string("当前大区", "");
        text = id.empty() || id == "permanent" ? "测试区" : id;
    }
    label->set_text(text);
}

void 战斗主城::_刷新顶部称号() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    auto* label = top_node<Label>(*this, "称号面板/称号区/称号");
    auto* icon = top_node<TextureRect>(*this, "称号面板/称号区/称号图标");
    const std::string name = gd->获取佩戴称号名称();
    // Used only when the name is not empty, so whatever the lookup yields with no title worn never
    // reaches the screen.
    const Dictionary record = gd->获取称号数据(gd->当前佩戴称号);
    if (label != nullptr) {
        if (name.empty()) {
            label->set_text("未佩戴");
            label->set_font_color(Color(0.6, 0.6, 0.6));
        } else {
            label->set_text(name);
            label->set_font_color(Color::from_html(record.get_string("颜色", "#FFFFFF"), Color::white()));
        }
    }
    if (icon != nullptr) {
        const std::string path = name.empty() ? std::string() : record.get_string("图标", "");
        // A title without a picture clears the icon, where the difficulty would keep its old one;
        // otherwise the previous title's picture would stand beside the new name.
        icon->set_texture(!path.empty() && 图标缓存::存在(path) ? TextureCache::load(path) : nullptr);
    }
}

// The screen is added to the root and not to the hub, which is where 弹框遮挡中 looks for popups: while
// it is visible the hero stands still.
void 战斗主城::_on_难度面板点击(const InputEvent& e) {
    if (!tapped(e)) return;
    if (Node* screen = tree()->scenes().instantiate(世界难度弹框场景)) tree()->root()->add_child(screen);
}

void 战斗主城::_on_称号面板点击(const InputEvent& e) {
    if (!tapped(e)) return;
    if (Node* screen = tree()->scenes().instantiate(称号列表场景)) tree()->root()->add_child(screen);
}
