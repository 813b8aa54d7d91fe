#pragma once
// Registers the settings screens (world difficulty popup and its row, assist settings) in the global scene registry, and previews of them over a stand-in
// backdrop for headless screenshots:
//   --scene world-difficulty  tiers 0 to 3 at level 25: the current, open and locked rows
//   --scene assist            the assist settings
void 注册设置弹框场景();
