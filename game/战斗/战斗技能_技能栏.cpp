// The skill module's bar: the four slots of the fight HUD with their cooldown overlays, their
// empty, locked and ready looks, the tap overlays over the icons, the icon size, the
// whirlwind's highlight, and the root's log and prompt the executions write to.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Format.h"
#include "engine/render/Rect2.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleBoxEmpty.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/TextureRect.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/替身图.h"

using engine::Color;
using engine::Dictionary;
using engine::Rect2;
using engine::Vec2;

namespace {

constexpr Color kEmptyTint{0.3, 0.3, 0.3};
constexpr Color kLockedTint{0.2, 0.2, 0.2};
constexpr Color kEmptyText{0.4, 0.4, 0.4};
constexpr Color kLockedText{0.35, 0.35, 0.35};
constexpr double kTwoLineHeight = 40.0;
constexpr int kTwoLineFont = 14;
// The stand-in icon's colour per slot: basic attack, active skill, passive method, aura.
constexpr Color kSlotColours[4] = {Color(0.78, 0.6, 0.3), Color(0.8, 0.3, 0.25), Color(0.3, 0.62, 0.4),
                                   Color(0.45, 0.4, 0.85)};

std::string slot_path(int n, std::string_view leaf) {
    return engine::format("UI层/下区/底部面板/技能栏和BUFF栏/技能栏/技能%d/%s", n, leaf);
}

}  // namespace

engine::Color 战斗技能::替身图标颜色(size_t 槽位) { return kSlotColours[std::min<size_t>(槽位, 3)]; }

const engine::Rect2& 战斗技能::文字原位(size_t 槽位, const engine::Label& 文字) {
    文字布局& rest = text_rest_[槽位];
    if (!rest.已记录) {
        rest = {engine::Rect2(文字.position(), 文字.size()), 文字.get_theme_font_size(), true};
    }
    return rest.区域;
}

void 战斗技能::文字复位(size_t 槽位, engine::Label& 文字) {
    const Rect2 rest = 文字原位(槽位, 文字);
    文字.set_position(rest.position);
    文字.set_size(rest.size);
    文字.set_font_size(text_rest_[槽位].字号);
}

void 战斗技能::同步技能栏() {
    ::战斗场景* root = 战斗场景.get();
    if (root == nullptr) return;
    // Index = slot: a slot whose icon is missing keeps an empty entry.
    root->_冷却覆盖层组.assign(4, {});
    root->_冷却文字组.assign(4, {});
    const GlobalData* gd = GlobalData::instance();
    for (int n = 1; n <= 4; ++n) {
        const size_t slot = size_t(n - 1);
        auto* icon = root->get_node_as<engine::TextureRect>(
            slot_path(n, engine::format("技能容器%d/技能图标%d", n, n)));
        auto* text = root->get_node_as<engine::Label>(slot_path(n, engine::format("技能容器%d/技能文字%d", n, n)));

        if (icon != nullptr) {
            // The icon is a square of the bar's icon size about its own centre, so the cooldown
            // overlay, which takes the icon's rectangle, covers the picture and nothing more.
            const Vec2 centre = icon->position() + icon->size() * 0.5;
            icon->set_size(Vec2(图标边长, 图标边长));
            icon->set_position(centre - Vec2(图标边长, 图标边长) * 0.5);
            // The old overlay goes at once (the root's lists drop it here), so the new one keeps
            // its name.
            while (icon->child_count() > 0) icon->child(0)->free();
            auto* overlay = icon->add_child(new engine::ColorRect("冷却覆盖", Color(0, 0, 0, 0.55)));
            overlay->set_visible(false);
            overlay->set_mouse_filter(engine::MouseFilter::IGNORE);
            overlay->set_position(Vec2());
            overlay->set_size(Vec2(icon->size().x, 0));
            auto* countdown = overlay->add_child(new engine::Label("冷却倒计时"));
            countdown->set_anchors_and_offsets_preset(engine::LayoutPreset::FULL_RECT);
            countdown->set_horizontal_alignment(engine::HAlign::CENTER);
            countdown->set_vertical_alignment(engine::VAlign::CENTER);
            countdown->set_font_color(Color::white());
            countdown->set_font_size(冷却文字字号);
            countdown->set_mouse_filter(engine::MouseFilter::IGNORE);
            root->_冷却覆盖层组[slot] = overlay;
            root->_冷却文字组[slot] = countdown;
        }

        Dictionary skill;
        if (gd != nullptr && slot < gd->已装备功法.size() && gd->已装备功法[slot].is_dict())
            skill = gd->已装备功法[slot].dict_ref();
        const std::string id = skill.get_string("id");
        const std::string name = skill.get_string("name", "?");
        if (id.empty() || !skill.get_bool("enabled", true)) {
            if (icon != nullptr) {
                icon->set_texture(nullptr);
                icon->set_modulate(kEmptyTint);
            }
            if (text != nullptr) {
                文字复位(slot, *text);
                text->set_text("空");
                text->set_font_color(kEmptyText);
            }
        } else if (gd == nullptr || !gd->检查功法解锁(id)) {
            if (icon != nullptr) {
                icon->set_texture(nullptr);
                icon->set_modulate(kLockedTint);
            }
            if (text != nullptr) {
                text->set_text(name + "\n(未解锁)");
                text->set_font_color(kLockedText);
                // Two lines: the label takes the room of the absent picture above it.
                const Rect2& rest = 文字原位(slot, *text);
                text->set_position(Vec2(rest.position.x, rest.end().y - kTwoLineHeight));
                text->set_size(Vec2(rest.size.x, kTwoLineHeight));
                text->set_font_size(kTwoLineFont);
            }
        } else {
            if (icon != nullptr) {
                // Without its picture a skill shows the shared stand-in: the slot's colour and
                // the skill's first character, baked at the bar's icon size.
                const std::string path = skill.get_string("icon");
                engine::TextureRef picture;
                if (!path.empty() && engine::TextureCache::exists(path)) picture = engine::TextureCache::load(path);
                if (!picture)
                    picture = 替身图::贴图(kSlotColours[slot], 替身图::缩写(name), 替身图::形状::方块, int(图标边长));
                icon->set_stretch_mode(engine::StretchMode::KEEP_CENTERED);
                icon->set_pivot_offset(icon->size() * 0.5);
                icon->set_texture(picture);
                icon->set_modulate(Color::white());
            }
            if (text != nullptr) {
                文字复位(slot, *text);
                text->set_text(name);
                text->set_font_color(Color::white());
            }
        }
    }
}

void 战斗技能::绑定技能栏点击() {
    ::战斗场景* root = 战斗场景.get();
    if (root == nullptr) return;
    for (int n = 1; n <= 4; ++n) {
        auto* box = root->get_node_as<engine::Control>(slot_path(n, engine::format("技能容器%d", n)));
        if (box == nullptr || root->_技能图标点击按钮[size_t(n - 1)].get() != nullptr) continue;
        auto* tap = box->add_child(new engine::Button(engine::format("技能点击覆盖%d", n)));
        tap->set_flat(true);
        tap->set_anchors_and_offsets_preset(engine::LayoutPreset::FULL_RECT);
        tap->set_size(box->size());
        const auto empty = engine::StyleBoxEmpty::make();
        for (const char* look : {"normal", "pressed", "hover", "focus"}) tap->add_theme_stylebox_override(look, empty);
        tap->set_default_cursor_shape(engine::CursorShape::POINTING_HAND);
        tap->pressed.connect(engine::Callable(this, "_on_技能栏图标点击", [this, n] { _on_技能栏图标点击(n); }));
        root->_技能图标点击按钮[size_t(n - 1)] = tap;
    }
}

void 战斗技能::缩放技能图标() {
    ::战斗场景* root = 战斗场景.get();
    if (root == nullptr) return;
    for (int n = 1; n <= 4; ++n) {
        auto* icon = root->get_node_as<engine::TextureRect>(
            slot_path(n, engine::format("技能容器%d/技能图标%d", n, n)));
        if (icon == nullptr || !icon->texture()) continue;
        const Vec2 size = icon->texture()->size();
        const double side = size.x > size.y ? size.x : size.y;
        if (side <= 0) continue;
        const double k = 图标边长 / side;
        icon->set_pivot_offset(icon->size() * 0.5);
        icon->set_scale(Vec2(k, k));
    }
}

void 战斗技能::_更新技能按钮高亮(int64_t 槽位, bool 开启) {
    ::战斗场景* root = 战斗场景.get();
    if (root == nullptr || 槽位 < 0 || 槽位 > 3) return;
    engine::Button* button = root->技能按钮[size_t(槽位)];
    if (button == nullptr) {
        button = root->get_node_as<engine::Button>(
            slot_path(int(槽位 + 1), engine::format("技能按钮%d", 槽位 + 1)));
    }
    if (button == nullptr) return;
    button->set_font_color(开启 ? 高亮颜色 : Color::white());
    // The bar's buttons carry no caption and no plate: a frame in the same colour shows the
    // highlight while it is on.
    button->set_flat(!开启);
    if (开启) {
        auto frame = std::make_shared<engine::StyleBoxFlat>(Color(高亮颜色.r, 高亮颜色.g, 高亮颜色.b, 0.12f));
        frame->set_border_width_all(3);
        frame->set_border_color(高亮颜色);
        frame->set_corner_radius_all(12);
        button->set_all_styles(frame);
    } else {
        for (const char* look : {"normal", "hover", "pressed", "hover_pressed", "focus"})
            button->remove_theme_stylebox_override(look);
    }
}

void 战斗技能::_on_技能释放(int 编号) {
    if (::战斗场景* root = 战斗场景.get()) root->_on_技能释放(编号);
}

engine::SceneTree* 战斗技能::_获取场景树() const {
    ::战斗场景* root = 战斗场景.get();
    return root != nullptr ? root->tree() : nullptr;
}

void 战斗技能::写入战斗日志(std::string_view 文本) {
    if (::战斗场景* root = 战斗场景.get()) root->写入战斗日志(文本);
}

void 战斗技能::_显示重要提示(std::string_view 文本, Color 颜色) {
    if (::战斗场景* root = 战斗场景.get()) root->_显示重要提示(文本, 颜色);
}

engine::Color 战斗技能::下一个火墙颜色() {
    _火墙颜色序号 = (_火墙颜色序号 + 1) % int64_t(火墙颜色表.size());
    return 火墙颜色表[size_t(_火墙颜色序号)];
}
