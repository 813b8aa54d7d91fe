/*
 * Accepts advertisement requests without playing one: splash, interstitial and banner calls log,
 * and a banner call also keeps its layout. A rewarded request logs, waits on a timer, then emits
 * the finished signal and runs the reward callback. show_ad maps a kind name to one of these
 * methods.
 */
#include "game/自动加载/广告管理器.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

using engine::Callable;
using engine::Dictionary;
using engine::Log;
using engine::format;

AdManager* AdManager::instance_ = nullptr;

AdManager::AdManager() : Node(节点名) { instance_ = this; }

AdManager::~AdManager() {
    retire_id();
    // A later manager may have taken over instance_, so an older one must not clear it.
    if (instance_ == this) instance_ = nullptr;
}

AdManager* AdManager::instance() { return instance_; }

void AdManager::_ready() { Log::print("[启动流程] 7-AdManager 初始化完成：广告平台待接入，激励视频直接发放"); }

void AdManager::show_splash(std::string_view 广告位ID) { Log::print(format("[广告管理器] 开屏广告待接入: %s", 广告位ID)); }

void AdManager::show_reward_video(std::string_view 广告位ID, const Callable& 奖励回调) {
    // Stored before the validity check, so an invalid callback also replaces the remembered one.
    _待发放回调 = 奖励回调;
    Log::print(format("[广告管理器] 激励视频待接入: %s", 广告位ID));
    if (!奖励回调.is_valid()) return;
    // Each request keeps its own callback, so two videos asked for close together both pay.
    wait_seconds(激励视频时长, [this, 奖励回调] { _发放激励(奖励回调); });
}

void AdManager::_发放激励(const Callable& 回调) {
    激励视频播放完毕.emit(true);
    // The owner of the callback may have closed while the video "played".
    if (回调.is_valid()) 回调.call();
    // With two requests pending, the first payout empties this field, yet the second still pays
    // from its captured callback.
    _待发放回调 = Callable();
}

void AdManager::show_interstitial(std::string_view 广告位ID) {
    Log::print(format("[广告管理器] 插屏广告待接入: %s", 广告位ID));
}

void AdManager::show_banner(std::string_view 广告位ID, bool 竖向, int64_t x, int64_t y, int64_t w, int64_t h) {
    Log::print(format("[广告管理器] Banner广告待接入: %s", 广告位ID));
    _待显示Banner = Dictionary{{"vertical", 竖向}, {"x", x}, {"y", y}, {"w", w}, {"h", h}};
}

void AdManager::show_ad(std::string_view 类型, std::string_view 广告位ID, const Callable& 回调) {
    if (类型 == "开屏") {
        show_splash(广告位ID);
    } else if (类型 == "激励视频") {
        show_reward_video(广告位ID, 回调);
    } else if (类型 == "插屏") {
        show_interstitial(广告位ID);
    } else if (类型 == "Banner") {
        show_banner(广告位ID);
    } else {
        Log::error(format("[广告管理器] 未知广告类型: %s", 类型));
    }
}
