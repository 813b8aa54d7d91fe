/*
 * Dresses the engine's confirmation dialog in fixed names, sizes and texts, and passes its two
 * signals on to callbacks stored in the object. 创建 fills in the texts and callbacks but does not
 * add the dialog to the tree.
 */
#include "game/通用/确认弹框.h"

#include "engine/scene/SceneRegistry.h"
#include "engine/ui/DefaultTheme.h"

using engine::Callable;

确认弹框::确认弹框() : ConfirmationDialog(节点名) {
    set_close_on_escape(false);
    set_dialog_size({560, 0});

    // The labels and buttons belong to the base dialog; these fields only point to them.
    标题 = title_label();
    标题->set_name("标题");
    内容 = text_label();
    内容->set_name("内容");
    内容->set_horizontal_alignment(engine::HAlign::CENTER);
    内容->set_vertical_alignment(engine::VAlign::CENTER);
    内容->set_font_size(24);
    内容->set_custom_minimum_size({0, 72});
    确定按钮 = ok_button();
    确定按钮->set_name("确定按钮");
    确定按钮->set_text("确定");
    确定按钮->set_font_color(engine::UiColors::GOLD);
    取消按钮 = cancel_button();
    取消按钮->set_name("取消按钮");
    取消按钮->set_text("取消");
    for (engine::Button* b : {确定按钮, 取消按钮}) b->set_custom_minimum_size({200, 68});

    // The kit's dialog closes (queues its free) before it emits, so each runs once.
    confirmed.connect(Callable(this, "_on_确定", [this] { _确认回调.call(); }));
    // The cancel callback is optional, hence the null test.
    canceled.connect(Callable(this, "_on_取消", [this] {
        if (!_取消回调.is_null()) _取消回调.call();
    }));
}

确认弹框* 确认弹框::创建(std::string_view 标题文字, std::string_view 内容文字, const Callable& 确认回调,
                      const Callable& 取消回调) {
    auto* d = new 确认弹框();
    d->set_title(标题文字);
    d->set_text(内容文字);
    // Setting these after construction works because the connected functions read the members when
    // a button is pressed.
    d->_确认回调 = 确认回调;
    d->_取消回调 = 取消回调;
    return d;
}

void 确认弹框::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 确认弹框(); });
}
