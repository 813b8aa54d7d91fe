// What the player reads of his own, screen by screen: every screen opened by taps (and the hub's
// NPCs reached on foot), read, and closed again, so the screen is as it was before.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/CanvasItem.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/BaseButton.h"
#include "engine/render/Node2D.h"
#include "engine/ui/Label.h"
#include "game/战斗/战斗主城.h"
#include "game/主界面/主场景.h"
#include "game/主界面/修炼面板.h"
#include "game/战斗/战斗场景.h"
#include "game/整局/整局试玩.h"

namespace test {

namespace {

constexpr std::string_view 角色层 = "内容容器/世界容器/世界视口/战斗主城/中间区域/角色层";
// Popups close by their title bar's cross; the battle panel names its own "关闭".
constexpr std::string_view 关闭按钮名[] = {"关闭按钮", "关闭"};

bool 显示(const engine::Node* n) {
    const auto* c = dynamic_cast<const engine::CanvasItem*>(n);
    return n != nullptr && (c == nullptr || c->is_visible_in_tree());
}

std::string 合并(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
}

// The shown node of that name under n, depth first.
const engine::Node* 找(const engine::Node* n, std::string_view 名称) {
    if (!显示(n)) return nullptr;
    if (n->name() == 名称) return n;
    for (const engine::Node* c : n->children())
        if (const engine::Node* hit = 找(c, 名称)) return hit;
    return nullptr;
}

// The path from top down to n, starting with top's own path.
std::string 路径(std::string top_path, const engine::Node* top, const engine::Node* n) {
    std::vector<std::string> parts;
    for (; n != nullptr && n != top; n = n->parent()) parts.push_back(n->name());
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) top_path += "/" + *it;
    return top_path;
}

std::string 子路径(const 试玩驱动& g, std::string_view 起点, std::string_view 名称) {
    const engine::Node* top = g.节点(起点);
    const engine::Node* hit = 找(top, 名称);
    return hit == nullptr ? std::string() : 路径(std::string(起点), top, hit);
}

// What a player reads under the node: its texts, and the state of each switch by its caption
// (or its name when it has none).
std::string 读(const 试玩驱动& g, std::string_view 路径) {
    std::vector<std::string> lines = g.可见文本(路径);
    struct 开关 {
        static void 收集(const engine::Node* n, std::vector<std::string>& out) {
            if (!显示(n)) return;
            if (const auto* b = dynamic_cast<const engine::BaseButton*>(n); b != nullptr && b->is_toggle_mode())
                out.push_back(std::string(n->name()) + (b->is_pressed() ? " [开]" : " [关]"));
            for (const engine::Node* c : n->children()) 收集(c, out);
        }
    };
    开关::收集(g.节点(路径), lines);
    return 合并(lines);
}

// 读 for each child of the node but the skipped ones (rotating tips and speech, which are no
// state of the player's).
std::string 读除(const 试玩驱动& g, const std::string& 路径, std::initializer_list<std::string_view> 略过) {
    std::vector<std::string> parts;
    if (const engine::Node* n = g.节点(路径)) {
        for (const engine::Node* c : n->children()) {
            if (std::find(略过.begin(), 略过.end(), c->name()) != 略过.end()) continue;
            if (std::string t = 读(g, 路径 + "/" + std::string(c->name())); !t.empty()) parts.push_back(std::move(t));
        }
    }
    return 合并(parts);
}

// The shown popups under the root, by name (the scene and the autoloads are not popups: they
// are there before any tap).
std::set<std::string> 弹框(const 试玩驱动& g) {
    std::set<std::string> out;
    engine::SceneTree& t = const_cast<试玩驱动&>(g).tree();
    for (const engine::Node* c : t.root()->children()) {
        if (c == t.current_scene() || !显示(c) || dynamic_cast<const engine::CanvasItem*>(c) == nullptr) continue;
        out.insert(std::string(c->name()));
    }
    return out;
}

// The one popup in now that was not in before, waiting a few frames for it.
std::string 新弹框(试玩驱动& g, const std::set<std::string>& before, int 最多帧 = 30) {
    for (int i = 0; i <= 最多帧; ++i) {
        for (const std::string& name : 弹框(g))
            if (!before.contains(name)) return name;
        g.帧();
    }
    return {};
}

bool 关闭(试玩驱动& g, const std::string& popup) {
    for (std::string_view name : 关闭按钮名) {
        const std::string path = 子路径(g, popup, name);
        if (path.empty()) continue;
        g.点击(path);
        return g.等待消失(popup, 60);
    }
    ADD_FAILURE() << "no close button in " << popup << ":\n" << g.画面();
    return false;
}

// Taps the control and reads the popup it opens, then closes it: empty when none opened.
std::string 点开读取(试玩驱动& g, std::string_view 控件, int 最多帧 = 30) {
    const std::set<std::string> before = 弹框(g);
    if (!g.点击(控件)) return {};
    const std::string popup = 新弹框(g, before, 最多帧);
    if (popup.empty()) return {};
    g.帧(2);
    const std::string text = 读(g, popup);
    关闭(g, popup);
    return text;
}

engine::Node2D* 找NPC(const 试玩驱动& g, std::string_view 名称) {
    const engine::Node* layer = g.节点(角色层);
    if (layer == nullptr) return nullptr;
    for (engine::Node* c : layer->children()) {
        const auto* tag = dynamic_cast<const engine::Label*>(c->get_node("名称标签"));
        if (tag != nullptr && tag->text() == 名称) return dynamic_cast<engine::Node2D*>(c);
    }
    return nullptr;
}

// Walks the hub's hero to an NPC by a way that brushes past no other: across to the hub's
// middle (the portal master's column), along it to the NPC's row, then straight at him.
bool 走近(试玩驱动& g, std::string_view 名称) {
    constexpr double 到达 = 90.0, 对齐 = 16.0, 伸手 = 102.5;
    engine::Node* layer = g.等待节点(角色层);
    auto* hero = layer != nullptr ? dynamic_cast<engine::Node2D*>(layer->get_node("主角")) : nullptr;
    engine::Node2D* npc = 找NPC(g, 名称);
    engine::Node2D* middle = 找NPC(g, "传送门大师");
    if (hero == nullptr || npc == nullptr || middle == nullptr) {
        ADD_FAILURE() << "no hero or no NPC \"" << 名称 << "\" in the hub";
        return false;
    }
    auto step = [&](double d, engine::Key less, engine::Key more) {
        g.按住(d < 0 ? less : more, 4);
    };
    const std::string scene = g.场景路径();
    for (int used = 0; used < 3000; used += 5) {
        // An NPC that leads into a fight takes the hub (and the hero) away.
        if (g.场景路径() != scene) return true;
        const engine::Vec2 h = hero->global_position(), n = npc->global_position();
        // Within reach the NPC's screen opens, and the hub holds the hero where he stands.
        if ((n - h).length() <= 到达 || ((n - h).length() <= 伸手 && 战斗主城::弹框遮挡中(&g.tree()))) return true;
        const bool in_row = std::abs(n.y - h.y) <= 对齐;
        const double to_middle = middle->global_position().x - h.x;
        if (!in_row && std::abs(to_middle) > 对齐) step(to_middle, engine::Key::A, engine::Key::D);
        else if (!in_row) step(n.y - h.y, engine::Key::W, engine::Key::S);
        else step(n.x - h.x, engine::Key::A, engine::Key::D);
    }
    ADD_FAILURE() << "the hero never reached \"" << 名称 << "\": he stands at " << hero->global_position().x << ","
                  << hero->global_position().y << ", the NPC at " << npc->global_position().x << ","
                  << npc->global_position().y << ", the middle at " << middle->global_position().x;
    return false;
}

// Walks to the NPC and reads the screen he opens, then closes it.
std::string 拜访(试玩驱动& g, std::string_view 名称) {
    const std::set<std::string> before = 弹框(g);
    if (!走近(g, 名称)) return {};
    const std::string popup = 新弹框(g, before);
    if (popup.empty()) {
        ADD_FAILURE() << "\"" << 名称 << "\" opened nothing:\n" << g.画面();
        return {};
    }
    g.帧(2);
    const std::string text = 读(g, popup);
    关闭(g, popup);
    return text;
}

std::string 标签(int i) { return "底部导航/标签容器_" + std::to_string(i) + "/按钮_" + std::to_string(i); }

}  // namespace

std::map<std::string, std::string> 整局试玩Test::玩家所见(试玩驱动& g) {
    std::map<std::string, std::string> out;
    const std::string hub(主城);

    // The hub: the top bar, the hero's tags, the quests, the helpers' switches, the NPCs' screens.
    if (!g.点击(标签(2))) return out;
    g.帧(2);
    out["主城/顶部"] = 读除(g, hub + "/UI层/顶部信息区", {"tips"});
    out["主城/主角"] = 读除(g, std::string(角色层) + "/主角", {"气泡"});
    if (!显示中的(g, hub + "/UI层/按钮容器/按钮_每日任务")) g.点击(hub + "/UI层/按钮容器/按钮_折叠");
    {
        const std::set<std::string> before = 弹框(g);
        if (g.点击(hub + "/UI层/按钮容器/按钮_每日任务")) {
            const std::string popup = 新弹框(g, before);
            for (const char* tab : {"每日标签", "成长标签", "成就标签"}) {
                const std::string path = 子路径(g, popup, tab);
                if (path.empty()) {
                    ADD_FAILURE() << "no tab " << tab << " in the quests";
                    continue;
                }
                g.点击(path);
                g.帧(2);
                out[std::string("任务/") + tab] = 读(g, popup);
            }
            关闭(g, popup);
        }
    }
    out["主城/辅助"] = 点开读取(g, hub + "/UI层/按钮容器/按钮_辅助功能");
    for (const char* npc : {"传送门大师", "称号大师", "天赋大师", "人物天赋大师", "转生大师", "抽奖大师", "铁匠"})
        out[std::string("主城/") + npc] = 拜访(g, npc);

    // The skills: the loadout, each filled slot's gems, and every skill's level.
    if (g.点击(标签(0))) {
        constexpr std::string_view 面板 = "内容容器/功法面板";
        out["功法/装备"] = 读(g, std::string(面板) + "/功法装备卡片");
        for (int slot = 1; slot <= 4; ++slot) {
            const std::string path = std::string(面板) + "/功法装备卡片/装备容器/槽" + std::to_string(slot);
            const std::vector<std::string> name = g.可见文本(path + "/名称");
            if (name.empty() || name.front() == "未装备") continue;
            out["功法/槽" + std::to_string(slot)] = 点开读取(g, path);
        }
        for (const char* group : {"攻击组", "主动组", "心法组", "光环组"})
            out[std::string("功法/") + group] = 读(g, std::string(面板) + "/功法卡片/功法滚动/功法容器/" + group);
    }

    // The hero: the name, each worn piece with its detail, the pet, the stat sheet, the gear bag.
    if (g.点击(标签(1))) {
        constexpr std::string_view 内容 = "内容容器/修炼面板/边距/内容";
        out["人物/昵称"] = 读(g, std::string(内容) + "/昵称");
        for (const char* slot : 修炼面板::装备槽位) {
            const std::string path = 子路径(g, 内容, std::string(slot) + "槽");
            if (path.empty()) {
                ADD_FAILURE() << "no slot " << slot << " on the hero's tab";
                continue;
            }
            out[std::string("人物/") + slot] = 读(g, path);
            out[std::string("人物/") + slot + "/详情"] = 点开读取(g, path, 5);
        }
        for (const char* slot : {"药剂槽1", "药剂槽2", "遗物槽"}) {
            const std::string path = std::string(内容) + "/药剂遗物区/" + slot;
            out[std::string("人物/") + slot] = 读(g, path);
            out[std::string("人物/") + slot + "/详情"] = 点开读取(g, path, 5);
        }
        out["人物/灵宠"] = 读(g, std::string(内容) + "/灵宠卡片");
        out["属性"] = 点开读取(g, std::string(内容) + "/按钮区/属性按钮");
        out["背包/装备背包"] = 点开读取(g, std::string(内容) + "/按钮区/打开背包按钮");
    }

    // The bag's three tabs.
    if (g.点击(标签(3))) {
        for (const char* tab : {"换界石标签", "材料标签", "宝石标签"}) {
            if (!g.点击(std::string("内容容器/背包面板/边距/布局/标签栏/") + tab)) continue;
            g.帧(2);
            out[std::string("背包/") + tab] = 读(g, "内容容器/背包面板/边距/布局");
        }
    }

    // The market: the spirit stones and what is left to claim.
    if (g.点击(标签(4))) {
        g.帧(2);
        out["集市"] = 读(g, "内容容器/集市面板");
    }

    // The fight's experience bar, read in the dummy's ground, which neither pays nor costs anything.
    if (g.点击(标签(2)) && 走近(g, "木桩大师") && g.等待场景(战斗场景::场景路径)) {
        g.帧(120);
        // Life and mana are not read: the auto skills spend mana from the first frames on.
        out["战斗/经验栏"] = 读(g, "UI层/下区/经验栏");
        const std::string back = 子路径(g, "UI层", "返回主城按钮");
        if (back.empty() || !g.点击(back)) ADD_FAILURE() << "no way back from the dummy:\n" << g.画面();
        else if (g.等待场景(主场景::场景路径)) g.帧(120);
    }
    return out;
}

}  // namespace test
