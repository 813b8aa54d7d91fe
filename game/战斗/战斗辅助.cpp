#include "game/战斗/战斗辅助.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/VBoxContainer.h"
#include "game/战斗/战斗场景.h"
#include "game/自动加载/全局数据.h"

void 战斗辅助::缓存战斗日志引用() {
    if (战斗场景 == nullptr) return;
    战斗场景->_日志内容 = 战斗场景->get_node_as<engine::RichTextLabel>("UI层/上区/日志区域/日志内容");
}

void 战斗辅助::_on_功能面板展开() {
    if (战斗场景 == nullptr) return;
    战斗场景->_功能面板展开 = !战斗场景->_功能面板展开;
    if (战斗场景->_功能面板 != nullptr) 战斗场景->_功能面板->set_visible(战斗场景->_功能面板展开);
}

void 战斗辅助::_on_倍速按下() {
    if (战斗场景 == nullptr) return;
    const GlobalData* gd = GlobalData::instance();
    const int64_t top = gd ? gd->获取最大倍速档位() : 3;
    _设置倍速(战斗场景->_倍速档位 >= top ? 1 : 战斗场景->_倍速档位 + 1);
    _更新倍速按钮样式();
}

// The level is kept and shown; how it scales the fight's time comes with the speed code.
void 战斗辅助::_设置倍速(int64_t 档位) {
    if (战斗场景 == nullptr) return;
    战斗场景->_倍速档位 = std::max<int64_t>(1, 档位);
    战斗场景->_是倍速模式 = 战斗场景->_倍速档位 >= 2;
}

void 战斗辅助::_更新倍速按钮样式() {
    if (战斗场景 == nullptr || 战斗场景->_倍速按钮 == nullptr) return;
    战斗场景->_倍速按钮->set_text(engine::format("%d倍速", 战斗场景->_倍速档位));
}

void 战斗辅助::更新地图信息() {
    if (战斗场景 == nullptr) return;
    auto* label = 战斗场景->get_node_as<engine::Label>("UI层/地图信息");
    const GlobalData* gd = GlobalData::instance();
    if (label == nullptr || gd == nullptr) return;
    label->set_text(engine::format("%s  第%d关", gd->当前战斗关卡.get_string("名称", "???"), gd->当前关卡序号));
}
