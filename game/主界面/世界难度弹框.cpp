/*
 * Builds the popup's frame once, then rebuilds its rows from 难度Buff表 on every refresh. A row's
 * press hands its tier index to 选择档位, which looks the entry up again and either opens a message or
 * moves GlobalData to the new tier. A switch goes store, save, signal, redraw, so listeners and
 * new rows both read the tier just stored.
 */
#include "game/主界面/世界难度弹框.h"

#include <string>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/AcceptDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Popups.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/世界难度条目.h"
#include "game/主界面/战斗面板.h"
#include "game/主界面/说明页外观.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/弹框外观.h"

using namespace engine;

世界难度弹框::世界难度弹框() : Control("世界难度弹框") {}

void 世界难度弹框::_ready() {
    VBoxContainer* list = 说明页外观::构建(this, "世界难度");
    list->set_name("难度列表");
    list->set_separation(12);
    list_ = list;
    Node* body = get_node("居中容器/主面板/主内容");
    auto* line = new Label("当前难度标签");
    line->set_font_size(26);
    line->set_horizontal_alignment(HAlign::CENTER);
    // Under the title bar and its separator, above the list.
    body->add_child(line);
    body->move_child(line, 2);
    current_ = line;
    if (EventBus* bus = EventBus::instance(); bus != nullptr && !bus->has_signal(更新信号)) bus->add_user_signal(更新信号);
    刷新列表();
}

void 世界难度弹框::刷新列表() {
    VBoxContainer* list = list_.get();
    GlobalData* gd = GlobalData::instance();
    if (list == nullptr || gd == nullptr) return;
    if (Label* line = current_.get()) {
        line->set_text(format("当前难度：%s", gd->获取难度名称()));
        line->set_font_color(战斗面板::难度颜色(gd->难度档位));
    }
    // A switch gets here from a row's own press, so the rows cleared may include the one still
    // emitting.
    弹框外观::清空子节点(list);
    const int64_t level = gd->玩家.等级();
    const int64_t count = int64_t(gd->难度Buff表.size());
    // Keys are the decimal tier numbers: five entries are read as "0" to "4". A key with no
    // dictionary passes an empty one on to its row.
    for (int64_t t = 0; t < count; ++t) {
        const Variant* entry = gd->难度Buff表.find(std::to_string(t));
        auto* row = list->add_child(new 世界难度条目());
        row->set_name(format("难度_%d", t));
        row->设置档位(t, entry != nullptr && entry->is_dict() ? entry->dict_ref() : Dictionary(), level, gd->难度档位);
        row->pressed.connect(Callable(this, "选择档位", [this, t] { 选择档位(t); }));
    }
}

AcceptDialog* 世界难度弹框::选择档位(int64_t 档位) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return nullptr;
    const Variant* entry = gd->难度Buff表.find(std::to_string(档位));
    const Dictionary data = entry != nullptr && entry->is_dict() ? entry->dict_ref() : Dictionary();
    const int64_t unlock = data.get_int("开启等级", 1);
    // Reads the level afresh, as the row's lock dates from the last refresh. It comes before the
    // same-tier check, so a current tier above the player's level still gets the message.
    if (gd->玩家.等级() < unlock) {
        auto* dialog = add_child(new AcceptDialog("锁定提示"));
        dialog->set_title("提示");
        dialog->set_text(format("Lv.%d 解锁%s难度", unlock, data.get_string("名称", "未知")));
        dialog->set_ok_button_text("知道了");
        dialog->popup_centered({520, 0});
        return dialog;
    }
    // Picking the current tier again neither saves nor signals.
    if (档位 == gd->难度档位) return nullptr;
    gd->难度档位 = 档位;
    if (SaveManager* sm = SaveManager::instance()) sm->保存分片(SaveManager::当前槽位, SaveManager::分片_设置);
    if (EventBus* bus = EventBus::instance()) bus->emit_signal(更新信号);
    刷新列表();
    Log::print(format("[世界难度] 已切换难度: %s", gd->获取难度名称()));
    return nullptr;
}

void 世界难度弹框::关闭() { Popups::free_at_end_of_frame(this); }
