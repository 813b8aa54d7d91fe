// The hero's look: image by title, labels above his head with the title glow, wings with
// breathing and flourishes, the aura, the speech bubble with idle lines, the attack pulse
// and the optional walking motion.
#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureRect.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/称号流光.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"

using engine::Color;
using engine::Vec2;

namespace {
// Each string is both the name of a child node and the id looked for in the owned list, and its
// place here is the wing index used for `wings_`. A changed spelling would therefore break the
// lookup and the ownership test together.
constexpr std::string_view kWingIds[2] = {"天使翅膀", "恶魔翅膀"};
constexpr std::pair<std::string_view, std::string_view> kAuras[] = {
    {"aura_001", "资源/特效/光环特效/灵气光环.png"},
    {"aura_002", "资源/特效/光环特效/战吼光环.png"},
    {"aura_003", "资源/特效/光环特效/守护光环.png"},
};
// The bubble's lower edge: it hangs above the point, clear of the tags over the head.
constexpr double kBubbleY = -110, kBubbleRise = -120;
}  // namespace

engine::Sprite* 主角::figure() const { return const_cast<主角*>(this)->get_node_as<engine::Sprite>("主角"); }

engine::Control* 主角::wing_node(int wing) const {
    return const_cast<主角*>(this)->get_node_as<engine::Control>(kWingIds[wing]);
}

// Two realm names share the picture of a third: "炼气期" and "修炼者" both end in 练气期.png. The path is
// only built here; whether the file exists is checked by the caller.
std::string 主角::境界图片路径(std::string_view 境界) {
    std::string realm(境界);
    if (realm == "炼气期" || realm == "修炼者") realm = "练气期";
    return engine::format("资源/主角资源/主角男/%s.png", realm);
}

void 主角::look_ready() {
    if (engine::Sprite* img = figure()) {
        // The longer side is fitted to one cell and the proportions stay. With a cell of 64, for
        // instance, a 128 x 256 image gets the scale 0.25.
        if (const auto& tex = img->texture(); tex && std::max(tex->width(), tex->height()) > 0)
            img->set_scale(Vec2(1, 1) * (double(格子大小) / std::max(tex->width(), tex->height())));
        // Taken after the fitting above, because the pulse, the idle breathing and the bounce all
        // compute from these rest values. Read earlier, they would bring back the unfitted size.
        rest_scale_ = img->scale();
        rest_height_ = img->position().y;
        rest_rotation_ = img->rotation();
    }
    GlobalData* gd = GlobalData::instance();
    // Without global data the effects count as not blocked, so the animation still plays if the
    // sprite has it.
    if (auto* effect = get_node_as<engine::Sprite>("特效"); effect && !(gd && gd->屏蔽特效) &&
                                                           effect->has_animation("普通攻击-烈火刀法"))
        effect->play("普通攻击-烈火刀法");
    _刷新头顶称号名称();
    刷新翅膀显示();
    if (EventBus* bus = EventBus::instance()) {
        bus->on("称号佩戴变更", engine::Callable(this, "_刷新头顶称号名称", [this] { _刷新头顶称号名称(); }));
        // The tag over the head shows the level: a level-up in a fight shows there at once, not
        // at the next periodic refresh, so it never disagrees with the experience bar.
        bus->on("等级提升", engine::Callable(this, "_刷新头顶称号名称", [this] { _刷新头顶称号名称(); }));
        bus->on("账号数据已更新", engine::Callable(this, "刷新翅膀显示", [this] {
                    if (is_inside_tree()) 刷新翅膀显示();
                }));
    }
}

// Compares the four values last written to the labels with the current ones, so the periodic check
// costs no label or texture work while nothing has changed. Without global data it returns false,
// and the refresh that follows then returns at once.
bool 主角::头顶称号未变() const {
    const GlobalData* gd = GlobalData::instance();
    return gd && shown_tag_.valid && shown_tag_.level == gd->等级() && shown_tag_.title == gd->当前佩戴称号 &&
           shown_tag_.special == gd->当前佩戴特殊称号 && shown_tag_.name == gd->玩家.玩家名称;
}

void 主角::_定期刷新头顶称号() {
    if (!头顶称号未变()) _刷新头顶称号名称();
}

void 主角::_刷新头顶称号名称() {
    GlobalData* gd = GlobalData::instance();
    if (!gd) return;
    // Assigning into the kept strings reuses their room.
    shown_tag_.valid = true;
    shown_tag_.level = gd->等级();
    shown_tag_.title = gd->当前佩戴称号;
    shown_tag_.special = gd->当前佩戴特殊称号;
    shown_tag_.name = gd->玩家.玩家名称;
    const std::string title = gd->获取佩戴称号名称();
    const Color colour = Color::from_html(gd->获取称号数据(gd->当前佩戴称号).get_string("颜色", "#FFFFFF"),
                                          Color::white());
    // With no title worn, the realm name for the level picks the picture, while the title label is
    // hidden because it goes by `title` alone.
    const std::string realm = title.empty() ? gd->获取当前称号(gd->等级()) : title;
    if (auto* label = get_node_as<engine::Label>("称号文本")) {
        label->set_text(title);
        label->set_visible(!title.empty());
        label->set_font_color(colour);
        if (!title.empty()) {
            // The lookup goes by the name 流光, so the glow has to carry that name for later
            // refreshes to reuse it instead of adding another.
            auto* glow = label->get_node_as<称号流光>("流光");
            if (!glow) glow = label->add_child(new 称号流光());
            // Over the text itself, not the whole label box.
            const double w = engine::Font::shared().text_width(title, label->font_size());
            // Centres the glow in the label: a text 80 wide in a label 200 wide starts at x = 60.
            glow->set_position({(label->size().x - w) * 0.5, 0});
            glow->set_size({w, label->size().y});
            glow->设置颜色(colour);
        }
    }
    if (auto* special = get_node_as<engine::Label>("特殊称号文本")) {
        const std::string s = gd->获取佩戴特殊称号名称();
        special->set_text(s);
        special->set_visible(!s.empty());
    }
    const std::string path = 境界图片路径(realm);
    if (engine::Sprite* img = figure()) {
        engine::TextureRef tex = engine::TextureCache::exists(path) ? engine::TextureCache::load(path) : nullptr;
        if (tex && std::max(tex->width(), tex->height()) > 0) {
            img->set_texture(tex);
            img->set_scale(Vec2(1, 1) * (double(格子大小) / std::max(tex->width(), tex->height())));
            // A new picture may have other dimensions, so the rest scale has to follow it.
            // Otherwise the next pulse or breath would return the hero to the size computed for
            // the previous texture.
            rest_scale_ = img->scale();
        } else if (std::find(missing_realms_.begin(), missing_realms_.end(), realm) == missing_realms_.end()) {
            // Each missing realm is remembered and logged once, since this refresh runs again on
            // events and periodic checks. The picture and its rest scale stay as they were.
            missing_realms_.push_back(realm);
            engine::Log::print(engine::format("[主角] 称号图片不存在: %s，保持当前贴图", path));
        }
    }
    if (auto* nick = get_node_as<engine::Label>("昵称")) {
        nick->set_text(gd->玩家.玩家名称);
        nick->show();
    }
    if (auto* level = get_node_as<engine::Label>("等级")) {
        level->set_text(GlobalData::格式化等级显示(gd->等级()));
        level->show();
    }
}

void 主角::_更新翅膀显示() {
    GlobalData* gd = GlobalData::instance();
    bool owned[2] = {false, false};
    if (gd)
        for (const engine::Variant& id : gd->已拥有翅膀)
            for (int w = 0; w < 2; ++w) owned[w] |= id.as_string() == kWingIds[w];
    // At most one pair is shown, and the second has precedence: owning both gives {false, true}.
    // The hide setting then overrides both.
    bool show[2] = {owned[0] && !owned[1], owned[1]};
    if (gd && gd->隐藏翅膀) show[0] = show[1] = false;
    for (int w = 0; w < 2; ++w) {
        engine::Control* node = wing_node(w);
        if (!node) continue;
        node->set_visible(show[w]);
        // A hidden wing must not go on breathing; 刷新翅膀显示 starts the breath anew once the wing is
        // visible again.
        if (!show[w]) wings_[w].breath.kill();
    }
}

void 主角::刷新翅膀显示() {
    _更新翅膀显示();
    for (int w : {1, 0})
        if (engine::Control* node = wing_node(w); node && node->is_visible()) breathe(w);
}

// Stops the wing's breathing, centres its pivot and puts it at its rest scale (taken the first
// time a wing breathes or flourishes).
主角::WingState& 主角::wing_at_rest(int w, engine::Control& node) {
    WingState& st = wings_[w];
    st.breath.kill();
    node.set_pivot_offset(node.size() * 0.5);
    // The rest scale is read once only, because later calls may come in the middle of a tween.
    // Reading it again at the 0.8 low point would make the next breath shrink to 0.64 of the true
    // size, and so on downwards.
    if (!st.has_rest) {
        st.rest = node.scale();
        st.has_rest = true;
    }
    node.set_scale(st.rest);
    return st;
}

// One breath is a shrink to 0.8 of the rest scale and a return, each taking half of the random
// period: with p = 2, one second down and one second up. Going through `wing_at_rest` first ends
// the previous breath, so two tweens never pull at the same scale.
void 主角::breathe(int w) {
    engine::Control* node = wing_node(w);
    if (!node) return;
    WingState& st = wing_at_rest(w, *node);
    const double p = engine::Random::range_real(1.0, 3.0);
    st.breath = node->create_tween();
    st.breath->set_loops(0);
    auto get = &engine::Control::scale;
    auto set = &engine::Control::set_scale;
    st.breath->tween_property(node, get, set, st.rest * 0.8, p / 2);
    st.breath->tween_property(node, get, set, st.rest, p / 2);
}

// Plays one flourish and hands the wing back to `breathe`. Kind 2 works on the scale alone,
// swelling to 3.5 times the rest size, and its steps add up to 2.3 seconds. Any other kind mixes
// squashing with rocking around the starting angle, 2.15 seconds in all. Breathing is stopped
// beforehand, as both would write the scale.
void 主角::flourish(int w, int kind) {
    engine::Control* node = wing_node(w);
    if (!node) return;
    WingState& st = wing_at_rest(w, *node);
    const double r0 = node->rotation();
    const Vec2 rest = st.rest;
    engine::TweenRef tw = node->create_tween();
    auto gs = &engine::Control::scale;
    auto ss = &engine::Control::set_scale;
    auto gr = &engine::Control::rotation;
    auto sr = &engine::Control::set_rotation;
    auto rot = [&](double to, double secs) {
        tw->tween_property(node, gr, sr, to, secs).set_trans(engine::Trans::SINE).set_ease(engine::Ease::IN_OUT);
    };
    if (kind == 2) {
        tw->tween_property(node, gs, ss, rest * 0.8, 0.3);
        tw->tween_property(node, gs, ss, rest * 3.5, 1.0);
        tw->tween_property(node, gs, ss, rest * Vec2(1.4, 0.6), 0.35);
        tw->tween_property(node, gs, ss, rest * Vec2(0.6, 1.4), 0.35);
        tw->tween_property(node, gs, ss, rest, 0.3);
    } else {
        tw->tween_property(node, gs, ss, rest * Vec2(1.3, 0.7), 0.25);
        rot(r0 + 0.25, 0.25);
        rot(r0 - 0.25, 0.35);
        tw->tween_property(node, gs, ss, rest * Vec2(0.7, 1.3), 0.3);
        rot(r0 + 0.2, 0.3);
        rot(r0 - 0.15, 0.25);
        tw->tween_property(node, gs, ss, rest, 0.25);
        rot(r0, 0.2);
    }
    // The wing may be gone by the time the callback runs, hence the weak reference. `flourishing_`
    // is cleared outside that check, because `look_step` starts no further flourish while it is
    // set.
    const engine::Weak<engine::Control> alive(node);
    tw->tween_callback(engine::Callable(this, "翅膀动画结束", [this, alive, w, r0] {
        if (engine::Control* n = alive.get()) {
            n->set_rotation(r0);
            breathe(w);
        }
        flourishing_ = false;
    }));
}

void 主角::说话(std::string_view 文字, double 持续) {
    if (!启用气泡) return;
    auto* bubble = get_node_as<engine::Control>("气泡");
    if (!bubble) return;
    // Stopped, not dropped: the same tween is aimed anew below.
    if (engine::Tween* t = bubble_tween_.get()) t->kill();
    if (auto* text = bubble->get_node_as<engine::Label>("文字")) {
        text->set_text(文字);
        // The bubble grows with its words: as wide as the line needs (up to a cap, then the
        // words wrap and it grows in height), centred over his head.
        constexpr double kPadX = 14, kPadY = 6, kMinW = 120, kMaxW = 300, kMinH = 34;
        // Text 160 wide gives 188 with the padding and stays on one line. Text 400 wide gives 428,
        // which exceeds the cap, so the bubble becomes 300 wide and the words wrap within 272.
        const double natural = engine::Font::shared().measure(文字, text->font_size()).x + 2 * kPadX;
        const double w = std::clamp(natural, kMinW, kMaxW);
        text->set_autowrap(natural > kMaxW);
        // The width has to be set before `minimum_size` is read, since the height of wrapped text
        // depends on it.
        text->set_size({w - 2 * kPadX, kMinH});
        const double h = std::max(kMinH, text->minimum_size().y + 2 * kPadY);
        bubble->set_size({w, h});
        bubble->set_position({-w / 2, bubble->position().y});
        text->set_anchors_preset(engine::LayoutPreset::FULL_RECT);
        text->set_offset(engine::SIDE_LEFT, kPadX);
        text->set_offset(engine::SIDE_TOP, kPadY);
        text->set_offset(engine::SIDE_RIGHT, -kPadX);
        text->set_offset(engine::SIDE_BOTTOM, -kPadY);
    }
    bubble->show();
    bubble->set_modulate(Color(1, 1, 1, 0));
    Vec2 at = bubble->position();
    // The height is known only after the text is laid out, so the start is worked out here. A
    // bubble 34 high starts at y = -144 and rises to -154, which keeps its lower edge at -110 and
    // then -120.
    at.y = kBubbleY - bubble->size().y;
    bubble->set_position(at);
    const Vec2 top(at.x, kBubbleRise - bubble->size().y);
    // `bubble_rise_` points into the kept tween, so it may be used only while `bubble_tween_`
    // still resolves. Only the end point and the duration differ between two lines; if the replay
    // is refused, a new tween is built below.
    if (bubble_tween_.get() != nullptr) {
        bubble_rise_->set_final(top);
        bubble_rise_->set_duration(持续);
        if (bubble_tween_.replay()) return;
    }
    bubble_tween_ = bubble->create_tween();
    bubble_tween_->set_kept();
    auto gm = &engine::CanvasItem::modulate;
    auto sm = &engine::CanvasItem::set_modulate;
    // Fade in, rise, fade out, then hide: a line with 持续 = 2 takes 2.45 seconds in all.
    bubble_tween_->tween_property(bubble, gm, sm, Color::white(), 0.15);
    bubble_rise_ = &bubble_tween_->tween_property(bubble, &engine::Control::position,
                                                  &engine::Control::set_position, top, 持续);
    bubble_tween_->tween_property(bubble, gm, sm, Color(1, 1, 1, 0), 0.3);
    const engine::Weak<engine::Control> alive(bubble);
    bubble_tween_->tween_callback([alive] {
        if (engine::Control* b = alive.get()) b->hide();
    });
}

// An id that is not in the table clears the aura. A known id whose file is missing leaves the
// present texture in place.
void 主角::设置光环纹理(std::string_view 光环ID) {
    auto* aura = get_node_as<engine::Sprite>("光环");
    if (!aura) return;
    for (const auto& [id, path] : kAuras) {
        if (id != 光环ID) continue;
        if (engine::TextureCache::exists(path)) aura->set_texture(engine::TextureCache::load(path));
        return;
    }
    aura->set_texture(nullptr);
}

void 主角::播放攻击脉冲() {
    engine::SceneTree* t = tree();
    engine::Sprite* img = figure();
    // At double speed or faster the pulse is left out altogether; at normal speed it lasts 0.12
    // seconds.
    if (!t || !img || t->time_scale() >= 2.0) return;
    pulse_tween_.kill();
    img->set_scale(rest_scale_);
    pulse_tween_ = img->create_tween();
    auto get = &engine::Sprite::scale;
    auto set = &engine::Sprite::set_scale;
    pulse_tween_->tween_property(img, get, set, rest_scale_ * 1.3, 0.06);
    pulse_tween_->tween_property(img, get, set, rest_scale_, 0.06);
}

void 主角::look_step(double delta) {
    // Wing flourishes.
    if (!flourishing_) {
        flourish_timer_ += delta;
        // The timer stands still during a flourish, so the random pause of 2 to 5 seconds counts
        // from its end. If no wing is visible the flag stays clear and only the timer starts over.
        if (flourish_timer_ >= _翅膀动画间隔) {
            flourish_timer_ = 0.0;
            _翅膀动画间隔 = engine::Random::range_real(2.0, 5.0);
            const int kind = engine::Random::real() < _特殊动画概率 ? 2 : 1;
            for (int w : {1, 0})
                if (engine::Control* node = wing_node(w); node && node->is_visible()) {
                    flourish(w, kind);
                    flourishing_ = true;
                }
        }
    }
    // Idle lines.
    if (启用气泡) {
        bubble_timer_ -= delta;
        if (bubble_timer_ <= 0) {
            bubble_timer_ = engine::Random::range_real(10.0, 20.0);
            // `range_int` is given size - 1 as its upper bound, so the list must hold at least one
            // line while the bubble is enabled.
            说话(闲聊台词[size_t(engine::Random::range_int(0, int64_t(闲聊台词.size()) - 1))]);
        }
    }
    // Image motion.
    if (启用抖动动画) {
        if (engine::Sprite* img = figure()) {
            Vec2 p = img->position();
            if (是否正在移动 || 移动倒计时 > 0) {
                walk_time_ += delta;
                // The absolute sine turns each half wave into a hop, and y is only ever lowered
                // from the rest height, so the figure never sinks below it.
                p.y = rest_height_ - std::abs(std::sin(walk_time_ * _弹跳频率)) * _弹跳振幅;
                const double goal = rest_rotation_ + 倾斜输入 * _倾斜角度 * M_PI / 180.0;
                // Closes a share of the remaining angle each frame, a tenth at 60 frames per
                // second. The cap of 1 keeps a long frame from swinging past the goal.
                img->set_rotation(img->rotation() + (goal - img->rotation()) * std::min(1.0, delta * 6));
            } else {
                // Reset so that the next walk begins at sine zero, on the ground, and not in
                // mid-hop.
                walk_time_ = 0.0;
                const double k = std::min(1.0, delta * 8);
                p.y += (rest_height_ - p.y) * k;
                img->set_rotation(img->rotation() + (rest_rotation_ - img->rotation()) * k);
                倾斜输入 = 0.0;
                breath_time_ += delta;
                const double span = breath_phase_ == 0 ? _呼吸缩小时间 : _呼吸放大时间;
                if (breath_time_ >= span) {
                    // The surplus goes into the next phase: 1.02 seconds against a span of 1.0
                    // leaves 0.02. Only one switch happens per frame, so the fraction below is
                    // capped at 1.
                    breath_time_ -= span;
                    breath_phase_ = 1 - breath_phase_;
                }
                const double f = std::min(1.0, breath_time_ / (breath_phase_ == 0 ? _呼吸缩小时间 : _呼吸放大时间));
                // Phase 0 runs from 1 down to the target and phase 1 back up. With a target of
                // 0.9, halfway through either phase gives 0.95.
                const double s = breath_phase_ == 0 ? 1.0 + (_呼吸缩小目标 - 1.0) * f : _呼吸缩小目标 + (1.0 - _呼吸缩小目标) * f;
                img->set_scale(rest_scale_ * s);
            }
            img->set_position(p);
        }
    }
    // 自由移动 sets this to 0.15 on each move, so the walking motion outlasts the last step by that
    // long and does not flicker between moves. It runs down even when the motion is switched off.
    if (移动倒计时 > 0) 移动倒计时 = std::max(0.0, 移动倒计时 - delta);
    if (engine::SceneTree* t = tree(); t && t->frame() % 300 == 0) _定期刷新头顶称号();
}
