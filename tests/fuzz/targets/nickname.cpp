// The nickname the player types on the character panel. A name the rules accept is stored in
// the player shard, so it must survive a save and a load as it was typed.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzGame.h"
#include "game/主界面/修炼面板.h"
#include "game/自动加载/全局数据.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    const std::string name = 修炼面板::校验昵称(typed);
    if (name.empty()) return 0;
    fuzz::FuzzGame& game = fuzz::FuzzGame::get();
    game.reset();
    game.gd().玩家.玩家名称 = name;
    game.check_save_round_trip();
    fuzz::check(game.gd().玩家.玩家名称 == name, "the nickname reads back as typed", name);
    return 0;
}
