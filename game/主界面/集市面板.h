#pragma once
// The market, tab 4 of the main screen: the spirit-stone balance, the three reward cards, a
// row of category tabs and a scrolling list of goods cards built one per frame. Goods are
// exchanged for spirit stones (one unit, or many through the quantity dialog), sold back, or
// drawn as mystery relics. All short feedback goes through the market's own prompt.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleBox.h"
#include "game/主界面/标签面板接口.h"

class 集市提示;
class 集市数量弹框;

class 集市面板 : public engine::Control, public 灵石刷新接口 {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/集市面板";
    static constexpr std::string_view 目录路径 = "数据/集市兑换列表.json";
    static constexpr std::string_view 灵石ID = "stone_001";
    static constexpr std::string_view 遗物购买类型 = "遗物购买";

    集市面板();
    std::string_view class_name() const override { return "集市面板"; }
    void _ready() override;
    void _process(double delta) override;

    static void 注册场景();

    // int(price × discount), the product in double precision cut toward zero.
    static int64_t 单价(const engine::Dictionary& 商品);
    // Border colour, and the colour of the name and the quality word.
    static engine::Color 品质边框颜色(std::string_view 品质);
    static engine::Color 品质文字颜色(std::string_view 品质);
    // The card's price line.
    static std::string 价格文字(const engine::Dictionary& 商品);

    void 刷新灵石() override { _绑定余额(); }
    // Records the category, highlights its tab and rebuilds the goods list.
    void 切换分类(std::string_view id);
    void 出售(const engine::Dictionary& 商品, int64_t 数量);
    void 兑换(const engine::Dictionary& 商品, int64_t 数量);
    void 打开数量弹框(const engine::Dictionary& 商品);
    void 显示提示(std::string_view 文本, engine::Color 颜色);

    const engine::Array& 可见分类() const { return categories_; }
    const std::string& 当前分类() const { return current_; }
    集市提示* 提示() const { return prompt_; }
    集市数量弹框* 数量弹框() const;
    // Goods still waiting to become cards.
    size_t 待建数量() const { return next_ < pending_.size() ? pending_.size() - next_ : 0; }

private:
    void _绑定余额();
    void _加载目录();
    void _构建分类();
    void _重建商品列表();
    void _构建卡片(const engine::Dictionary& 商品);
    void _构建奖励卡片(engine::Control* 容器);
    void _抽取神秘遗物(const engine::Dictionary& 商品, int64_t 数量, int64_t 单价);
    static void _保存();

    engine::Array categories_;
    std::string current_;
    engine::Array pending_;
    size_t next_ = 0;
    engine::StyleBoxRef tab_on_;
    engine::StyleBoxRef tab_off_;
    engine::Label* balance_ = nullptr;
    engine::Control* tabs_ = nullptr;
    engine::Control* list_ = nullptr;
    集市提示* prompt_ = nullptr;
    engine::Weak<集市数量弹框> dialog_;
};
