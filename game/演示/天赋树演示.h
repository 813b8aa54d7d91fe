#pragma once
// Registers the talent-tree screens under their scene paths, and previews of them with some
// talents levelled (every node state and link state at once) for headless screenshots:
//   --scene character-talents       the character tree on the warrior tab, a tooltip open
//   --scene character-talents-mage  the same on the mage tab
//   --scene map-talents             the map tree at its opening zoom, a tooltip open
// The previews set levels and points in memory only; nothing is saved.
void 注册天赋树场景();
