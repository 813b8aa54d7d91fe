#pragma once
// Registers the skill screens of 场景/主界面 in the global scene registry, and previews of them
// filled with a sample loadout for headless screenshots:
//   --scene skills-panel     the skills panel: unlocked, locked and unlockable skills; three
//                            filled slots and an empty one
//   --scene skill-detail     the skill detail of the sample's level-4 fireball over the panel
//   --scene skill-modify     the fireball's modify popup with two gems socketed
//   --scene skill-modify-picker  the same with the gem picker open for the second socket
//   --scene gem-detail       the support-gem detail of the socketed 增伤宝石
void 注册功法场景();

// The sample state the previews show: a level-45 hero who learned five skills, three of them
// equipped, with ten "skill_001" in the bag. Also used by the benchmarks.
void 功法预览状态();
