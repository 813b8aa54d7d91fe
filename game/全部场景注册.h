#pragma once
// Every scene the game can open, in the process-wide registry: the game's own start and any
// run of the whole game in one process (a headless play-through) share this one list.
void 注册全部场景();
