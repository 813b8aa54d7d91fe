/*
 * Watches for the hero's touch and, for a normal portal, leads him on to the next stage or out of
 * the finished map. A touch is filtered to one per frame, signalled to listeners, and then starts
 * a single delayed run of _前往下一关. That step writes progress into the global data and the save
 * before it asks for the scene change, since the new scene replaces this one. Event portals stop
 * after the signal and the sound.
 */
#include "game/战斗/传送门.h"

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Label.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/战斗场景接口.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/替身图.h"

using engine::Color;

namespace {

struct Kind {
    std::string_view type, icon, label;
    bool event;
};
constexpr Kind kKinds[] = {{传送门::类型_普通, 传送门::图标_普通, "传送门", false},
                           {传送门::类型_裂隙, 传送门::图标_裂隙, "裂隙传送门", true},
                           {传送门::类型_怪物, 传送门::图标_怪物, "怪物传送门", true}};

const char* yes_no(bool b) { return b ? "true" : "false"; }

}  // namespace

传送门::传送门() : Area("传送门") {
    auto* icon = add_child(new engine::Sprite("图标"));
    icon->set_texture(替身贴图(类型_普通));
    icon->set_modulate(类型颜色(类型_普通));
    auto* label = add_child(new engine::Label("标签", "传送门"));
    label->set_position({-60, 30});
    label->set_size({120, 20});
    label->set_horizontal_alignment(engine::HAlign::CENTER);
    label->set_font_size(14);
    label->set_font_color(Color(0.9, 0.97, 1.0));
    label->set_outline(3, Color(0, 0, 0, 0.85));
    label->set_mouse_filter(engine::MouseFilter::IGNORE);
    add_shape(engine::Shape::circle(接触半径));
}

engine::Sprite* 传送门::图标() const { return get_node_as<engine::Sprite>("图标"); }
engine::Label* 传送门::标签() const { return get_node_as<engine::Label>("标签"); }

Color 传送门::类型颜色(std::string_view 类型) {
    if (类型 == 类型_裂隙) return Color::white();
    if (类型 == 类型_怪物) return {1.0, 0.55, 0.5, 1.0};
    return {0.65, 1.0, 1.0, 1.0};
}

engine::TextureRef 传送门::替身贴图(std::string_view) { return 替身图::图案贴图(替身图::图案::漩涡, 64); }

void 传送门::notify_enter_tree() {
    Area::notify_enter_tree();
    set_collision_layer(1);
    set_collision_mask(1);
    set_monitoring(true);
    // A node can enter the tree more than once; connecting again would run the handler twice for
    // one touch.
    if (connected_) return;
    connected_ = true;
    auto handler = [this](const engine::Variant& v) { _on_主体进入(v.as_object()); };
    body_entered.connect(engine::Callable(this, "_on_主体进入", handler));
    area_entered.connect(engine::Callable(this, "_on_区域进入", handler));
}

// A type not in the table changes only 当前类型; icon, caption and event flag stay as they were.
void 传送门::设置类型(std::string_view 类型) {
    当前类型 = std::string(类型);
    for (const Kind& k : kKinds) {
        if (k.type != 类型) continue;
        _设置图标(k.icon);
        _更新标签(k.label);
        是事件传送门 = k.event;
        if (engine::Sprite* icon = 图标(); icon && !(icon->texture() && !icon->texture()->path().empty())) {
            icon->set_texture(替身贴图(k.type));
            icon->set_modulate(类型颜色(k.type));
        }
        return;
    }
}

void 传送门::_设置图标(std::string_view 路径) {
    engine::Sprite* icon = 图标();
    if (!icon || !engine::TextureCache::exists(路径)) return;  // a missing image leaves the icon
    if (engine::TextureRef tex = engine::TextureCache::load(路径)) {
        icon->set_texture(tex);
        icon->set_modulate(Color::white());
    }
}

void 传送门::_更新标签(std::string_view 文本) {
    if (engine::Label* label = 标签()) label->set_text(文本);
}

void 传送门::设置到格子(engine::Vec2i 格子) {
    if (!网格数据) return;
    当前格子 = 格子;
    set_position(GridData::格子转世界(格子));
}

bool 传送门::是主角(const engine::Node* n) {
    if (!n) return false;
    auto hero = [](const engine::Node* x) { return x && (x->name() == "主角" || x->is_in_group("player")); };
    return hero(n) || hero(n->parent());
}

void 传送门::_on_主体进入(engine::ObjectId 节点) {
    // The signal carries an id, not a pointer; a lookup that yields no node gives null, which 是主角
    // rejects.
    const auto* n = dynamic_cast<const engine::Node*>(engine::Object::from_id(节点));
    if (!是主角(n)) return;
    // The hero's body and his area enter in the same step: one touch.
    engine::SceneTree* t = tree();
    // touch_frame_ starts at the largest value, so a touch in frame 0 still counts.
    const uint64_t frame = t ? t->frame() : 0;
    if (t && frame == touch_frame_) return;
    touch_frame_ = frame;
    被触发.emit();
    if (EventBus* bus = EventBus::instance()) bus->emit("播放音效", engine::Dictionary{{"音效", "传送门"}});
    if (是事件传送门 || !t) return;
    // One road at a time: a second touch while it runs would skip a stage.
    if (road_) return;
    road_ = true;
    wait_seconds(出发等待秒, [this] {
        // The portal may have left the tree during the wait, and the next step needs the tree to
        // change scenes.
        if (is_inside_tree()) _前往下一关();
    });
}

void 传送门::_保存状态到全局() {
    if (SaveManager* save = SaveManager::instance()) {
        save->保存分片(SaveManager::当前槽位, SaveManager::分片_背包);
        save->保存分片(SaveManager::当前槽位, SaveManager::分片_角色);
    }
}

void 传送门::_前往下一关() {
    GlobalData* gd = GlobalData::instance();
    if (!gd) return;
    // Taken before the number is raised, so s stays the stage just finished: with s 2 of 5, the
    // stored number and the loading text both become 3.
    const int64_t s = gd->当前关卡序号;
    const engine::Dictionary& map = gd->当前战斗关卡;
    const engine::Array stages = map.get_array("阶段");
    // A map without a stage list counts as having five stages.
    const int64_t total = stages.empty() ? 5 : int64_t(stages.size());
    const std::string name = map.get_string("名称", "?");
    engine::Log::print(engine::format("[传送门] 自动刷图=%s 当前关=%d/%d", yes_no(自动刷图), s, total));
    LoadingScreen* loading = LoadingScreen::instance();
    if (s < total) {
        _保存状态到全局();
        gd->当前关卡序号 = s + 1;
        if (loading) loading->显示(engine::format("进入 %s 第%d关...", name, s + 1));
        // The pause gives the loading screen frames to appear in before the scene change.
        wait_frames(2, [this] {
            if (is_inside_tree()) tree()->change_scene(战斗场景路径);
        });
        return;
    }
    engine::Log::print(engine::format("[传送门] 到达最后一关 自动刷图=%s 将重新开始", yes_no(自动刷图)));
    double time = 0.0;
    // Read while the fight scene is still the current one; a scene without the timer interface
    // gives 0 seconds.
    if (engine::Node* scene = tree() ? tree()->current_scene() : nullptr)
        if (auto* timer = scene->as<通关计时器接口>()) time = timer->_获取通关计时器();
    const std::string cleared = map.get_string("名称", "");
    gd->设置上次通关用时(time);
    gd->设置上次通关地图(cleared);
    gd->记录通关关卡(map);
    engine::Log::print(engine::format("[传送门] 通关 %s，用时 %.1f 秒", cleared, time));
    if (SaveManager* save = SaveManager::instance()) save->保存全部(SaveManager::当前槽位);
    // After the save: the saved record keeps the life and spirit power from before the refill.
    gd->设置当前生命(gd->最大生命());
    gd->设置当前灵力(gd->最大灵力());
    // Copied once, so the loading text, the stage number and the target scene agree even if 自动刷图
    // changes during the wait.
    const bool again = 自动刷图;
    if (again) {
        // Only auto-farm goes back to stage 1 here; on the way to the main screen the number is
        // left alone.
        gd->当前关卡序号 = 1;
        if (loading) loading->显示("自动刷图中...", engine::format("重新进入 %s", name));
    } else if (loading) {
        loading->显示("通关！返回主界面...", "返回主界面");
    }
    if (!is_inside_tree()) return;
    wait_frames(2, [this, again] {
        if (is_inside_tree()) tree()->change_scene(again ? 战斗场景路径 : 主场景路径);
    });
}
