// The load of each file of a slot, and of the account file: the first byte picks the file,
// the rest is its text, loaded on a started game. Nothing may crash, and the save that follows
// must stay readable and stable (see FuzzGame::check_save_round_trip).
// A slot file is read the way the game reads a slot, through the full load with its repairs:
// one shard read alone skips them, so its save is not yet the form a load keeps.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzGame.h"
#include "engine/io/UserDir.h"
#include "game/自动加载/存档管理器.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static constexpr std::string_view kFiles[] = {"player", "inventory", "skills", "progress",
                                                  "settings", "meta", "account"};
    const std::string_view name = kFiles[data[0] % std::size(kFiles)];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    fuzz::FuzzGame& game = fuzz::FuzzGame::get();
    game.reset();
    SaveManager& sm = game.save();
    if (name == "account") {
        fuzz::check(engine::UserDir::write_atomic(SaveManager::账号文件路径, text), "cannot write the account");
        sm._初始化账号信息();
    } else {
        fuzz::check(engine::UserDir::write_atomic(SaveManager::分片路径(0, name), text), "cannot write the shard");
        if (name == "meta") (void)sm.列出所有存档();
        else sm.加载全部(0);
    }
    game.flush();
    game.check_save_round_trip();
    return 0;
}
