/*
 * Builds the blacksmith's menu in code and turns its presses into popups. The constructor creates
 * the whole node tree and stores the buttons, and _ready connects them, so construction must come
 * first. The reforge replaces this menu under the tree root, whereas the decryption notice opens
 * as a child on top of it and leaves it open.
 */
#include "game/主界面/铁匠弹框.h"

#include "engine/core/Callable.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/AcceptDialog.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/HSeparator.h"
#include "engine/ui/Label.h"
#include "engine/ui/Popups.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/通用/弹框外观.h"
#include "game/通用/替身图.h"

using engine::Button;
using engine::Callable;
using engine::Color;
using engine::Label;
using C = engine::UiColors;

void 铁匠弹框::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 铁匠弹框(); });
}

铁匠弹框::铁匠弹框() : Control(节点名) {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);

    遮罩 = add_child(new DimOverlay("遮罩"));
    面板 = 弹框外观::居中面板(this, {600, 0});
    // A press beside the panel takes the same way out as the close button; this one is wired here
    // because it needs no stored button.
    弹框外观::旁侧按下(遮罩, 面板, [this] { _关闭(); });
    auto* body = 面板->add_child(new VBoxContainer("内容"));
    body->set_separation(20);
    关闭按钮 = 弹框外观::标题栏(body, "铁匠铺", 34);

    // The smith and his greeting.
    auto* smith = body->add_child(new HBoxContainer("铁匠"));
    smith->set_separation(18);
    auto* portrait = smith->add_child(new 替身图标("头像"));
    portrait->set_custom_minimum_size({110, 110});
    portrait->set_v_size_flags(SIZE_SHRINK_CENTER);
    portrait->设置("", Color::rgba8(0x8A, 0x4B, 0x22), "铁", 替身图::形状::圆形);
    auto* words = smith->add_child(new Label("台词", "“好剑也得配好词缀。\n身上的家伙拿来，老夫替你再淬一回火。”"));
    words->set_font_size(21);
    words->set_font_color(C::TEXT);
    words->set_autowrap(true);
    words->set_vertical_alignment(VAlign::CENTER);
    words->set_h_size_flags(SIZE_EXPAND_FILL);

    body->add_child(new HSeparator("分隔线"));

    // Adds one row with a button and its explanation, and returns the button so the caller can
    // keep it for _ready. The row's name is the button's name plus a suffix, which keeps the two
    // nodes apart.
    auto service = [&](std::string_view node, std::string_view caption, std::string_view note, Color colour) {
        auto* row = body->add_child(new HBoxContainer(std::string(node) + "行"));
        row->set_separation(18);
        auto* b = row->add_child(new Button(node, caption));
        b->set_font_size(26);
        b->set_font_color(colour);
        b->set_custom_minimum_size({220, 76});
        auto* l = row->add_child(new Label("说明", note));
        l->set_font_size(19);
        l->set_font_color(C::TEXT_DIM);
        l->set_autowrap(true);
        l->set_vertical_alignment(VAlign::CENTER);
        l->set_h_size_flags(SIZE_EXPAND_FILL);
        return b;
    };
    装备洗练按钮 = service("装备洗练按钮", "装备洗练", "重铸身上装备的一条随机词缀，消耗洗练石与灵石", C::GOLD);
    装备解密按钮 = service("装备解密按钮", "装备解密", "解读古装备中封存的秘纹，尚未开放", C::TEXT);
    body->add_child(new Control("留白"))->set_custom_minimum_size({0, 8});
}

void 铁匠弹框::_ready() {
    关闭按钮->pressed.connect(Callable(this, "_关闭", [this] { _关闭(); }));
    装备洗练按钮->pressed.connect(Callable(this, "_打开装备洗练", [this] { _打开装备洗练(); }));
    装备解密按钮->pressed.connect(Callable(this, "_打开装备解密", [this] { _打开装备解密(); }));
}

// Freed through the queue rather than deleted on the spot, since the call comes from a press on
// one of this menu's own children.
void 铁匠弹框::_关闭() { queue_free(); }

engine::Node* 铁匠弹框::_打开装备洗练() {
    engine::SceneTree* t = tree();
    // Null covers three cases: this menu is outside a tree, the scene is not registered, or
    // instantiation gave nothing. In each of them the menu stays open, so the player is not left
    // without a window.
    engine::Node* popup = t != nullptr && t->has_scene(洗练场景) ? t->scenes().instantiate(洗练场景) : nullptr;
    if (popup == nullptr) {
        engine::Log::warning("[铁匠弹框] 装备洗练场景加载失败");
        return nullptr;
    }
    // The reforge popup goes under the root, not under this menu; as a child it would be destroyed
    // together with the menu by the queue_free that follows.
    t->root()->add_child(popup);
    queue_free();
    return popup;
}

engine::AcceptDialog* 铁匠弹框::_打开装备解密() {
    auto* dialog = add_child(new engine::AcceptDialog("装备解密弹框"));
    dialog->set_title("装备解密");
    dialog->set_text("此功能暂未开放，敬请期待！");
    dialog->set_ok_button_text("知道了");
    dialog->popup_centered({520, 0});
    return dialog;
}
