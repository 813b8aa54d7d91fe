// The hero's child nodes and his body picture: a procedural cultivator in robes (the game
// ships no art), clearly the player and unlike a monster's round badge.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/Area.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/TextureRect.h"
#include "game/战斗/单位/主角.h"
#include "game/通用/像素画.h"

using engine::Color;
using engine::Image;
using engine::Vec2;

namespace {

// Side in pixels of the square body picture. The coordinates in cultivator() are written for 96,
// so changing this alone would crop or misplace the figure rather than resize it.
constexpr int kSide = 96;

// Paints from back to front on one canvas: later shapes cover earlier ones, so the order of the
// calls is the layering. The shadow comes first, then outlines, robe, trims, sash, head and hair.
Image cultivator() {
    Image img(kSide, kSide);
    const Color ink(0.1, 0.08, 0.12, 0.95);
    const Color robe(0.9, 0.93, 0.98), trim(0.22, 0.42, 0.78), sash(0.85, 0.62, 0.18);
    const Color skin(0.97, 0.84, 0.7), hair(0.12, 0.1, 0.12);
    像素画::椭圆(img, {48, 88}, 26, 6, Color(0, 0, 0, 0.3));  // ground shadow
    const std::vector<Vec2> body = {{34, 40}, {62, 40}, {76, 86}, {20, 86}};
    const std::vector<Vec2> left_sleeve = {{34, 42}, {40, 46}, {28, 72}, {16, 68}};
    const std::vector<Vec2> right_sleeve = {{62, 42}, {56, 46}, {68, 72}, {80, 68}};
    // All three ink outlines, each shape grown by 2, go down before any fill. Outlining shape by
    // shape would let the body's ink cut across the finished sleeves.
    for (const auto* s : {&left_sleeve, &right_sleeve, &body}) 像素画::多边形(img, 像素画::外扩(*s, 2.0), ink);
    像素画::多边形(img, left_sleeve, robe);
    像素画::多边形(img, right_sleeve, robe);
    像素画::多边形(img, body, robe);
    像素画::多边形(img, {{20, 82}, {76, 82}, {76, 86}, {20, 86}}, trim);             // hem
    像素画::多边形(img, {{16, 66}, {28, 70}, {27, 73}, {15, 69}}, trim);             // cuffs
    像素画::多边形(img, {{80, 66}, {68, 70}, {69, 73}, {81, 69}}, trim);
    像素画::多边形(img, {{40, 40}, {56, 40}, {48, 56}}, trim);                       // collar
    像素画::多边形(img, {{43, 40}, {53, 40}, {48, 50}}, robe.darkened(0.08));
    像素画::多边形(img, {{29, 57}, {67, 57}, {68, 62}, {28, 62}}, sash);             // sash
    像素画::多边形(img, {{46, 60}, {50, 60}, {52, 74}, {44, 74}}, sash.darkened(0.15));
    // The ink ellipse is 2 wider in each radius and sits 1 higher than the skin, so the rim is
    // uneven: 3 at the crown (12.5 against 15.5) and 1 at the chin (41.5 against 40.5).
    像素画::椭圆(img, {48, 27}, 13.5, 14.5, ink);                               // head
    像素画::椭圆(img, {48, 28}, 11.5, 12.5, skin);
    像素画::填充(img, 35, 13, 61, 27, hair, [](Vec2 p) {                           // hair over the brow
        const double dx = (p.x - 48) / 12.5, dy = (p.y - 27) / 13.5;
        // Keeps the part of the head ellipse above a bent line: hair reaches down to y 24 at the
        // middle (x 48) but only to 22.5 at x 58, which leaves the face free.
        return dx * dx + dy * dy <= 1.0 && p.y < 24 - 0.15 * std::abs(p.x - 48);
    });
    像素画::椭圆(img, {48, 10}, 7, 6, hair);                                    // top knot
    像素画::多边形(img, {{36, 9}, {60, 9}, {60, 11}, {36, 11}}, sash);               // hairpin
    像素画::椭圆(img, {44, 29}, 1.4, 1.8, ink);                                 // eyes
    像素画::椭圆(img, {52, 29}, 1.4, 1.8, ink);
    return img;
}

// A pair of wings behind the figure, 128 x 72: feathered and gold-edged (angel) or a dark
// membrane on bony fingers (demon).
Image wings(bool angel) {
    Image img(128, 72);
    const Color ink(0.08, 0.06, 0.1, 0.9);
    for (int side : {-1, 1}) {
        // Mirrors an offset from the centre column 64, so one set of numbers draws both wings:
        // X(8) is 72 on the right and 56 on the left.
        auto X = [side](double x) { return 64 + side * x; };
        if (angel) {
            const Color feather(0.97, 0.97, 1.0, 0.95), edge(0.95, 0.8, 0.35, 0.95);
            for (int i = 0; i < 4; ++i) {
                // Feathers get shorter and lower: lengths 58, 49, 40, 31 at y 18, 28, 38, 48. Each
                // is drawn over the lower edge of the one before.
                const double len = 58 - i * 9, y = 18 + i * 10;
                const std::vector<Vec2> f = {{X(8), y}, {X(8 + len), y - 14 + i * 3}, {X(8 + len - 6), y + 6}, {X(10), y + 10}};
                像素画::多边形(img, 像素画::外扩(f, 1.5), edge);
                像素画::多边形(img, f, feather);
            }
        } else {
            const Color skin(0.32, 0.1, 0.36, 0.95), bone(0.12, 0.04, 0.14, 1.0);
            const std::vector<Vec2> m1 = {{X(8), 22}, {X(60), 6}, {X(50), 34}, {X(10), 40}};
            const std::vector<Vec2> m2 = {{X(10), 40}, {X(50), 34}, {X(36), 58}, {X(12), 50}};
            // Both inks come before both skins because the two membranes share the edge from (10,
            // 40) to (50, 34); the second ink would otherwise leave a dark band on the first skin.
            像素画::多边形(img, 像素画::外扩(m1, 1.5), ink);
            像素画::多边形(img, 像素画::外扩(m2, 1.5), ink);
            像素画::多边形(img, m1, skin);
            像素画::多边形(img, m2, skin.darkened(0.15));
            像素画::多边形(img, {{X(8), 21}, {X(60), 5}, {X(60), 8}, {X(8), 24}}, bone);
        }
    }
    return img;
}

}  // namespace

// The picture is painted on the first call and the same texture is handed out afterwards.
engine::TextureRef 主角::立绘贴图() {
    static engine::TextureRef tex = engine::Texture::from_image(cultivator());
    return tex;
}

// Builds the whole child tree, so later code can find the nodes by name. Side 0 matters to the
// bosses: 怪物_boss::blocks ignores sides 1 and 2, so a visible, living hero stands in their way.
主角::主角() : 单位核心("主角", 单位核心::单位 | 单位核心::玩家, 0) {
    单位名称 = "主角";
    当前生命 = 最大生命 = 100;
    防御力 = 5;
    移动速度 = 4.0;
    _墙壁碰撞半尺寸 = 墙壁半尺寸;
    set_can_be_hit(true);
    set_z_index(绘制层级);
    buff_ = engine::Dictionary{{"atk", 1.0}, {"speed", 1.0}, {"def", 1.0}, {"atk_speed", 1.0}, {"crit_chance", 0.0}};

    添加碰撞体(默认碰撞半径);
    // The hero's own node stays on layer 0 without a shape, as the base constructor leaves it.
    // This child is his solid body, with the same radius as the detection area added just before.
    auto* body = add_child(new engine::PhysicsBody("主体"));
    body->set_collision_layer(1);
    body->set_collision_mask(1);
    body->add_shape(engine::Shape::circle(默认碰撞半径));

    auto* effect = add_child(new engine::Sprite("特效"));
    effect->hide();
    add_child(new engine::Sprite("光环"))->set_z_index(-1);
    // Wings behind the figure; drawn shapes while their images are absent.
    for (const char* wing : {"天使翅膀", "恶魔翅膀"}) {
        auto* w = add_child(new engine::TextureRect(wing));
        // Compares the text through a string_view; comparing two const char* directly would
        // compare addresses.
        const bool angel = std::string_view(wing) == "天使翅膀";
        // Both textures are painted during the first pass of the first hero built and are shared
        // from then on.
        static const engine::TextureRef angel_tex = engine::Texture::from_image(wings(true));
        static const engine::TextureRef demon_tex = engine::Texture::from_image(wings(false));
        w->set_texture(angel ? angel_tex : demon_tex);
        w->set_stretch_mode(engine::StretchMode::SCALE);
        // Half the width of 128 to the left, so the pictures' mirror column 64 falls on the hero's
        // x 0.
        w->set_position({-64, -60});
        w->set_size({128, 72});
        w->set_z_index(-1);
        w->hide();
        w->set_mouse_filter(engine::MouseFilter::IGNORE);
    }
    auto* figure = add_child(new engine::Sprite("主角"));
    figure->set_texture(立绘贴图());
    // Fits the picture to one cell: 68 / 96 is about 0.71. Without the cast to double the integer
    // division would give 0 and the figure would vanish.
    figure->set_scale(Vec2(1, 1) * (double(格子大小) / kSide));
    figure->set_position({0, -6});
    add_child(new engine::Sprite("武器"));
    // Filled by the hero's look: the speech bubble, titles, nickname and level.
    auto* bubble = add_child(new engine::Control("气泡"));
    bubble->hide();
    // The bottom edge stays at -110 whatever the height: 34 high, the bubble spans -144 to -110,
    // which is 12 above the topmost label at -98.
    bubble->set_position({-90, -110 - 34});
    bubble->set_size({180, 34});
    bubble->set_z_index(30);
    bubble->set_mouse_filter(engine::MouseFilter::IGNORE);
    auto* back = bubble->add_child(new engine::Panel("背景"));
    back->set_anchors_and_offsets_preset(engine::LayoutPreset::FULL_RECT);
    back->add_theme_stylebox_override("panel", engine::StyleBoxFlat::make_rounded(Color(1, 1, 0.96, 0.92), 10, 2,
                                                                                  Color(0.3, 0.25, 0.2, 0.9)));
    back->set_mouse_filter(engine::MouseFilter::IGNORE);
    auto* words = bubble->add_child(new engine::Label("文字"));
    words->set_anchors_and_offsets_preset(engine::LayoutPreset::FULL_RECT);
    words->set_horizontal_alignment(engine::HAlign::CENTER);
    words->set_vertical_alignment(engine::VAlign::CENTER);
    words->set_font_size(15);
    words->set_font_color(Color(0.15, 0.12, 0.1));
    words->set_mouse_filter(engine::MouseFilter::IGNORE);
    // Room for the longest idle line up front: a line said in a fight then never grows the
    // label's text (its string keeps its room when given a shorter one).
    size_t longest = 0;
    // Entry 0 is the starting candidate and is read below even if this loop never runs, so the
    // list of idle lines must hold at least one entry.
    for (size_t i = 1; i < 闲聊台词.size(); ++i)
        if (闲聊台词[i].size() > 闲聊台词[longest].size()) longest = i;
    words->set_text(闲聊台词[longest]);
    words->set_text("");
    // Labels above his head, legible at fight zoom: title, special title, then nickname and level.
    struct LabelLook {
        const char* name;
        // Top edge relative to the hero's origin; negative is above it.
        double y;
        int size;
        Color colour;
    };
    for (const LabelLook& look : {LabelLook{"特殊称号文本", -98, 13, Color(1.0, 0.55, 0.3)},
                                  LabelLook{"称号文本", -80, 14, Color::white()},
                                  LabelLook{"昵称", -62, 13, Color(0.95, 0.95, 0.9)},
                                  LabelLook{"等级", 36, 12, Color(1.0, 0.9, 0.5)}}) {
        auto* l = add_child(new engine::Label(look.name));
        // Half of the width 160 to the left centres the label. At 18 high, the tops -98, -80 and
        // -62 stack without gaps, while the level at 36 sits below the figure.
        l->set_position({-80, look.y});
        l->set_size({160, 18});
        l->set_horizontal_alignment(engine::HAlign::CENTER);
        l->set_font_size(look.size);
        l->set_font_color(look.colour);
        l->set_outline(3, Color(0, 0, 0, 0.85));
        l->set_z_index(20);
        l->hide();
        l->set_mouse_filter(engine::MouseFilter::IGNORE);
    }
}

