#pragma once
// Registers the hub's information popups (quest list and its row, statistics, update log,
// game instructions) in the global scene registry, and previews of them over a stand-in
// backdrop for headless screenshots (use a throwaway --user-dir: the quest preview sets
// progress on the live quest manager):
//   --scene quest-list         the daily tab with claimable, reached, open and finished rows
//   --scene statistics         the statistics popup over sample counters
//   --scene update-log         the update log from the shipped 数据/更新日志.json
//   --scene game-instructions  the instruction page
void 注册信息弹框场景();
