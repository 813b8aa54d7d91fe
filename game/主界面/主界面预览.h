#pragma once
// Previews of the character screens for headless screenshots, over a filled-in game state:
//   --scene character-panel        the character panel with every slot empty
//   --scene character-panel-full   a worn red 太古 weapon at +3, both potions, a relic, pets
//   --scene stats-popup            the stats popup over the panel, with a full breakdown
void 注册主界面预览();
