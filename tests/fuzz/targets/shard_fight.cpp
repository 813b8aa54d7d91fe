// A slot file loaded and then played: the first byte picks the file, the rest is its text, as
// in shard_load; the slot is then loaded whole, map 1 is fought for a few seconds and both
// talent trees are opened. Nothing may crash or overflow (the sanitizers watch the fight's
// sums over the loaded values), the trees' canvases stay within a few screens, and the save
// that follows must stay readable and stable.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzGame.h"
#include "engine/io/UserDir.h"
#include "game/自动加载/存档管理器.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static constexpr std::string_view kFiles[] = {"player", "inventory", "skills", "progress", "settings", "account"};
    const std::string_view name = kFiles[data[0] % std::size(kFiles)];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    fuzz::FuzzGame& game = fuzz::FuzzGame::get();
    game.reset();
    SaveManager& sm = game.save();
    const std::string path = name == "account" ? std::string(SaveManager::账号文件路径) : SaveManager::分片路径(0, name);
    fuzz::check(engine::UserDir::write_atomic(path, text), "cannot write the file", path);
    sm.加载全部(0);
    sm._加载_账号();
    game.flush();
    game.play_fight_and_trees(240);
    game.check_save_round_trip();
    return 0;
}
