#pragma once
// The leaderboard screen of the cloud-save add-on: a popup over everything listing a region's
// entries (rank, nickname, level, best clear), the player's own row marked, and the player's
// rank under the list. It closes on its close button or a tap on the dim.
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/VBoxContainer.h"

namespace cloud {

class LeaderboardPage : public engine::Control {
public:
    static constexpr std::string_view 节点名 = "排行榜";

    // Entries as LocalLeaderboard::榜单 gives them; 已登录 says whether the player can be on it.
    LeaderboardPage(const engine::Array& entries, std::string_view region, bool logged_in);
    std::string_view class_name() const override { return "LeaderboardPage"; }

    void 关闭();

    engine::Button* 关闭按钮 = nullptr;
    engine::VBoxContainer* 列表 = nullptr;
    engine::Label* 空提示 = nullptr;
    engine::Label* 我的排名 = nullptr;

private:
    void add_row(const engine::Dictionary& entry);
};

}  // namespace cloud
