#pragma once
// Previews of the character screens for headless screenshots, over a filled-in game state:
//   --scene character-panel        the character panel with every slot empty
//   --scene character-panel-full   a worn red 太古 weapon at +3, both potions, a relic, pets
//   --scene stats-popup            the stats popup over the panel, with a full breakdown
//   --scene equipment-detail       a worn orange sword against a red 太古 candidate at +4
//   --scene equipment-detail-worn  the panel's view: the worn red 太古 weapon alone
void 注册主界面预览();
