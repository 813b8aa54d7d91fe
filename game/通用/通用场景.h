#pragma once
// Registers the shared dialogs and screens of 场景/通用 in the global scene registry, and
// previews of them over a stand-in backdrop for headless screenshots:
//   --scene redeem-dialog    the redeem-code dialog
//   --scene daily-signin     the daily sign-in screen with days claimed, claimable and to come
//   --scene confirm-dialog   the confirmation dialog asking before a salvage
//   --scene floating-message a floating message over that dialog
void 注册通用场景();
