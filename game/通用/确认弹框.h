#pragma once
// The confirmation asked before a destructive action: a title, a body that may span several
// lines, and the buttons 确定 and 取消. Each button runs its callback once and frees the
// dialog at the end of that frame; there is no other way out (no Escape, no close button).
#include <string_view>

#include "engine/core/Callable.h"
#include "engine/ui/ConfirmationDialog.h"

class 确认弹框 : public engine::ConfirmationDialog {
public:
    static constexpr std::string_view 场景路径 = "场景/通用/确认弹框";
    static constexpr std::string_view 节点名 = "确认弹框";

    确认弹框();
    std::string_view class_name() const override { return "确认弹框"; }

    // A new dialog with that title and text. The caller adds it on top of everything (the
    // root of the scene tree). The cancel callback may be null.
    static 确认弹框* 创建(std::string_view 标题, std::string_view 内容, const engine::Callable& 确认回调,
                        const engine::Callable& 取消回调 = {});
    static void 注册场景();

    engine::Label* 标题;
    engine::Label* 内容;
    engine::Button* 确定按钮;
    engine::Button* 取消按钮;

private:
    engine::Callable _确认回调;
    engine::Callable _取消回调;
};
