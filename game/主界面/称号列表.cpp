/*
 * Shows the titles from GlobalData as a grouped, scrollable list in a modal panel, or a hint when
 * there are none. 称号列表刷新 on the event bus triggers a complete rebuild, and so does entering the
 * tree; the list keeps no title data of its own between rebuilds. The subscription lasts as long
 * as the node is in the tree. Each entry is told whether its title is worn and what the player's
 * level is.
 */
#include "game/主界面/称号列表.h"

#include <string>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/PanelContainer.h"
#include "game/主界面/称号条目布局.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/弹框外观.h"

using engine::Dictionary;
using engine::Variant;
using engine::format;
using C = engine::UiColors;

void 称号列表::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 称号列表(); });
}

称号列表::称号列表() : Control(节点名) {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    遮罩 = add_child(new DimOverlay("遮罩"));
    // Any mouse button or a touch on the backdrop closes the list.
    遮罩->add_gui_input_handler(this, [this](const InputEvent& e) {
        if ((e.is_mouse_button() && e.pressed) || (e.is_touch() && e.pressed)) _关闭();
    });
    PanelContainer* panel = 弹框外观::居中面板(this, {660, 1120});
    auto* body = panel->add_child(new VBoxContainer("内容"));
    body->set_separation(12);
    关闭按钮 = 弹框外观::标题栏(body, "称号");
    Label* note = 弹框外观::标签(body, "说明", "等级称号与特殊称号可各佩戴一个，佩戴后属性加成立即生效", 18, C::TEXT_DIM);
    note->set_horizontal_alignment(HAlign::CENTER);
    note->set_autowrap(true);

    列表 = body->add_child(new ScrollContainer("列表"));
    列表->set_horizontal_mode(ScrollMode::DISABLED);
    列表->set_v_size_flags(SIZE_EXPAND_FILL);
    列表容器 = 列表->add_child(new VBoxContainer("列表容器"));
    列表容器->set_h_size_flags(SIZE_EXPAND_FILL);
    列表容器->set_separation(10);
    空提示 = 弹框外观::标签(body, "空提示", "暂无称号数据", 24, C::TEXT_DIM);
    空提示->set_horizontal_alignment(HAlign::CENTER);
    空提示->set_vertical_alignment(VAlign::CENTER);
    空提示->set_v_size_flags(SIZE_EXPAND_FILL);
    空提示->hide();
}

void 称号列表::_ready() {
    关闭按钮->pressed.connect(engine::Callable(this, "_关闭", [this] { _关闭(); }));
}

// Pairs with _exit_tree: a list that is taken out and put back listens again, and the refresh
// picks up what changed meanwhile.
void 称号列表::_enter_tree() {
    _订阅(true);
    _刷新列表();
}

void 称号列表::_exit_tree() { _订阅(false); }

void 称号列表::_订阅(bool on) {
    EventBus* bus = EventBus::instance();
    // _已订阅 turns a repeated call into a no-op, so the handler is registered at most once. Without
    // a bus the flag stays as it was, so a later call can still subscribe.
    if (bus == nullptr || on == _已订阅) return;
    const engine::Callable refresh(this, "_刷新列表", [this] { _刷新列表(); });
    if (on) bus->on("称号列表刷新", refresh);
    else bus->off("称号列表刷新", refresh);
    _已订阅 = on;
}

// Freeing takes the list out of the tree, and _exit_tree then drops the subscription.
void 称号列表::_关闭() { queue_free(); }

void 称号列表::_刷新列表() {
    // Old entries go first, since everything below appends; otherwise a refresh would show each
    // title twice.
    弹框外观::清空子节点(列表容器);
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr || gd->称号表.empty()) {
        空提示->show();
        列表->hide();
        return;
    }
    空提示->hide();
    列表->show();
    const int64_t level = gd->玩家.等级();
    const engine::Array& owned = gd->已拥有特殊称号;
    engine::Log::print(format("[称号列表] 已拥有特殊称号: %s, 数量: %d", Variant(owned).to_text(), owned.size()));

    // Groups by category: special, level, then the others by first appearance.
    std::vector<std::string> order{"特殊称号", "等级称号"};
    // Runs parallel to order: groups[g] holds the titles of category order[g], so both must grow
    // together. A first further category, say 活动, gets index 2, after the two fixed ones.
    std::vector<std::vector<Dictionary>> groups(2);
    int skipped = 0;
    for (const Variant& v : gd->称号表) {
        if (!v.is_dict()) continue;
        const Dictionary& t = v.dict_ref();
        // A title without 分类 is filed under the level titles.
        const std::string category = t.get_string("分类", "等级称号");
        // Special titles appear only once owned, and ownership goes by 名称. Titles of other
        // categories are listed whether or not the player has them.
        if (category == "特殊称号" && !owned.has(Variant(t.get_string("名称")))) {
            ++skipped;
            continue;
        }
        size_t g = 0;
        while (g < order.size() && order[g] != category) ++g;
        if (g == order.size()) {
            order.push_back(category);
            groups.emplace_back();
        }
        groups[g].push_back(t);
    }
    if (skipped > 0) engine::Log::print(format("[称号列表] 共跳过 %d 个未拥有的特殊称号", skipped));

    for (size_t g = 0; g < order.size(); ++g) {
        // The two fixed groups exist even without titles; an empty one gets no heading.
        if (groups[g].empty()) continue;
        const bool special = order[g] == "特殊称号";
        engine::Label* head = 弹框外观::标签(列表容器, "分组_" + order[g], format("━━━ %s ━━━", order[g]), 22,
                                             special ? 特殊分组色 : engine::Color(1, 1, 1, 1));
        head->set_horizontal_alignment(engine::HAlign::CENTER);
        for (const Dictionary& t : groups[g]) {
            const std::string id = t.get_string("id");
            // A special title and another one can be worn at the same time, so each kind is
            // compared with its own field. Here the id counts, not the name.
            const bool worn = special ? gd->当前佩戴特殊称号 == id : gd->当前佩戴称号 == id;
            auto* entry = 列表容器->add_child(new 称号条目布局());
            entry->set_name("称号_" + id);
            entry->设置数据(t, worn, level);
        }
    }
}
