#pragma once
// The market's quantity dialog for a bulk exchange: a black dim at 60 % that takes every press
// (a press closes), and a 480 × 560 panel with the title, the unit price, the quantity field,
// the soft keyboard in mode "number", the live total and the cancel and confirm buttons.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/LineEdit.h"
#include "engine/ui/PanelContainer.h"
#include "platform/SoftKeyboard.h"

class 集市数量弹框 : public engine::Control {
public:
    static constexpr engine::Vec2 面板尺寸{480, 560};
    static constexpr engine::Color 有效总价颜色{0.3, 1, 0.5, 1};
    static constexpr engine::Color 无效总价颜色{0.6, 0.6, 0.6, 1};

    // 确认: a valid quantity was confirmed (the dialog has closed). 无效: the text was no valid
    // quantity (the dialog stays open).
    集市数量弹框(const engine::Dictionary& 商品, int64_t 单价, std::function<void(int64_t)> 确认处理,
                 std::function<void()> 无效处理);
    std::string_view class_name() const override { return "集市数量弹框"; }
    void _ready() override;

    // A quantity as the player typed it: trimmed ASCII digits only, read with saturation, above
    // 0, and with a total (单价 × quantity) inside the 64-bit range. Anything else: none.
    static std::optional<int64_t> 有效数量(std::string_view 文本, int64_t 单价);

    // Sets the total line from the field's text (run on every change of it).
    void 刷新总价();
    void 确认();
    void 关闭();

    const engine::Dictionary& 商品() const { return goods_; }
    engine::LineEdit* 输入框() const { return input_; }
    engine::Label* 总价标签() const { return total_; }
    engine::PanelContainer* 面板() const { return panel_; }
    cloud::SoftKeyboard* 软键盘() const { return keys_.get(); }

private:
    void _居中面板();

    engine::Dictionary goods_;
    int64_t unit_ = 0;
    std::function<void(int64_t)> on_confirm_;
    std::function<void()> on_invalid_;
    engine::PanelContainer* panel_ = nullptr;
    engine::LineEdit* input_ = nullptr;
    engine::Label* total_ = nullptr;
    engine::Control* keys_area_ = nullptr;
    engine::Weak<cloud::SoftKeyboard> keys_;
    bool closed_ = false;
};
