// The code the player types into the redeem dialog (offline: the built-in table). Any text is
// answered without harm, only a code of the table is ever kept as used, and the account file
// stays readable.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzGame.h"
#include "engine/core/Strings.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/兑换码弹框.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    fuzz::FuzzGame& game = fuzz::FuzzGame::get();
    game.reset();
    auto* dialog = game.root()->add_child(new 兑换码弹框());
    game.flush();
    dialog->输入框->set_text(typed);
    dialog->_on_确认();
    game.flush();
    for (const engine::Variant& code : game.gd().账号数据.get_array("redeem_codes_used"))
        fuzz::check(兑换码弹框::本地兑换码表().has(code.as_string()), "only a code of the table is kept as used",
                    code.to_text());
    dialog->free();
    game.check_save_round_trip();
    return 0;
}
