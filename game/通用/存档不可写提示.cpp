/*
 * Composes the warning about an unwritable save folder and shows it at most once, with SaveManager
 * holding both the finding and the shown mark.
 */
#include "game/通用/存档不可写提示.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/UserDir.h"
#include "engine/ui/AcceptDialog.h"
#include "engine/ui/Label.h"
#include "game/自动加载/存档管理器.h"

std::string 存档不可写提示::正文(std::string_view 文件夹, std::string_view 原因) {
    std::string text = engine::format("存档文件夹无法写入，本次游戏的进度不会被保存，退出后将会丢失。\n\n文件夹：%s",
                                      std::string(文件夹));
    // The reason line is left out when none is known.
    if (!原因.empty()) text += engine::format("\n原因：%s", std::string(原因));
    text += "\n\n请检查该文件夹是否存在且可写，或用 --user-dir 指定其他文件夹后重新启动。";
    return text;
}

engine::AcceptDialog* 存档不可写提示::尝试显示(engine::Node* 宿主) {
    SaveManager* save = SaveManager::instance();
    // A call without a host leaves the mark unset, so a later screen can still show the warning.
    if (宿主 == nullptr || save == nullptr || save->用户目录可写() || save->不可写提示已显示) return nullptr;
    save->不可写提示已显示 = true;
    auto* dialog = 宿主->add_child(new engine::AcceptDialog(节点名));
    dialog->set_title("进度无法保存");
    dialog->set_text(正文(engine::UserDir::root(), save->用户目录错误()));
    dialog->set_ok_button_text("我知道了");
    // A folder path can be longer than the dialog is wide.
    if (engine::Label* text = dialog->text_label()) text->set_autowrap(true);
    dialog->popup_centered({600, 0});
    engine::Log::print("[存档] 已提示玩家：存档文件夹无法写入");
    return dialog;
}
