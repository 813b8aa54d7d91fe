#pragma once
// AdManager: the one place the game asks for advertisements. No ad network stands behind it:
// every request is logged as awaiting integration, and a rewarded video pays out by itself
// after 0.5 s of game time.
#include <cstdint>
#include <string_view>

#include "engine/core/Callable.h"
#include "engine/core/Signal.h"
#include "engine/core/Variant.h"
#include "engine/scene/Node.h"

class AdManager : public engine::Node {
public:
    // The name under the tree root ("/root/AdManager").
    static constexpr std::string_view 节点名 = "AdManager";
    // Game seconds between a rewarded-video request and its payout.
    static constexpr double 激励视频时长 = 0.5;
    // The rewarded-video placement every caller passes (the market's reward cards, the
    // developer panel's ad test); an ad network to come keys its slot by it.
    static constexpr std::string_view 激励视频广告位ID = "reward_video_main";

    AdManager();
    ~AdManager() override;
    std::string_view class_name() const override { return "AdManager"; }

    // The live singleton, or nullptr.
    static AdManager* instance();

    // Start-up step 7.
    void _ready() override;

    // (已验证: bool) a rewarded video was watched to the end; emitted just before the payout.
    engine::Signal 激励视频播放完毕{this, "激励视频播放完毕"};
    // Declared for an ad network to come; nothing emits them.
    engine::Signal 激励视频关闭{this, "激励视频关闭"};
    engine::Signal 开屏广告关闭{this, "开屏广告关闭"};

    void show_splash(std::string_view 广告位ID);
    // Pays out through the callback 0.5 s of game time later; a callback whose owner is gone
    // by then is skipped. An invalid callback only logs the request.
    void show_reward_video(std::string_view 广告位ID, const engine::Callable& 奖励回调);
    void show_interstitial(std::string_view 广告位ID);
    void show_banner(std::string_view 广告位ID, bool 竖向 = true, int64_t x = 0, int64_t y = 0, int64_t w = 0,
                     int64_t h = 0);
    void hide_banner() {}
    // Dispatches by kind: "开屏", "激励视频", "插屏" or "Banner".
    void show_ad(std::string_view 类型, std::string_view 广告位ID, const engine::Callable& 回调 = {});

    // The callback of the last rewarded video, until a payout clears it.
    const engine::Callable& 待发放回调() const { return _待发放回调; }
    // {"vertical", "x", "y", "w", "h"} of the last banner request, for an ad network to come.
    const engine::Dictionary& 待显示Banner() const { return _待显示Banner; }

private:
    void _发放激励(const engine::Callable& 回调);

    engine::Callable _待发放回调;
    engine::Dictionary _待显示Banner;

    static AdManager* instance_;
};
