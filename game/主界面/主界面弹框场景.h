#pragma once
// Registers the popups of 场景/主界面 that the hub's NPCs open, and previews of them over a
// stand-in backdrop with sample items worn (for headless screenshots; use a throwaway
// --user-dir, as an action in a preview saves like the real screen):
//   --scene blacksmith       the blacksmith's menu
//   --scene reforge          the reforge popup showing a worn red weapon and its affixes
//   --scene reforge-roll     the same after one paid roll: a preview waits under the old affix
//   --scene reforge-pick     the reforge popup's list of worn pieces
//   --scene rebirth          the rebirth popup at level 250 with no rebirth yet
//   --scene rebirth-overview the table of the bonus at every rebirth tier
//   --scene battle-panel     the battle panel on the first open map
//   --scene battle-panel-custom  the battle panel at level 1200, tier 5, on the special map
//                            with its monster-level row, and a clear on record
//   --scene battle-panel-stones  level 25: a filled, an empty and a locked stone slot, and the
//                            stone picker of the empty one over it
//   --scene portal-dialog    the other-world portal dialog with two modifiers chosen
//   --scene titles           the title list at level 49: an owned special title, worn and locked
//                            level titles
//   --scene potion-detail    a yellow potion with two extra effects, seen from the bag
//   --scene relic-detail     an orange relic with five affixes, seen from the bag
//   --scene relic-salvage    the same relic's salvage confirmation
//   --scene relic-lottery    the relic lottery's wheel at rest, with stones for a few draws
//   --scene relic-lottery-spin  an orange draw started at once (about 300 frames to settle)
//   --scene relic-lottery-map   the lottery's table of sector numbers and skills
void 注册主界面弹框场景();
