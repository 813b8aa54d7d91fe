// Drawing the two potion slots: empty, cooling (grey, seconds left) or ready (red or blue by kind).
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Format.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/TextureRect.h"
#include "game/图标缓存.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗消耗品.h"
#include "game/通用/替身图.h"

using engine::Color;
using engine::Dictionary;

namespace {

// One immutable style per look, made once: the slots are redrawn every frame of a cooldown.
const engine::StyleBoxRef& style_of(战斗消耗品::外观 look) {
    static const auto make = [](Color bg, Color border) -> engine::StyleBoxRef {
        auto s = std::make_shared<engine::StyleBoxFlat>(bg);
        s->set_border_width_all(1);
        s->set_border_color(border);
        s->set_corner_radius_all(6);
        return s;
    };
    // The order must follow the enum 外观, since the look's number is the index into this array.
    static const engine::StyleBoxRef styles[] = {
        make(Color(0.1f, 0.12f, 0.2f, 0.6f), Color(0.4f, 0.35f, 0.25f, 0.5f)),   // empty
        make(Color(0.08f, 0.08f, 0.08f, 0.8f), Color(0.3f, 0.3f, 0.3f, 0.5f)),   // cooling
        make(Color(0.3f, 0.08f, 0.08f, 0.8f), Color(1.0f, 0.3f, 0.3f, 0.8f)),    // life
        make(Color(0.08f, 0.08f, 0.3f, 0.8f), Color(0.3f, 0.5f, 1.0f, 0.8f)),    // mana
    };
    return styles[static_cast<int>(look)];
}

// The potion's picture, or the shared stand-in in the colour of its kind.
engine::TextureRef icon_of(const Dictionary& potion) {
    const std::string path = potion.get_string("icon");
    if (!path.empty() && 图标缓存::存在(path)) {
        if (engine::TextureRef t = engine::TextureCache::load(path)) return t;
    }
    const std::string type = potion.get_string("效果类型");
    // Kinds other than life and mana, "heal_both" among them, get the third colour.
    const Color colour = type == "heal_hp"      ? Color(0.8f, 0.22f, 0.22f)
                         : type == "restore_mp" ? Color(0.25f, 0.4f, 0.9f)
                                                : Color(0.85f, 0.65f, 0.2f);
    return 替身图::贴图(colour, 替身图::缩写(potion.get_string("name", "药剂")), 替身图::形状::方块, 64);
}

}  // namespace

战斗消耗品::外观 战斗消耗品::槽位外观(int 槽位) const {
    if (战斗场景 == nullptr || 槽位 < 0) return 外观::空;
    const size_t i = static_cast<size_t>(槽位);
    const ::战斗场景& s = *战斗场景;
    if (i >= s._消耗品数据.size() || s._消耗品数据[i].empty()) return 外观::空;
    // Cooling is tested before the kind, so a cooling slot looks the same whatever potion it
    // holds.
    if (i < s._药剂冷却计时.size() && s._药剂冷却计时[i] > 0.0) return 外观::冷却;
    const std::string type = s._消耗品数据[i].get_string("效果类型");
    if (type == "heal_hp") return 外观::生命;
    if (type == "restore_mp") return 外观::灵力;
    // A filled slot of another kind, such as "heal_both", also gets the empty look. The refresh
    // therefore decides by the record, not by the look, whether to draw a picture and a number.
    return 外观::空;
}

void 战斗消耗品::_设置面板样式(int 槽位, 外观 样式) {
    // The index is not checked here: the caller takes it from its loop over this same list, after
    // testing for a scene. A slot widget that is not a Panel keeps its own style.
    auto* panel = dynamic_cast<engine::Panel*>(战斗场景->_消耗品槽面板[static_cast<size_t>(槽位)]);
    if (panel == nullptr) return;
    const engine::StyleBoxRef& style = style_of(样式);
    // Each look has a single shared style, so comparing the references is enough to tell whether
    // the panel already wears it.
    if (panel->style() != style) panel->set_style(style);
}

void 战斗消耗品::_刷新消耗品栏() {
    if (战斗场景 == nullptr) return;
    ::战斗场景& s = *战斗场景;
    for (size_t i = 0; i < s._消耗品槽面板.size(); ++i) {
        if (s._消耗品槽面板[i] == nullptr) continue;
        engine::TextureRect* icon = i < s._消耗品槽图标.size() ? s._消耗品槽图标[i] : nullptr;
        engine::Label* count = i < s._消耗品槽数量.size() ? s._消耗品槽数量[i] : nullptr;
        const 外观 look = 槽位外观(static_cast<int>(i));
        const bool filled = i < s._消耗品数据.size() && !s._消耗品数据[i].empty();
        // An empty record that outlives the loop lets the reference below bind to either case
        // without copying.
        static const Dictionary kNone;
        const Dictionary& potion = filled ? s._消耗品数据[i] : kNone;
        // Whole seconds as "%.0f" shows them.
        const int64_t seconds = look == 外观::冷却 ? int64_t(std::nearbyint(s._药剂冷却计时[i])) : -1;
        // This runs every frame of a cooldown: a slot that would look the same is left as it is.
        if (i < 槽位数) {
            槽位显示& last = shown_[i];
            // All four must agree: the potion is compared as well, because two potions of the same
            // kind share a look while their pictures or counts may differ.
            if (last.valid && last.look == look && last.seconds == seconds && last.potion.same(potion)) continue;
            // Remembered before the drawing, which both the empty and the filled path below then
            // carry out.
            last = {true, look, seconds, potion};
        }
        if (!filled) {
            if (icon != nullptr) icon->set_texture(nullptr);
            if (count != nullptr) {
                count->set_text("");
                count->set_visible(false);
            }
            // The style is set here because the continue skips the common call at the end of the
            // loop.
            _设置面板样式(static_cast<int>(i), 外观::空);
            continue;
        }
        if (icon != nullptr) {
            engine::TextureRef t = icon_of(potion);
            if (icon->texture() != t) icon->set_texture(std::move(t));
            // The tint is set on each redraw, so the picture returns to full colour when the
            // cooldown ends.
            icon->set_tint(look == 外观::冷却 ? Color(0.4f, 0.4f, 0.4f) : Color::white());
        }
        if (count != nullptr) {
            count->set_visible(true);
            // A ready slot shows the record's "count", or 0 when the record has none.
            count->set_text(look == 外观::冷却 ? engine::format("%.0fs", s._药剂冷却计时[i])
                                               : engine::format("%d", potion.get_int("count", 0)));
        }
        _设置面板样式(static_cast<int>(i), look);
    }
}
