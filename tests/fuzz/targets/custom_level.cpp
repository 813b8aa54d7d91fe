// The monster level typed into the battle panel's box on a special map. Any text leaves the
// box at a whole number inside its range, and the stored level follows it.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzGame.h"
#include "engine/ui/LineEdit.h"
#include "engine/ui/SpinBox.h"
#include "game/主界面/战斗面板.h"
#include "game/自动加载/全局数据.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    fuzz::FuzzGame& game = fuzz::FuzzGame::get();
    game.reset();
    GlobalData& gd = game.gd();
    gd.玩家.设置等级(1200);
    gd.难度档位 = 5;
    gd.上次选择地图索引 = 1000;  // the last page: the special map
    auto* panel = game.root()->add_child(new 战斗面板());
    game.flush();
    engine::SpinBox* box = panel->自定义等级输入框;
    box->line_edit()->set_text(typed);
    box->apply_text();
    const double v = box->value();
    fuzz::check(v >= box->min_value() && v <= box->max_value(), "the level stays in the box's range");
    fuzz::check(v == std::floor(v), "the level is a whole number");
    if (panel->有地图() && panel->当前地图().get_bool("允许自定义等级"))
        fuzz::check(gd.自定义怪物等级 == static_cast<int64_t>(v), "the stored level follows the box");
    panel->free();
    game.check_save_round_trip();
    return 0;
}
