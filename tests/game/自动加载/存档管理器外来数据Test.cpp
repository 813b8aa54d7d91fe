// Files of the user folder shaped to break the loader: each loads without a crash, and a
// number from a file never wraps around the int64 ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/Json.h"
#include "engine/io/UserDir.h"
#include "game/GameFixture.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Dictionary;
using engine::LogChannel;
using engine::UserDir;
using engine::Variant;

namespace {

// Feeds the loader JSON that is nested too deep or holds numbers past the int64 range, and checks
// what comes out. Each test writes its file first, loads it through sm_init or 加载分片, then looks at
// the file written back or at the player's computed stats.
class SaveManagerOutsideDataTest : public test::GameFixture {
protected:
    static void write(std::string_view path, std::string_view text) {
        ASSERT_TRUE(UserDir::write_atomic(path, text));
    }
    void sm_init() { save()._初始化账号信息(); }
    static Dictionary read_dict(std::string_view path) {
        // Text that does not parse, or is not an object, reads as an empty dictionary, so a later
        // value check fails instead of crashing.
        Variant v = engine::Json::parse_or_nil(UserDir::read_text(path));
        return v.is_dict() ? v.dict_ref() : Dictionary();
    }
};

TEST_F(SaveManagerOutsideDataTest, DeeplyNestedAccountIsKeptAsideAndTheDefaultsTakeTheDay) {
    const std::string shapes[] = {
        std::string(30000, '['),                                              // never closed
        "{\"login_days\": " + std::string(150000, '[') + std::string(150000, ']') + "}",  // closed
    };
    for (const std::string& deep : shapes) {
        // Cleared on each pass, so the copy compared below comes from this shape and not from the
        // one before.
        UserDir::remove_file("account.json.bad");
        write("account.json", deep);
        gd().账号数据 = GlobalData::默认账号数据();
        logs().clear();
        sm_init();
        EXPECT_EQ(UserDir::read_text("account.json.bad"), deep);
        EXPECT_TRUE(logs().contains(LogChannel::ERROR, "nesting deeper than 256 levels"));
        const Dictionary acc = read_dict("account.json");
        EXPECT_EQ(acc.get_int("login_days"), 2);
    }
}

TEST_F(SaveManagerOutsideDataTest, LoginDayCountersStopAtTheInt64End) {
    // 9223372036854775807 is the int64 end itself, so one plain increment would wrap to a negative
    // count; 93e18 and 1e308 are already past it when read.
    for (const char* huge : {"93e18", "9223372036854775807", "1e308"}) {
        write("account.json",
              std::string("{\"login_days\": ") + huge + ", \"consecutive_login_days\": " + huge +
                  ", \"last_login_date\": \"2024-12-31\"}");
        sm_init();
        const Dictionary acc = read_dict("account.json");
        EXPECT_EQ(acc.get_int("login_days"), INT64_MAX) << huge;
        EXPECT_EQ(acc.get_int("consecutive_login_days"), INT64_MAX) << huge;
    }
}

TEST_F(SaveManagerOutsideDataTest, AHugeBaseStatInTheInventoryShardIsCappedNotNegative) {
    write(SaveManager::分片路径(0, "inventory"),
          R"({"equipped": {"武器": {"name": "外来剑", "等级": 1,
              "base_stats": {"生命值": 1e19, "攻击力": 1e19, "防御力": 1e19, "灵力值": 1e19}}}})");
    // 1e19 lies above the int64 end of about 9.22e18, so a stat has to be capped on its way to an
    // integer, and sums built on it have to stay capped.
    save().加载分片(0, "inventory");
    ASSERT_TRUE(gd().已装备栏.has("武器"));
    const PlayerData::全部属性 a = gd().玩家.计算全部属性();
    EXPECT_EQ(a.最大生命, INT64_MAX);
    EXPECT_EQ(a.攻击力最小值, INT64_MAX);
    EXPECT_EQ(a.攻击力最大值, INT64_MAX);
    EXPECT_EQ(a.防御力, INT64_MAX);
    EXPECT_GT(a.灵力上限, 0);
    EXPECT_EQ(a.战斗力, INT64_MAX);
    EXPECT_EQ(gd().玩家.获取最大生命(), INT64_MAX);
}

}  // namespace
