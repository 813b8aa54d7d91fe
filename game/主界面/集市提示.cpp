/*
 * Shows one short message at a time and hides itself again. 显示 sets the text first, then has _居中
 * measure and place the panel around it, and last starts a tween that drives the opacity. The
 * tween is kept in tween_, so a new message can stop the cycle of the previous one.
 */
#include "game/主界面/集市提示.h"

#include <algorithm>

#include "engine/render/Canvas.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/StyleBoxFlat.h"

using namespace engine;

namespace {
constexpr double 边距 = 24.0;    // kept free on either side of the screen
constexpr double 内边距 = 14.0;  // the panel's content margin
}  // namespace

集市提示::集市提示() : PanelContainer("浮动提示") {
    set_mouse_filter(MouseFilter::IGNORE);
    set_custom_minimum_size({300, 50});
    set_z_index(100);
    auto style = StyleBoxFlat::make_rounded(Color(0.08, 0.08, 0.1, 0.92), 10, 1, UiColors::GOLD_MUTED.with_alpha(0.6f));
    style->set_content_margin_all(内边距);
    set_style(style);
    label_ = add_child(new Label("提示文字"));
    label_->set_mouse_filter(MouseFilter::IGNORE);
    label_->set_font_size(18);
    label_->set_horizontal_alignment(HAlign::CENTER);
    label_->set_vertical_alignment(VAlign::CENTER);
    hide();
}

void 集市提示::显示(std::string_view 文本, Color 颜色) {
    label_->set_text(文本);
    label_->set_font_color(颜色);
    _居中();
    // Transparent before show(), so the new text never appears at full opacity ahead of its fade.
    set_modulate(Color(1, 1, 1, 0));
    show();
    // Without the kill, the earlier tween would go on setting the opacity, and its last step would
    // hide the new text.
    if (Tween* old = tween_.get()) old->kill();
    tween_ = create_tween();
    auto fade = [this](double from, double to, double secs) {
        tween_->tween_method<double>(
            this, [this](const double& a) { set_modulate(Color(1, 1, 1, a)); }, from, to, secs);
    };
    fade(0.0, 1.0, 淡入秒);
    tween_->tween_interval(停留秒);
    fade(1.0, 0.0, 淡出秒);
    tween_->tween_callback(Callable(this, "_隐藏", [this] { hide(); }));
}

void 集市提示::_居中() {
    const Vec2 screen = Canvas::screen_size();
    const double widest = std::max(300.0, screen.x - 2 * 边距);
    // An earlier long text leaves wrapping and a fixed width behind, so both are cleared before
    // measuring. On a screen 720 wide, widest is 672 and a wrapped label gets 672 - 28 = 644.
    label_->set_autowrap(false);
    label_->set_custom_minimum_size({0, 0});
    Vec2 want = minimum_size();
    if (want.x > widest) {
        // A long text (ten stone names) wraps within the screen instead of running off it.
        const double inner = widest - 2 * 内边距;
        label_->set_autowrap(true);
        label_->set_custom_minimum_size({inner, 0});
        label_->set_size({inner, label_->size().y});
        want = minimum_size();
    }
    const Vec2 s{std::max(300.0, want.x), std::max(50.0, want.y)};
    set_size(s);
    set_global_position({(screen.x - s.x) / 2, (screen.y - s.y) / 2 - 50});
}
