#pragma once
// Registers the shared dialogs and screens of 场景/通用 in the global scene registry, and
// previews of them over a stand-in backdrop for headless screenshots:
//   --scene redeem-dialog    the redeem-code dialog
//   --scene daily-signin     the daily sign-in screen with days claimed, claimable and to come
//   --scene confirm-dialog   the confirmation dialog asking before a salvage
//   --scene floating-message a floating message over that dialog
#include <string_view>

namespace engine {
class Control;
}

void 注册通用场景();
// A stand-in hub backdrop for previews of popups, so the dim shows as it does over the hub.
engine::Control* 预览背景(std::string_view name);
