// The whole-save import, as a restore or an unsigned save file brings it: a JSON object of
// shards by name, imported into slot 0 of a started game and loaded. Nothing may crash, and
// the save that follows must stay readable and stable (see FuzzGame::check_save_round_trip).
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzGame.h"
#include "engine/core/Json.h"
#include "game/自动加载/存档管理器.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzGame& game = fuzz::FuzzGame::get();
    const engine::Variant v =
        engine::Json::parse_or_nil(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!v.is_dict()) return 0;
    game.reset();
    (void)SaveManager::验证存档签名(v.dict_ref());
    if (!game.save().导入存档(0, v.dict_ref())) return 0;
    game.save().加载全部(0);
    game.flush();
    game.check_save_round_trip();
    return 0;
}
