// The hub's per-frame control (keys and the touch stick), the guide arrows and the tips.
#include <cmath>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputRouter.h"
#include "engine/input/InputEvent.h"
#include "engine/io/Resources.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/SubView.h"
#include "engine/scene/NodeCast.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Timer.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "game/战斗/UI/指引箭头.h"
#include "game/战斗/单位/NPC.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗主城.h"
#include "game/战斗/战斗相机.h"
#include "game/自动加载/全局数据.h"

using namespace engine;

namespace {
constexpr double kDeadZone = 10.0;   // px of drag that still leaves the hero standing
constexpr double kFullStick = 80.0;  // px of drag for full deflection
}  // namespace

// ---- control ---------------------------------------------------------------------------------

Vec2 战斗主城::键盘方向() {
    const auto down = [](Key a, Key b) {
        return Input::is_key_pressed(a) || Input::is_key_pressed(b) || Input::is_key_just_pressed(a) ||
               Input::is_key_just_pressed(b);
    };
    Vec2 d;
    if (down(Key::W, Key::UP)) d.y -= 1;
    if (down(Key::S, Key::DOWN)) d.y += 1;
    if (down(Key::A, Key::LEFT)) d.x -= 1;
    if (down(Key::D, Key::RIGHT)) d.x += 1;
    return d;
}

bool 战斗主城::弹框遮挡中(const SceneTree* 树) {
    if (树 == nullptr || 树->root() == nullptr) return false;
    const Node* scene = 树->current_scene();
    // Asked every frame by the hub and each NPC: the casts remember their answer per class
    // (the autoloads under the root fail both, which costs a name compare each time).
    for (const Node* n : 树->root()->children()) {
        if (n == scene || n->is_queued_for_deletion()) continue;
        if (const auto* c = node_cast<Control>(n)) {
            if (c->is_visible_in_tree()) return true;
            continue;
        }
        const auto* layer = node_cast<CanvasLayer>(n);
        if (layer == nullptr || !layer->is_visible()) continue;
        for (const Node* k : layer->children())
            if (const auto* c = node_cast<Control>(k); c != nullptr && c->is_visible_in_tree()) return true;
    }
    return false;
}

bool 战斗主城::_视图被遮挡() const {
    // The control that holds the hub's view in the screen around it; none when the hub is
    // the screen itself.
    const auto* view = dynamic_cast<const SubView*>(parent());
    const auto* frame = view != nullptr ? dynamic_cast<const Control*>(view->parent_item()) : nullptr;
    if (frame == nullptr) return false;
    const CanvasItem* hit = InputRouter::shared().item_at(frame->screen_rect().center());
    // The view itself, or the screens that hold it: nothing stands in between.
    return hit != nullptr && hit != frame && !frame->is_ancestor_of(hit) && !hit->is_ancestor_of(frame);
}

void 战斗主城::_process(double) {
    // Behind another tab of the main screen the hub is hidden, and behind a popup it is
    // covered: keys held there walk nobody into an NPC's reach unseen, and the camera holds.
    遮挡中_ = is_visible_in_tree() && (弹框遮挡中(tree()) || _视图被遮挡());
    const bool still = !is_visible_in_tree() || 遮挡中_;
    if (主角单位* hero = 主角.get()) {
        Vec2 dir = _手势触摸索引 >= 0 ? _手势方向 : 键盘方向();
        if (still) dir = {};
        hero->设置移动方向(dir.length_squared() > 0.01 ? dir : Vec2{});
    }
    if (auto* camera = dynamic_cast<战斗相机*>(get_node("中间区域/相机"))) camera->set_process(!still);
    _更新主角箭头();
}

void 战斗主城::_unhandled_input(const InputEvent& e) {
    if (e.is_touch() || e.is_drag()) _处理触摸(e);
}

// The driving finger's lift ends the stick wherever it lands: an NPC's screen that opened
// under the finger takes the lift, and the hero would walk on behind it.
void 战斗主城::_input(const InputEvent& e) {
    if (e.is_touch() && !e.pressed && _手势触摸索引 >= 0 && e.index == _手势触摸索引) {
        _手势触摸索引 = -1;
        _手势方向 = {};
    }
}

void 战斗主城::_处理触摸(const InputEvent& e) {
    if (e.is_touch()) {
        if (e.pressed) {
            if (_手势触摸索引 >= 0 || !is_visible_in_tree()) return;
            _手势触摸索引 = e.index;
            _手势起点 = e.position;
            _手势方向 = {};
        } else if (e.index == _手势触摸索引) {
            _手势触摸索引 = -1;
            _手势方向 = {};
        }
        return;
    }
    if (!e.is_drag() || _手势触摸索引 < 0 || e.index != _手势触摸索引) return;
    const Vec2 offset = e.position - _手势起点;
    if (offset.length() <= kDeadZone) {
        _手势方向 = {};
        return;
    }
    Vec2 d = offset / kFullStick;
    if (d.length() > 1.0) d = d.normalized();
    _手势方向 = d;
}

// ---- the guide -------------------------------------------------------------------------------

void 战斗主城::_清除引导箭头(bool 立即) {
    auto drop = [立即](Node* n) {
        if (n == nullptr) return;
        if (立即) {
            n->free();
        } else {
            n->queue_free();
        }
    };
    for (const Weak<指引箭头>& a : 引导箭头列表) drop(a.get());
    for (const 主角箭头& a : 主角引导箭头列表) drop(a.箭头.get());
    引导箭头列表.clear();
    主角引导箭头列表.clear();
}

void 战斗主城::_结束引导() { _清除引导箭头(false); }

void 战斗主城::开启引导() {
    // The arrows of a running guide go now, so the new set takes their names.
    _清除引导箭头(true);
    SceneTree* t = tree();
    if (t == nullptr) return;
    auto make = [t]() -> 指引箭头* {
        Node* n = t->has_scene(指引箭头场景) ? t->scenes().instantiate(指引箭头场景) : nullptr;
        auto* a = dynamic_cast<指引箭头*>(n);
        if (a == nullptr && n != nullptr) n->free();
        return a;
    };
    指引箭头* first = make();
    if (first == nullptr) {
        Log::warning("[战斗主城] 指引箭头脚本加载失败");
        return;
    }
    for (const Weak<NPC>& w : NPC列表) {
        NPC* npc = w.get();
        if (npc == nullptr || !npc->is_visible()) continue;
        指引箭头* a = first != nullptr ? first : make();
        first = nullptr;
        if (a == nullptr) continue;
        a->set_name("指引箭头");
        a->指引文字 = std::string(指引文字(npc->NPC名称));
        a->箭头颜色 = 指引箭头颜色(npc->NPC名称);
        npc->add_child(a);
        引导箭头列表.emplace_back(a);
    }
    if (first != nullptr) first->free();

    if (主角单位* hero = 主角.get()) {
        const GlobalData* gd = GlobalData::instance();
        const int64_t level = gd != nullptr ? gd->等级() : 1;
        for (const Weak<NPC>& w : NPC列表) {
            NPC* npc = w.get();
            if (npc == nullptr || !npc->is_visible() || !主角箭头目标(npc->NPC名称, level)) continue;
            指引箭头* a = make();
            if (a == nullptr) continue;
            a->set_name(format("主角指引箭头_%s", npc->NPC名称));
            a->主角模式 = true;
            a->箭头颜色 = 指引箭头颜色(npc->NPC名称);
            if (npc->NPC名称 == "天赋大师") a->起点偏移 = 50.0;
            hero->add_child(a);
            主角引导箭头列表.push_back({a, npc});
        }
    }

    Timer* timer = 引导计时器.get();
    if (timer == nullptr) {
        timer = add_child(new Timer("引导计时器"));
        timer->set_one_shot(true);
        timer->timeout.connect(Callable(this, "_结束引导", [this] { _结束引导(); }));
        引导计时器 = timer;
    }
    timer->start(引导时长);
    Log::print(format("[战斗主城] 开启引导：已为 %d 个 NPC 生成指引箭头 + 主角箭头", int(引导箭头列表.size())));
}

void 战斗主城::_更新主角箭头() {
    主角单位* hero = 主角.get();
    for (const 主角箭头& entry : 主角引导箭头列表) {
        指引箭头* arrow = entry.箭头.get();
        if (arrow == nullptr) continue;
        NPC* target = entry.目标.get();
        if (hero == nullptr || target == nullptr) {
            arrow->hide();
            continue;
        }
        const Vec2 to = target->global_position() - hero->global_position();
        if (to.length() <= 主角箭头隐藏距离) {
            arrow->hide();
            continue;
        }
        arrow->show();
        arrow->set_rotation(std::atan2(to.y, to.x));
        arrow->指引文字 = std::string(指引文字(target->NPC名称));
    }
}

// ---- tips ------------------------------------------------------------------------------------

std::vector<std::string> 战斗主城::内置小tips() {
    return {"红色装备掉落只跟boss有关\n上boss石就必定出boss", "分解红色按钮\n会分解全部红色装备",
            "宝石升级\n在背包宝石栏里", "刷经验搭配为\n普通×2+经验×1"};
}

void 战斗主城::_初始化小tips() {
    auto* label = dynamic_cast<Label*>(get_node("UI层/顶部信息区/tips/小tips"));
    if (label == nullptr) {
        Log::warning("[战斗主城] 小tips 节点不存在");
        return;
    }
    小tips标签 = label;
    小tips列表.clear();
    const JsonReadResult read = Resources::read_json(小tips配置路径);
    if (read.ok() && read.value.is_dict()) {
        const Variant* tips = read.value.dict_ref().find("tips");
        if (tips != nullptr && tips->is_array()) {
            for (const Variant& v : tips->array_ref()) 小tips列表.push_back(v.is_string() ? v.as_string() : v.to_text());
        }
    }
    if (小tips列表.empty()) 小tips列表 = 内置小tips();
    _显示小tips(int(Random::u32() % 小tips列表.size()));
    auto* timer = add_child(new Timer("小tips定时器"));
    timer->set_wait_time(小tips切换间隔);
    timer->timeout.connect(Callable(this, "_下一条小tips", [this] { _下一条小tips(); }));
    小tips定时器 = timer;
    timer->start();
}

void 战斗主城::_显示小tips(int 索引) {
    if (小tips列表.empty()) return;
    小tips索引 = 索引;
    if (Label* label = 小tips标签.get()) label->set_text(小tips列表[size_t(索引)]);
}

void 战斗主城::_下一条小tips() {
    if (小tips列表.empty()) return;
    _显示小tips(int((小tips索引 + 1) % int(小tips列表.size())));
}
