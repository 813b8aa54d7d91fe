// The five slot shards, one gatherer and one applier each. A gatherer builds its shard from
// the game state; an applier puts a non-empty shard back (an empty or missing shard never
// reaches it, so the state in memory stays).
//
// Until a shard's fields are defined here, its gatherer writes an empty object and its
// applier changes nothing.
#include "game/自动加载/存档管理器.h"

using engine::Dictionary;

Dictionary SaveManager::_收集_角色() { return Dictionary(); }
Dictionary SaveManager::_收集_背包() { return Dictionary(); }
Dictionary SaveManager::_收集_功法() { return Dictionary(); }
Dictionary SaveManager::_收集_进度() { return Dictionary(); }
Dictionary SaveManager::_收集_设置() { return Dictionary(); }

void SaveManager::_应用_角色(const Dictionary& /*分片*/) {}
void SaveManager::_应用_背包(const Dictionary& /*分片*/) {}
void SaveManager::_应用_功法(const Dictionary& /*分片*/) {}
void SaveManager::_应用_进度(const Dictionary& /*分片*/) {}
void SaveManager::_应用_设置(const Dictionary& /*分片*/) {}
