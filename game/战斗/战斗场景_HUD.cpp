// The fight HUD's behaviour: HP, MP and experience displays, skill cooldowns and button
// presses, the per-frame live-enemy cache, the battle log and the central prompt, the damage
// and experience handlers, the forwarders to the skill module and the damage-number pool.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RichTextLabel.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/伤害飘字.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/数字格式.h"

using engine::Color;
using engine::Dictionary;
using engine::Variant;
using engine::Vec2;

namespace {

// Extra room across that _错开飘字位置 adds to half the summed text widths: two numbers 40 wide each
// count as colliding while their centres are less than 52 apart.
constexpr double 飘字横向间隙 = 12.0;

// For lines that go to the battle log, which reads markup: an unescaped bracket in a skill name
// would be taken for a tag. Plain-text labels take the raw name instead.
std::string escaped_name(const Dictionary& skill) {
    return engine::RichTextMarkup::escape(skill.get_string("name", "?"));
}

}  // namespace

// ---- Displays

std::string 战斗场景::_格式化数字(int64_t 值) { return 数字格式::大数字(值); }
std::string 战斗场景::_格式化数值(double 数值) { return 数字格式::数值(数值); }

// The stored pair is also what _监视血量灵力 compares the hero against each frame, so it must always
// hold the values last shown here.
void 战斗场景::更新血量(int64_t 当前值, int64_t 最大值) {
    if (当前值 == _上次血量值 && 最大值 == _上次最大血量值) return;
    _上次血量值 = 当前值;
    _上次最大血量值 = 最大值;
    if (血量文字 != nullptr) 血量文字->set_text(_格式化数字(当前值) + "/" + _格式化数字(最大值));
    // Only the target is set; _更新球体动画 moves the shown fill toward it frame by frame. 150 of 100
    // gives 1.0, and a maximum of 0 gives an empty orb instead of a division by zero.
    血球目标填充 = 最大值 > 0 ? std::clamp(double(当前值) / double(最大值), 0.0, 1.0) : 0.0;
}

// Unlike 更新血量 this has no early return on equal values, so every call reads the seal ratio anew.
// The mark is therefore only as fresh as the last call.
void 战斗场景::更新灵力(int64_t 当前值, int64_t 最大值) {
    if (封印文字 != nullptr) {
        const GlobalData* gd = GlobalData::instance();
        const double seal = gd != nullptr ? gd->玩家._获取功法封印比例() : 0.0;
        if (seal > 0) {
            // The whole percent; the small bias keeps 0.29 x 100 = 28.999... at 29.
            封印文字->set_text(engine::format("封%d%%", int64_t(std::floor(seal * 100.0 + 1e-9))));
            封印文字->set_visible(true);
        } else {
            封印文字->set_visible(false);
        }
    }
    if (灵力文字 != nullptr) 灵力文字->set_text(_格式化数字(当前值) + "/" + _格式化数字(最大值));
    蓝球目标填充 = 最大值 > 0 ? std::clamp(double(当前值) / double(最大值), 0.0, 1.0) : 0.0;
}

void 战斗场景::_更新经验条() {
    if (经验进度条 == nullptr || 经验文本 == nullptr) return;
    const GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    const int64_t exp = gd->当前经验(), need = gd->获取经验上限();
    // Both values are compared because a level change can move the limit while the experience
    // stays the same. This runs every frame, so the texts are built only on a real change.
    if (exp == _上次经验值 && need == _上次经验上限) return;
    _上次经验值 = exp;
    _上次经验上限 = need;
    经验进度条->set_max(double(need));
    经验进度条->set_value(double(exp));
    经验文本->set_text(_格式化数字(exp) + " / " + _格式化数字(need));
}

void 战斗场景::_更新等级文本() {
    const GlobalData* gd = GlobalData::instance();
    if (等级文本 != nullptr && gd != nullptr) 等级文本->set_text(GlobalData::格式化等级显示(gd->等级()));
}

// ---- Skill cooldowns and presses

void 战斗场景::_更新技能冷却(double delta) {
    for (size_t slot = 0; slot < _技能冷却剩余.size(); ++slot) {
        double& left = _技能冷却剩余[slot];
        // Counted down before the overlay check, so a slot without an overlay still cools. The
        // floor at 0 keeps a long frame from leaving a negative rest.
        if (left > 0) left = std::max(0.0, left - delta);
        engine::Control* overlay = slot < _冷却覆盖层组.size() ? _冷却覆盖层组[slot].get() : nullptr;
        if (overlay == nullptr) continue;
        const double full = _技能总冷却[slot];
        if (full > 0 && left > 0) {
            overlay->set_visible(true);
            // The full height comes from the icon because the overlay's own height is what gets
            // shrunk below; measuring that would compound the shrinking each frame. With an icon
            // 80 high and 2 of 8 seconds left, the overlay is 20 high.
            const engine::Control* icon = dynamic_cast<const engine::Control*>(overlay->parent());
            const double height = icon != nullptr ? icon->size().y : overlay->size().y;
            overlay->set_size({overlay->size().x, height * left / full});
            if (engine::Label* text = slot < _冷却文字组.size() ? _冷却文字组[slot].get() : nullptr)
                text->set_text(engine::format("%.1f", left));
        } else {
            overlay->set_visible(false);
        }
    }
}

// 技能编号 counts from 1, the slots from 0. The checks run in order: equipped, castable slot,
// unlocked, cooldown, target, MP. The first that fails is logged and ends the press, with nothing
// paid.
void 战斗场景::_on_技能释放(int 技能编号) {
    战斗管理器* m = 管理器();
    主角* hero = m != nullptr ? m->主角.get() : nullptr;
    if (hero == nullptr || hero->当前生命 <= 0) return;
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    const int64_t slot = int64_t(技能编号) - 1;
    const Dictionary* equipped = gd->槽位功法(slot);
    if (equipped == nullptr) {
        写入战斗日志(engine::format("[color=#e85d3a]槽位 %d 没有装备功法[/color]", 技能编号));
        return;
    }
    // The basic attack, the passive and the aura are not cast by button.
    if (slot != 1) return;
    // The module may change the loadout while it casts: work on a copy.
    const Dictionary skill = *equipped;
    const std::string name = escaped_name(skill);
    if (!gd->检查功法解锁(skill.get_string("id"))) {
        写入战斗日志(engine::format("[color=#e85d3a]%s 未解锁，无法使用[/color]", name));
        return;
    }
    // This skill is a toggle: a press while it runs turns it off. It leaves before the cooldown,
    // target and MP checks below, so none of them applies to it here.
    if (skill.get_string("id") == "active_phy_002") {
        if (_旋风斩激活) 战斗技能->_关闭旋风斩();
        else 战斗技能->_开启旋风斩(skill, slot, hero);
        return;
    }
    const double left = _技能冷却剩余[size_t(slot)];
    if (left > 0) {
        写入战斗日志(engine::format("[color=#8a8a8a]%s 冷却中（剩余 %.1f 秒）[/color]", name, left));
        return;
    }
    const Dictionary effect = 战斗技能->_解析效果(skill);
    const std::string type = effect.get_string("type", "");
    const std::string target = effect.get_string("target", "single");
    // An area skill may be cast with nobody near; a single-target one needs at least one live
    // enemy in this frame's cache. A missing "target" counts as single.
    if (type != "passive" && type != "aura" && target != "aoe" && _查询存活敌人数量() == 0) {
        写入战斗日志(engine::format("[color=#e85d3a]%s：附近无目标[/color]", name));
        return;
    }
    const int64_t cost = 战斗技能->获取功法灵力消耗(skill);
    const int64_t mp = gd->当前灵力();
    if (cost > 0 && cost > mp) {
        const std::string line = engine::format("%s 灵力不足（需要 %d，当前 %d）", name, cost, mp);
        写入战斗日志(engine::format("[color=#4a8fbf]%s[/color]", line));
        // The prompt is plain text: the unescaped name.
        _显示重要提示(engine::format("%s 灵力不足（需要 %d，当前 %d）", skill.get_string("name", "?"), cost, mp),
                      Color(0.4, 0.7, 1.0));
        return;
    }
    const double cooldown = 战斗技能->获取功法冷却(skill);
    // A cast that reports failure costs no MP and starts no cooldown, so payment has to stay below
    // this line.
    if (!战斗技能->释放装备功法(skill, hero)) return;
    // MP is read again instead of reusing the value checked above, so a change made during the
    // cast is not overwritten.
    gd->设置当前灵力(gd->当前灵力() - cost);
    更新灵力(gd->当前灵力(), _缓存最大灵力);
    if (cooldown > 0) {
        // The rest and the total start equal, which draws the overlay at full height; their ratio
        // then falls to 0.
        _技能冷却剩余[size_t(slot)] = cooldown;
        _技能总冷却[size_t(slot)] = cooldown;
        // Shown at once, not a frame later.
        _更新技能冷却(0.0);
    }
}

// ---- Live enemies

std::span<单位核心* const> 战斗场景::_查询存活敌人() {
    // The list is built by the first query of a frame and shared by the later ones. The span
    // points into the member vector, so it must not be kept past the frame, and a unit killed
    // after the build stays listed until the next one.
    engine::SceneTree* t = tree();
    // Without a tree the stored frame is -2 and each call rebuilds to an empty list.
    const int64_t frame = t != nullptr ? int64_t(t->frame()) : -2;
    if (frame != _缓存帧号 || t == nullptr) {
        _存活敌人缓存.clear();
        _存活敌人位置.clear();
        const engine::Node* last_parent = nullptr;
        engine::Transform2D parent_transform;
        if (t != nullptr) {
            for (engine::Node* n : t->group_view("unit")) {
                单位核心* u = 单位核心::转单位(n);
                if (u == nullptr || u->当前生命 <= 0 || u->阵营 != 1) continue;
                // Units share one parent (the character layer): its transform once, not per unit.
                if (u->parent() != last_parent || last_parent == nullptr) {
                    last_parent = u->parent();
                    const engine::CanvasItem* item = u->parent_item();
                    parent_transform = item != nullptr ? item->global_transform() : engine::Transform2D();
                }
                // The two vectors are filled together so that index i names the same unit in both;
                // the range query depends on this.
                _存活敌人缓存.push_back(u);
                _存活敌人位置.push_back(parent_transform.xform(u->position()));
            }
        }
        _缓存帧号 = frame;
        _缓存总数 = int64_t(_存活敌人缓存.size());
    }
    return _存活敌人缓存;
}

int64_t 战斗场景::_查询存活敌人数量() {
    // Called for its refresh: the count is valid only once this frame's list has been built.
    _查询存活敌人();
    return _缓存总数;
}

void 战斗场景::_查询存活敌人(Vec2 位置, int64_t 半径格, std::vector<单位核心*>& 输出) {
    // The caller's vector is emptied, not appended to, so one buffer can serve many queries.
    输出.clear();
    const double r = double(半径格) * 格子像素;
    const double r2 = r * r;
    const std::span<单位核心* const> all = _查询存活敌人();
    // Taken after the query above, which may rebuild the positions and move their storage.
    const Vec2* at = _存活敌人位置.data();
    for (size_t i = 0; i < all.size(); ++i) {
        const double dx = at[i].x - 位置.x, dy = at[i].y - 位置.y;
        // Squared distances spare the root, and the edge counts as inside: with r = 50 an offset
        // of (30, 40) gives 2500 <= 2500 and is kept.
        if (dx * dx + dy * dy <= r2) 输出.push_back(all[i]);
    }
}

// ---- Log and prompt

void 战斗场景::写入战斗日志(std::string_view 文本) {
    if (_日志内容 == nullptr) return;
    // At the limit the oldest paragraph goes before the new one is added, which keeps the log from
    // growing with the fight.
    if (_日志内容->paragraph_count() >= size_t(日志段落上限)) _日志内容->remove_paragraph(0);
    std::string line(文本);
    line += '\n';
    // The text is read as markup, which is how callers colour their lines; names put into it must
    // be escaped first.
    _日志内容->append_text(line);
    if (_日志内容->paragraph_count() > 0) _日志内容->scroll_to_paragraph(_日志内容->paragraph_count() - 1);
}

void 战斗场景::_显示重要提示(std::string_view 文本, Color 颜色) {
    engine::Label* label = _提示标签;
    if (label == nullptr) return;
    // The previous fade has to stop first, or it would go on lowering the alpha of the new text.
    _提示Tween.kill();
    label->set_text(文本);
    label->set_font_color(颜色);
    Color m = label->modulate();
    // An earlier prompt may have left the label fully faded, so the alpha is restored before it is
    // shown.
    m.a = 1.0f;
    label->set_modulate(m);
    label->set_visible(true);
    Color faded = m;
    faded.a = 0.0f;
    _提示Tween = label->create_tween();
    _提示Tween->tween_interval(提示停留秒);
    _提示Tween->tween_property(label, &engine::CanvasItem::modulate, &engine::CanvasItem::set_modulate, faded,
                               提示淡出秒);
}

// ---- Bus handlers

void 战斗场景::_on_角色受伤(const Variant& 数据) {
    if (!数据.is_dict()) return;
    const Dictionary& d = 数据.dict_ref();
    const Variant* who = d.find("角色");
    // The event carries an object id, not a pointer; an id that leads to no unit ends the handler
    // just below.
    单位核心* unit = who != nullptr && who->is_object()
                         ? 单位核心::转单位(engine::Weak<engine::Node>::from_id(who->as_object()).get())
                         : nullptr;
    if (unit == nullptr) return;
    const int64_t damage = d.get_int("伤害", 0);
    const bool crit = d.get_bool("暴击", false);
    const 单位核心::标记& tags = unit->标记值();
    // Side 0 refreshes the HP display from the unit's own present values, not from the event. For
    // the others, an event without 剩余生命 reads as 1 and so logs no kill; a kill is logged only for
    // the four marked kinds.
    if (unit->阵营 == 0) {
        更新血量(unit->当前生命, unit->最大生命);
    } else if (d.get_int("剩余生命", 1) <= 0 &&
               (tags.is_boss || tags.is_chest_monster || tags.is_gem_monster || tags.is_portal_monster)) {
        写入战斗日志(engine::format("[color=#e0b14a]击杀 %s[/color]", engine::RichTextMarkup::escape(unit->单位名称)));
    }
    // Each counter checks its own mode and mark.
    _计入木桩伤害(unit, damage, crit);
    _计入世界Boss伤害(unit, damage);
    if (d.get_bool("显示飘字", true)) _显示伤害飘字(unit, damage, crit, d.get_string("伤害类型", "普通"));
}

void 战斗场景::_on_经验获得(const Variant& 数据) {
    // Data that is not a dictionary reads as 0 and drops out at the next line. This handler only
    // logs and tallies the gain for the run; it does not change the player's experience.
    const int64_t exp = 数据.is_dict() ? 数据.dict_ref().get_int("exp", 0) : 0;
    if (exp <= 0) return;
    写入战斗日志(engine::format("[color=#ffd700]+%d 经验[/color]", exp));
    if (GlobalData* gd = GlobalData::instance())
        gd->本局掉落统计.set("经验", gd->本局掉落统计.get_int("经验", 0) + exp);
}

// ---- Forwarders to the skill module

void 战斗场景::_处理普攻Proc(const Dictionary& 功法数据, 主角* 英雄, 单位核心* 主目标, int64_t 基础伤害) {
    // Without the skill module this call does nothing, and so do the three forwarders below.
    if (战斗技能 != nullptr) 战斗技能->_处理普攻Proc(功法数据, 英雄, 主目标, 基础伤害);
}
void 战斗场景::_生成闪电连线(Vec2 起点, Vec2 终点, bool 火焰模式) {
    if (战斗技能 != nullptr) 战斗技能->_生成闪电连线(起点, 终点, 火焰模式);
}
void 战斗场景::_执行开枪(主角* 英雄, 单位核心* 主目标, const Dictionary& 功法数据) {
    if (战斗技能 != nullptr) 战斗技能->_执行开枪(英雄, 主目标, 功法数据);
}
void 战斗场景::_执行MP5(主角* 英雄, 单位核心* 主目标, const Dictionary& 功法数据) {
    if (战斗技能 != nullptr) 战斗技能->_执行MP5(英雄, 主目标, 功法数据);
}

// ---- Damage numbers

void 战斗场景::_初始化飘字池() {
    // A filled pool makes a second call harmless; otherwise every number would be created and
    // added again.
    if (!_飘字池.empty()) return;
    _飘字角色层 = get_node_as<engine::Node2D>("角色层");
    engine::SceneTree* t = tree();
    _飘字池.reserve(飘字池大小);
    _飘字空闲栈.reserve(飘字池大小);
    for (int i = 0; i < 飘字池大小; ++i) {
        engine::Node* made = t != nullptr && t->scenes().has(伤害飘字::场景路径)
                                 ? t->scenes().instantiate(伤害飘字::场景路径)
                                 : nullptr;
        auto* number = dynamic_cast<伤害飘字*>(made);
        if (number == nullptr) {
            // Without the registry (or with a stranger in its place) the class itself serves.
            if (made != nullptr) made->free();
            number = new 伤害飘字();
        }
        // The number reports its own end through this callback, which is how it returns to the
        // free stack.
        number->设置回收回调([this](伤害飘字* n) { _回收飘字(n); });
        number->set_visible(false);
        number->set_z_index(200);
        add_child(number);
        number->set_process(false);
        // The pool lists every number for good, while the stack holds only the resting ones. At
        // the start all are in both.
        _飘字池.push_back(number);
        _飘字空闲栈.push_back(number);
    }
}

// A resting number is preferred. With none left, the pool is taken in rotation, so a number still
// playing may be restarted for the new hit; null comes back only from an empty pool.
伤害飘字* 战斗场景::_获取可用飘字() {
    if (!_飘字空闲栈.empty()) {
        伤害飘字* n = _飘字空闲栈.back();
        _飘字空闲栈.pop_back();
        return n;
    }
    if (_飘字池.empty()) return nullptr;
    伤害飘字* n = _飘字池[_飘字轮转索引 % _飘字池.size()];
    // Wraps round the pool: with three numbers the picks go 0, 1, 2, 0.
    _飘字轮转索引 = (_飘字轮转索引 + 1) % _飘字池.size();
    return n;
}

// Clearing 正在播放 also takes the number out of the collision test in _错开飘字位置. A duplicate on the
// stack would hand one number to two hits at once, hence the search before the push.
void 战斗场景::_回收飘字(伤害飘字* 飘字) {
    if (飘字 == nullptr) return;
    飘字->set_visible(false);
    飘字->set_process(false);
    飘字->正在播放 = false;
    // A restarted number may end twice in its life; it is on the stack once.
    if (std::find(_飘字空闲栈.begin(), _飘字空闲栈.end(), 飘字) == _飘字空闲栈.end()) _飘字空闲栈.push_back(飘字);
}

void 战斗场景::_显示伤害飘字(单位核心* 角色, int64_t 伤害值, bool 是否暴击, std::string_view 伤害类型) {
    if (角色 == nullptr) return;
    const bool hero = 角色->阵营 == 0;
    const GlobalData* gd = GlobalData::instance();
    // The setting hides only numbers over other units; the hero's own still show.
    if (gd != nullptr && gd->屏蔽伤害数字 && !hero) return;
    if (_飘字池.empty()) return;
    伤害飘字* n = _获取可用飘字();
    if (n == nullptr) return;
    // Units stand on the character layer, a plain offset under this root: no tree walk for them.
    const engine::Node2D* layer = _飘字角色层;
    // Adding the two positions is right only while the layer is neither turned nor scaled; in any
    // other case the global positions are used.
    const Vec2 base = layer != nullptr && 角色->parent() == layer && layer->rotation() == 0 && layer->scale() == Vec2(1, 1)
                          ? layer->position() + 角色->position()
                          : 角色->global_position() - global_position();
    // Spreads hits on one unit sideways by up to 20 either way; the hero's take a quarter of that,
    // up to 5.
    const double jitter = engine::Random::range_real(-20.0, 20.0);
    // The hero's own numbers rise beside him, clear of the name and titles over his head.
    const Vec2 at = hero ? base + Vec2(主角飘字偏移x + jitter * 0.25, 主角飘字偏移y) : base + Vec2(jitter, -40.0);
    // Set up before it is placed, since the placing measures this number's own text.
    n->初始化(伤害值, at, 是否暴击, hero, 伤害类型);
    n->移到起点(_错开飘字位置(at, n));
}

// A number starting where a young one still shows goes above it (as many times as needed), so
// bursts of hits read as a column of numbers instead of one smudge.
Vec2 战斗场景::_错开飘字位置(Vec2 起点, const 伤害飘字* 自身) const {
    Vec2 at = 起点;
    const Vec2 size = 自身->文字尺寸();
    // Moving above one number can run into another already passed in the scan, so the pool is
    // scanned again until nothing moves. At the cap the last place is used, even if it still
    // overlaps.
    for (int round = 0; round < 飘字错开上限; ++round) {
        bool moved = false;
        for (const 伤害飘字* other : _飘字池) {
            // Skips the number itself, those at rest and those far enough into their animation.
            if (other == 自身 || !other->正在播放 || other->动画进度 >= 飘字错开时长) continue;
            const Vec2 p = other->当前位置();
            // Wider apart across than up: side by side, two numbers would read as one.
            const Vec2 room = (size + other->文字尺寸()) / 2.0 + Vec2(飘字横向间隙, 飘字间隙);
            if (std::abs(p.x - at.x) < room.x && std::abs(p.y - at.y) < room.y) {
                // With a needed height of 24, a number at y 100 sends a newcomer from y 95 to 76.
                // The test above is strict, so at exactly 24 apart the pair no longer collides.
                at.y = p.y - room.y;
                moved = true;
            }
        }
        if (!moved) break;
    }
    return at;
}

// 位置 is used as given, so it must already be in this root's own coordinates, like the base point
// in _显示伤害飘字. 屏蔽伤害数字 is not consulted here.
void 战斗场景::_显示吸血飘字(int64_t 回复量, Vec2 位置) {
    if (_飘字池.empty()) return;
    伤害飘字* n = _获取可用飘字();
    if (n == nullptr) return;
    const Vec2 at = 位置 + Vec2(engine::Random::range_real(-15.0, 15.0), -40.0);
    n->初始化(回复量, at, false, false, "吸血", true);
    n->移到起点(_错开飘字位置(at, n));
}
