/*
 * Carries the fight scene's state to its controls: the function panel, the speed button, the
 * monster counter and the map line. A press on the speed button picks the next level, records it
 * in the root and GlobalData, applies it to the scene tree's time scale, restyles the button and
 * saves. The level lives in the root, so the styling step must come after it is written. Controls
 * and singletons are looked up or tested before use, and a missing one skips its step.
 */
#include "game/战斗/战斗辅助.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/战斗/UI/小地图.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/战斗/战斗场景.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

void 战斗辅助::缓存战斗日志引用() {
    if (战斗场景 == nullptr) return;
    战斗场景->_日志内容 = 战斗场景->get_node_as<engine::RichTextLabel>("UI层/上区/日志区域/日志内容");
}

void 战斗辅助::_on_功能面板展开() {
    if (战斗场景 == nullptr) return;
    战斗场景->_功能面板展开 = !战斗场景->_功能面板展开;
    const bool open = 战斗场景->_功能面板展开;
    if (战斗场景->_功能面板 != nullptr) 战斗场景->_功能面板->set_visible(open);
    if (auto* expand = 战斗场景->get_node_as<engine::Button>("UI层/中区/功能区/展开按钮"))
        expand->set_text(open ? "▼ 功能" : "▶ 功能");
}

void 战斗辅助::_on_倍速按下() {
    if (战斗场景 == nullptr) return;
    GlobalData* gd = GlobalData::instance();
    // With a top of 3 the levels run 1, 2, 3, 1, and a level above the top also returns to 1. The
    // floor of 1 keeps the cycle valid if the reported top is 0.
    const int64_t top = gd != nullptr ? std::max<int64_t>(1, gd->获取最大倍速档位()) : 3;
    const int64_t next = 战斗场景->_倍速档位 >= top ? 1 : 战斗场景->_倍速档位 + 1;
    战斗场景->_倍速档位 = next;
    if (gd != nullptr) gd->倍速档位 = next;
    _设置倍速(double(next));
    _更新倍速按钮样式();
    // Stored at once: a quit before the next settings save would bring the old level back.
    if (SaveManager* save = SaveManager::instance()) save->保存分片(SaveManager::当前槽位, SaveManager::分片_设置);
}

void 战斗辅助::_设置倍速(double 倍率) {
    if (战斗场景 == nullptr) return;
    if (engine::SceneTree* t = 战斗场景->tree()) t->set_time_scale(倍率);
    // The threshold is 2.0, so a factor of 1.5 would run time faster without entering speed mode.
    战斗场景->_是倍速模式 = 倍率 >= 2.0;
    _设置倍速优化(倍率 >= 2.0);
}

void 战斗辅助::_设置倍速优化(bool 开启) {
    if (战斗场景 == nullptr) return;
    if (小地图* map = 战斗场景->小地图控件()) map->倍速模式 = 开启;
    if (主角* hero = 战斗场景->当前主角())
        if (auto* effect = hero->get_node_as<engine::Sprite>("特效")) effect->set_visible(!开启);
}

// A pill: amber while the game runs faster, grey at the normal speed.
void 战斗辅助::_更新倍速按钮样式() {
    if (战斗场景 == nullptr || 战斗场景->_倍速按钮 == nullptr) return;
    engine::Button* b = 战斗场景->_倍速按钮;
    const engine::Color c = 战斗场景->_倍速档位 >= 2 ? 倍速开颜色 : 倍速关颜色;
    b->set_text(engine::format("倍速x%d", 战斗场景->_倍速档位));
    b->set_font_color(c);
    b->add_theme_color_override("font_hover_color", c);
    b->add_theme_color_override("font_pressed_color", c);
    // Half the height rounds the ends fully; the floor of 1 covers a button that has no height
    // yet.
    const double radius = std::max(1.0, b->size().y / 2);
    b->set_all_styles(engine::StyleBoxFlat::make_rounded(engine::Color(0.08, 0.07, 0.05, 0.82), radius, 2,
                                                         c.with_alpha(0.85)));
}

int64_t 战斗辅助::_查询存活敌人数量() const {
    return 战斗场景 != nullptr ? 战斗场景->_查询存活敌人数量() : 0;
}

// Without a root the output is emptied, so a reused vector does not hand back the previous query's
// monsters.
void 战斗辅助::_查询存活敌人(engine::Vec2 位置, int64_t 半径格, std::vector<单位核心*>& 输出) const {
    if (战斗场景 != nullptr)
        战斗场景->_查询存活敌人(位置, 半径格, 输出);
    else
        输出.clear();
}

void 战斗辅助::更新怪物数量() {
    if (战斗场景 == nullptr || 战斗场景->_怪物数量标签 == nullptr) return;
    const int64_t living = _查询存活敌人数量();
    // Zero means not known yet, so the count is read from the manager once, or again on the next
    // call while it is still 0.
    if (战斗场景->_怪物总数 == 0)
        if (const 战斗管理器* m = 战斗场景->管理器())
            战斗场景->_怪物总数 = m->_在裂隙地图中 ? m->_裂隙怪物数量 : m->怪物数量;
    // A special monster or a boss joins beyond the stage's count: the total takes it in, so
    // the counter never reads more living than its own total.
    战斗场景->_怪物总数 = std::max(战斗场景->_怪物总数, living);
    // With a total of 20 and 21 living it shows 21/21; when 15 are left it shows 15/21, because
    // the raised total is kept.
    战斗场景->_怪物数量标签->set_text(engine::format("%d/%d", living, 战斗场景->_怪物总数));
}

void 战斗辅助::更新地图信息() {
    if (战斗场景 == nullptr) return;
    auto* label = 战斗场景->get_node_as<engine::Label>("UI层/地图信息");
    const GlobalData* gd = GlobalData::instance();
    if (label == nullptr || gd == nullptr) return;
    // A stage list that is missing or empty counts as one stage.
    const int64_t stages = std::max<int64_t>(1, int64_t(gd->当前战斗关卡.get_array("阶段").size()));
    label->set_text(engine::format("%s - %d/%d", gd->当前战斗关卡.get_string("名称", "???"), gd->当前关卡序号, stages));
}
