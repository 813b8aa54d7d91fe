#pragma once
// The market, tab 4 of the main screen: the spirit-stone balance, the three reward cards, a
// row of category tabs and a scrolling list of goods cards built one per frame. Goods are
// exchanged for spirit stones (one unit, or many through the quantity dialog), sold back, or
// drawn as mystery relics. All short feedback goes through the market's own prompt.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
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

    // ---- reward cards (集市面板_奖励.cpp) ----
    // Card 1 pays stones after a video; card 2 gives stones at once and again after a video;
    // card 3 pays gem essence after a video. Claims hold for the rest of the process.
    static constexpr std::string_view 换界石列表路径 = "数据/换界石列表.json";
    static constexpr int 奖励卡片数 = 3;
    static constexpr int64_t 灵石奖励数 = 100000;
    static constexpr std::string_view 宝石精华ID = "gem_essence";
    static constexpr int64_t 宝石精华奖励数 = 100;
    static constexpr int 换界石抽取数 = 10;
    static constexpr double 广告超时秒 = 15.0;
    static constexpr std::string_view 广告加载中 = "广告加载中...";
    static constexpr std::string_view 已领取文字 = "已领取";
    // The reward button of card 0 to 2.
    static std::string 奖励按钮路径(int 索引);

    // A press on card 0 to 2.
    void 点击奖励卡片(int 索引);
    bool 奖励已领取(int 索引) const;
    // Card 2: 0 the free claim is open, 1 the video claim, 2 both made.
    int64_t 双倍阶段() const { return stage_; }
    // The card's last video request ran out of time.
    bool 奖励已超时(int 索引) const;
    engine::Button* 奖励按钮(int 索引) const;
    // The stones card 2 draws from: {"编号", "名称"} records in file order.
    const engine::Array& 奖励换界石() const { return stones_; }
    // Replaces the list read from the packaged file (a test's own stones).
    void 设置奖励换界石(engine::Array 列表) { stones_ = std::move(列表); }

private:
    void _绑定余额();
    void _加载目录();
    void _构建分类();
    void _重建商品列表();
    void _构建卡片(const engine::Dictionary& 商品);
    void _构建奖励卡片(engine::Control* 容器);
    void _抽取神秘遗物(const engine::Dictionary& 商品, int64_t 数量, int64_t 单价);
    static void _保存();

    // Reward cards.
    struct 抽取结果 {
        std::vector<std::string> 获得;
        int64_t 丢弃 = 0;
        int64_t 无法放入 = 0;  // set when the draws did not all fit and nothing was added
    };
    void _初始化奖励卡片();
    void _加载换界石列表();
    void _显示奖励卡片();
    void _请求广告(int 索引);
    void _广告回调(int 索引, uint64_t 序号);
    void _广告超时(int 索引, uint64_t 序号);
    void _发放灵石();
    void _领取换界石();
    void _完成双倍领取();
    void _发放宝石精华();
    抽取结果 _抽取换界石(bool 双倍);
    void _设置已领取(int 索引);
    void _恢复奖励按钮(int 索引);
    void _保存奖励状态();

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

    engine::Array stones_;
    std::array<engine::Weak<engine::Button>, 奖励卡片数> reward_buttons_{};
    std::array<bool, 奖励卡片数> claimed_{};
    std::array<bool, 奖励卡片数> timed_out_{};
    std::array<bool, 奖励卡片数> waiting_{};
    // The latest video request of each card; an answer or time-out of an older one is stale.
    std::array<uint64_t, 奖励卡片数> request_{};
    int64_t stage_ = 0;
    engine::StyleBoxRef reward_style_;
    engine::StyleBoxRef reward_wait_style_;
    engine::StyleBoxRef claimed_style_;
};
