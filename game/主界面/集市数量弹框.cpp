/*
 * Asks for a quantity of one article and hands a valid one to the caller's handler. The
 * constructor builds the controls, and _ready adds the soft keyboard, focuses the field and
 * centres the panel. Each text change runs 刷新总价, while the confirm button, the field's submit and
 * the keyboard's confirm key all end in 确认. Both read the field through 有效数量, so the total shown
 * and the quantity passed on follow the same rules. closed_ lets the dialog finish only once.
 */
#include "game/主界面/集市数量弹框.h"

#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Strings.h"
#include "engine/render/Canvas.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/VBoxContainer.h"
#include "game/通用/弹框外观.h"
#include "game/通用/数字格式.h"

using namespace engine;

集市数量弹框::集市数量弹框(const Dictionary& 商品, int64_t 单价, std::function<void(int64_t)> 确认处理,
                           std::function<void()> 无效处理)
    : Control("数量弹框"), goods_(商品), unit_(单价), on_confirm_(std::move(确认处理)), on_invalid_(std::move(无效处理)) {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);

    // Added before the panel, so it lies behind it and takes the presses that land outside.
    auto* dim = add_child(new DimOverlay("遮罩"));
    dim->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    dim->set_color(Color(0, 0, 0, 0.6));
    dim->pressed.connect(Callable(this, "关闭", [this] { 关闭(); }));

    panel_ = add_child(new PanelContainer("面板"));
    panel_->set_style(get_theme_stylebox("panel", "AcceptDialog"));
    弹框外观::标记主体(panel_);
    panel_->set_custom_minimum_size(面板尺寸);
    auto* body = panel_->add_child(new VBoxContainer("内容"));
    body->set_separation(12);

    auto* title = 弹框外观::标签(body, "标题", format("兑换 %s", 商品.get_string("name")), 28, UiColors::GOLD);
    title->set_horizontal_alignment(HAlign::CENTER);
    auto* price = 弹框外观::标签(body, "单价标签", format("单价：%s 灵石", 数字格式::千分位(单价)), 20, UiColors::TEXT);
    price->set_horizontal_alignment(HAlign::CENTER);

    input_ = body->add_child(new LineEdit("输入框"));
    input_->set_placeholder("请输入数量");
    input_->set_font_size(24);
    input_->set_custom_minimum_size({0, 56});
    input_->text_changed.connect(Callable(this, "刷新总价", [this] { 刷新总价(); }));
    input_->text_submitted.connect(Callable(this, "确认", [this] { 确认(); }));

    keys_area_ = body->add_child(new Control("软键盘区域"));
    keys_area_->set_mouse_filter(MouseFilter::IGNORE);
    keys_area_->set_v_size_flags(SIZE_EXPAND_FILL);

    total_ = 弹框外观::标签(body, "总价标签", "总价：0 灵石", 22, 无效总价颜色);
    total_->set_horizontal_alignment(HAlign::CENTER);

    auto* row = 弹框外观::按钮区域(body);
    Button* cancel = 弹框外观::操作按钮(row, "取消按钮", "取消", UiColors::TEXT);
    Button* ok = 弹框外观::操作按钮(row, "确认按钮", "确认兑换", UiColors::GOLD);
    cancel->pressed.connect(Callable(this, "关闭", [this] { 关闭(); }));
    ok->pressed.connect(Callable(this, "确认", [this] { 确认(); }));
}

void 集市数量弹框::_ready() {
    if (cloud::SoftKeyboard* keys = cloud::SoftKeyboard::载入(*this, "集市面板")) {
        keys_area_->add_child(keys);
        keys->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
        // The keys sit in a plain Control, so their minimum height is copied to it here. That
        // makes the column reserve the room instead of letting the keys overlap the total and the
        // buttons.
        const double needed = keys->minimum_size().y;
        if (needed > 0) keys_area_->set_custom_minimum_size({0, needed});
        // The market shows its keyboard whatever the assist setting holds.
        keys->已启用 = true;
        keys->确认按下.connect(Callable(this, "确认", [this] { 确认(); }));
        // Its close key folds the keys away; a press on the field brings them back.
        keys->关闭按下.connect(Callable(this, "_收起软键盘", [this] {
            if (cloud::SoftKeyboard* k = keys_.get()) k->关闭();
        }));
        keys->自动绑定输入框(input_, "number");
        keys_ = keys;
        keys->打开(input_, "number");
    }
    input_->grab_focus();
    // Deferred, because the panel may not have its final size yet; _居中面板 falls back to the minimum
    // size if it still has none.
    call_deferred([this] { _居中面板(); });
}

void 集市数量弹框::_居中面板() {
    Vec2 s = panel_->size();
    if (s.x <= 0 || s.y <= 0) s = panel_->minimum_size();
    const Vec2 screen = Canvas::screen_size();
    panel_->set_position({(screen.x - s.x) / 2, (screen.y - s.y) / 2});
}

std::optional<int64_t> 集市数量弹框::有效数量(std::string_view 文本, int64_t 单价) {
    const std::string t = str::trim(文本);
    if (t.empty()) return std::nullopt;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t n = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        const int64_t d = c - '0';
        // The test runs before the multiplication, so n never overflows; once it reaches kMax it
        // stays there. "120" is read as 1, 12, 120, and "007" gives 7, while "1.5", "+5" and "1 2"
        // are refused at the first character that is no digit.
        n = n > (kMax - d) / 10 ? kMax : n * 10 + d;
    }
    if (n <= 0) return std::nullopt;
    int64_t total = 0;
    // kMax stands for "too large", so it is refused even with a unit price of 0 or 1, where the
    // product itself would fit.
    if (n == kMax || __builtin_mul_overflow(单价, n, &total)) return std::nullopt;
    return n;
}

void 集市数量弹框::刷新总价() {
    const std::optional<int64_t> n = 有效数量(input_->text(), unit_);
    if (n) {
        // The product cannot overflow here, since 有效数量 has already tried the same multiplication
        // with unit_.
        total_->set_text(format("总价：%s 灵石", 数字格式::千分位(unit_ * *n)));
        total_->set_font_color(有效总价颜色);
    } else {
        total_->set_text("总价：0 灵石");
        total_->set_font_color(无效总价颜色);
    }
}

void 集市数量弹框::确认() {
    // Several controls lead here, and a press may still arrive between 关闭 and the actual removal
    // of the dialog.
    if (closed_) return;
    if (input_ == nullptr || goods_.empty()) {
        关闭();
        return;
    }
    const std::optional<int64_t> n = 有效数量(input_->text(), unit_);
    if (!n) {
        if (on_invalid_) on_invalid_();
        return;
    }
    // Closed first: the exchange may open prompts, and a second confirm must not buy again.
    auto confirm = on_confirm_;
    关闭();
    if (confirm) confirm(*n);
}

void 集市数量弹框::关闭() {
    if (closed_) return;
    closed_ = true;
    queue_free();
}
