#include "game/主界面/选择大区页面.h"

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/io/FileSystem.h"
#include "engine/io/UserDir.h"
#include "game/主界面/主场景.h"
#include "game/主界面/加载动画.h"
#include "game/主界面/启动路线Fixture.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Dictionary;

namespace {

// Without a state the 状态 key is left out altogether, which the page treats as open.
Dictionary region(const char* id, const char* name, const char* state = nullptr) {
    Dictionary r{{"id", id}, {"名称", name}, {"说明", std::string(name) + "的说明"}};
    if (state) r.set("状态", state);
    return r;
}

class 选择大区页面Test : public test::启动路线Fixture {
protected:
    // The stand-in logged in, with a list of regions of the test's own.
    cloud::LocalCloudSave* 登录(const Array& regions = Array()) {
        cs_ = 启用云存档();
        if (!regions.empty()) cs_->set_regions(regions);
        注册账号(cs_, "Tester", "secret88", false);
        return cs_;
    }
    选择大区页面* page() { return 场景<选择大区页面>(); }
    // Reads the account file itself, so a check through it proves that a value was saved and not
    // merely set in memory.
    Dictionary 磁盘账号() { return SaveManager::_读取JSON(SaveManager::账号文件路径); }
    // A cloud save of the current account in that region.
    void 云端存档(const char* region_id, const Dictionary& save) {
        // The selected region decides where save_path(0) points, so it is chosen before the write.
        // It is cleared afterwards so that the page starts with no region selected.
        cs_->select_region(region_id);
        ASSERT_TRUE(engine::UserDir::write_atomic(cs_->save_path(0), engine::Json::write_indented(save)));
        cs_->select_region("");
    }

    cloud::LocalCloudSave* cs_ = nullptr;
};

TEST(选择大区显示, NamesTagsAndColours) {
    // Either the id "permanent" or the name 永久区 is enough to be shown as 测试区. An unknown state
    // such as 爆满 keeps its own text and is shown in grey.
    EXPECT_EQ(选择大区页面::显示名称(region("permanent", "随便")), "测试区");
    EXPECT_EQ(选择大区页面::显示名称(region("x", "永久区")), "测试区");
    EXPECT_EQ(选择大区页面::显示名称(Dictionary{{"id", "y"}}), "未命名大区");
    EXPECT_EQ(选择大区页面::状态标签("开放"), "● 运营中");
    EXPECT_EQ(选择大区页面::状态标签("维护"), "● 维护中");
    EXPECT_EQ(选择大区页面::状态标签("关闭"), "● 已关闭");
    EXPECT_EQ(选择大区页面::状态标签("爆满"), "● 爆满");
    EXPECT_EQ(选择大区页面::状态颜色("维护"), engine::Color(0.95, 0.6, 0.2));
    EXPECT_EQ(选择大区页面::状态颜色("爆满"), engine::Color(0.6, 0.6, 0.6));
}

TEST_F(选择大区页面Test, WithoutTheAddOnTheLocalRegionEntersAfterAShortPause) {
    // 登录() is not called here, so no cloud save is enabled and the page offers its single local
    // region.
    打开(选择大区页面::场景路径);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->状态文字(), "云存档未启用，进入本地模式");
    ASSERT_EQ(page()->大区列表容器()->child_count(), 1u);
    EXPECT_EQ(page()->选中大区ID, "local");
    EXPECT_EQ(page()->大区按钮("local")->text(), "本地大区  ✓  ● 运营中");
    EXPECT_EQ(page()->大区按钮("local")->tooltip_text(), "单人离线模式");
    选择大区页面::跳过自动进入 = true;
    打开(选择大区页面::场景路径);
    // Opening the page uses the flag up even in local mode, so it cannot suppress a later
    // automatic entry.
    EXPECT_FALSE(选择大区页面::跳过自动进入);

    tap(page()->进入按钮());
    EXPECT_EQ(page()->状态文字(), "进入本地模式...");
    EXPECT_EQ(gd().账号数据.get_string("当前大区"), "local");
    EXPECT_EQ(磁盘账号().get_string("当前大区名称"), "本地大区");
    EXPECT_EQ(磁盘账号().get_string("上次选择大区"), "local");
    // The scene change waits out a pause: still on the page after 0.25 s, in the main scene 0.1 s
    // later.
    advance(0.25);
    EXPECT_EQ(场景路径(), 选择大区页面::场景路径);
    advance(0.1);
    EXPECT_EQ(场景路径(), 主场景::场景路径);
    EXPECT_FALSE(选择大区页面::待自动上传);
}

TEST_F(选择大区页面Test, TheListIsShownWithTheFirstOpenRegionPreselected) {
    登录(Array{region("m", "维护区", "维护"), region("p", "永久区"), region("c", "关服区", "关闭"),
               region("n", "新区", "开放")});
    打开(选择大区页面::场景路径);
    // The list answers during the first frame; before that there are no region buttons to look at.
    step(1);
    EXPECT_EQ(page()->状态文字(), "请选择要进入的大区");
    EXPECT_EQ(page()->选中大区ID, "p");  // no state means open
    EXPECT_TRUE(page()->大区按钮("m")->is_disabled());
    EXPECT_TRUE(page()->大区按钮("c")->is_disabled());
    EXPECT_FALSE(page()->大区按钮("n")->is_disabled());
    EXPECT_EQ(page()->大区按钮("p")->text(), "测试区  ✓  ● 运营中");
    EXPECT_EQ(page()->大区按钮("m")->text(), "维护区  ● 维护中");
    EXPECT_EQ(page()->大区按钮("m")->current_font_color(), 选择大区页面::状态颜色("维护"));
    EXPECT_GE(page()->大区按钮("n")->size().y, 56);
    tap(page()->大区按钮("n"));
    EXPECT_EQ(page()->选中大区ID, "n");
    EXPECT_EQ(page()->状态文字(), "已选择：新区");
    EXPECT_EQ(page()->大区按钮("n")->text(), "新区  ✓  ● 运营中");
    EXPECT_EQ(page()->大区按钮("p")->text(), "测试区  ● 运营中");
    截图("选择大区");
}

TEST_F(选择大区页面Test, NoOpenRegionSelectsNothing) {
    登录(Array{region("m", "维护区", "维护")});
    打开(选择大区页面::场景路径);
    step(1);
    EXPECT_EQ(page()->选中大区ID, "");
    EXPECT_EQ(page()->状态文字(), "暂无可进入的大区");
    tap(page()->进入按钮());
    EXPECT_EQ(page()->状态文字(), "请先选择一个大区");
}

TEST_F(选择大区页面Test, AClosedSelectedRegionIsRefused) {
    登录(Array{region("a", "甲区"), region("m", "维护区", "维护")});
    打开(选择大区页面::场景路径);
    step(1);
    // The button of such a region is disabled, so the selection is forced through the field to
    // reach the check inside the handler.
    page()->选中大区ID = "m";
    page()->_on_进入按下();
    EXPECT_EQ(page()->状态文字(), "该大区当前为「维护」状态，暂无法进入");
    EXPECT_TRUE(logs().contains("[选择大区] 拦截进入：大区 m 状态=维护"));
    // The refusal comes before the account data is written, so the closed region is not recorded
    // as the current one.
    EXPECT_FALSE(gd().账号数据.has("当前大区"));
}

TEST_F(选择大区页面Test, AFailedListLeavesTheMessageAndNoEntry) {
    登录();
    cs_->fail_next("get_region_list", "服务器繁忙");
    选择大区页面::跳过自动进入 = true;
    打开(选择大区页面::场景路径);
    step(1);
    EXPECT_EQ(page()->状态文字(), "获取大区列表失败：服务器繁忙");
    EXPECT_TRUE(page()->进入按钮()->is_disabled());
    // No list arrived, so the flag has not served its purpose yet and still holds for the next
    // attempt.
    EXPECT_TRUE(选择大区页面::跳过自动进入);  // kept on a failed list
}

TEST_F(选择大区页面Test, TheRememberedRegionIsEnteredAtOnce) {
    登录(Array{region("a", "甲区"), region("b", "乙区")});
    云端存档("b", Dictionary{{"player", Dictionary{{"name", "云端修士"}, {"level", 37}}}});
    gd().账号数据.set("记住大区选择", true);
    gd().账号数据.set("上次选择大区", "b");
    打开(选择大区页面::场景路径);
    EXPECT_TRUE(page()->记住选择开关()->is_pressed());
    // The list answers at the end of the first frame; the entry follows as a deferred call.
    step(1);
    EXPECT_EQ(page()->选中大区ID, "b");
    // Both outcomes are valid after one frame: the deferred entry may still be downloading or may
    // already have its answer.
    EXPECT_TRUE(page()->_拉取中 || page()->状态文字() == "存档拉取成功，正在进入游戏...");
    step(1);
    EXPECT_EQ(page()->状态文字(), "存档拉取成功，正在进入游戏...");
    EXPECT_EQ(gd().玩家.玩家名称, "云端修士");
    // The imported save must be on disk as well as in memory.
    EXPECT_EQ(SaveManager::_读取JSON(SaveManager::分片路径(0, "player")).get_int("level"), 37);
    advance(0.35);
    EXPECT_EQ(场景路径(), 主场景::场景路径);
    EXPECT_FALSE(选择大区页面::待自动上传);
    EXPECT_EQ(gd().等级(), 37);
}

TEST_F(选择大区页面Test, TheAutomaticEntryKeepsTheListStatusUntilTheDownloadStarts) {
    登录(Array{region("a", "甲区")});
    // The delay spreads the answers over several frames, so the states in between can be observed.
    cs_->set_latency(0.2);
    gd().账号数据.set("记住大区选择", true);
    gd().账号数据.set("上次选择大区", "a");
    打开(选择大区页面::场景路径);
    std::vector<std::string> seen;
    // Collects the status of each frame until the download begins. The limit of 30 ends the loop
    // if it never does, and the assertion below then fails.
    for (int i = 0; i < 30 && !page()->_拉取中; ++i) {
        seen.push_back(page()->状态文字());
        step(1);
    }
    ASSERT_TRUE(page()->_拉取中);
    for (const std::string& s : seen) EXPECT_EQ(s, "正在获取大区列表...");
    EXPECT_EQ(page()->状态文字(), "正在从 甲区 拉取存档...");
    EXPECT_TRUE(page()->进入按钮()->is_disabled());
    EXPECT_TRUE(page()->加载中动画()->is_visible());
    page()->_on_进入按下();  // a press while the download runs does nothing
    advance(0.3);
    // By now the page may have given way to the main scene, in which case page() is null and must
    // be tested first.
    EXPECT_FALSE(page() && page()->_拉取中);
}

TEST_F(选择大区页面Test, ARememberedRegionGoneFromTheListCountsAsOpen) {
    登录(Array{region("a", "甲区")});
    gd().账号数据.set("记住大区选择", true);
    gd().账号数据.set("上次选择大区", "old-1");
    打开(选择大区页面::场景路径);
    step(2);
    // The list has no entry for old-1, so there is no state to refuse it by and no name to show;
    // the id is stored as the name too.
    EXPECT_EQ(cs_->current_region(), "old-1");
    EXPECT_EQ(磁盘账号().get_string("当前大区名称"), "old-1");
    EXPECT_EQ(磁盘账号().get_string("当前大区"), "old-1");
}

TEST_F(选择大区页面Test, ARememberedRegionUnderMaintenanceIsNotEntered) {
    登录(Array{region("m", "维护区", "维护"), region("a", "甲区")});
    gd().账号数据.set("记住大区选择", true);
    gd().账号数据.set("上次选择大区", "m");
    打开(选择大区页面::场景路径);
    step(3);
    // Falls back to the first open region, which is selected but not entered: the player still has
    // to confirm.
    EXPECT_EQ(page()->选中大区ID, "a");
    EXPECT_FALSE(page()->_拉取中);
    EXPECT_EQ(page()->状态文字(), "请选择要进入的大区");
}

TEST_F(选择大区页面Test, TheSkipFlagSuppressesTheAutomaticEntryOnce) {
    登录(Array{region("a", "甲区"), region("b", "乙区")});
    gd().账号数据.set("记住大区选择", true);
    gd().账号数据.set("上次选择大区", "b");
    选择大区页面::跳过自动进入 = true;
    打开(选择大区页面::场景路径);
    step(3);
    // The preselected region is the first open one, not the remembered b, and no download has
    // started.
    EXPECT_EQ(page()->选中大区ID, "a");
    EXPECT_FALSE(选择大区页面::跳过自动进入);
}

TEST_F(选择大区页面Test, TheRememberSwitchIsSavedAtOnce) {
    登录();
    打开(选择大区页面::场景路径);
    step(1);
    tap(page()->记住选择开关());
    EXPECT_TRUE(磁盘账号().get_bool("记住大区选择"));
    EXPECT_TRUE(logs().contains("[选择大区] 记住选择: true"));
}

TEST_F(选择大区页面Test, EnteringWithoutALoginStays) {
    登录(Array{region("a", "甲区")});
    // The list still loads after the logout, so the refusal comes from the entry itself.
    cs_->logout();
    打开(选择大区页面::场景路径);
    step(1);
    tap(page()->进入按钮());
    EXPECT_EQ(page()->状态文字(), "尚未登录，无法拉取存档");
    // Longer than the pauses before a scene change in the other tests, so a change that was
    // wrongly scheduled would show.
    advance(1.0);
    EXPECT_EQ(场景路径(), 选择大区页面::场景路径);
}

TEST_F(选择大区页面Test, ANewRegionKeepsTheLocalSaveAndMarksItForUpload) {
    登录(Array{region("a", "甲区")});
    // A local save that has been played: its newbie grant already ran.
    save().创建新档(0, "本地修士");
    ASSERT_TRUE(engine::UserDir::write_atomic(GlobalData::新手标记路径(0), "1"));
    打开(选择大区页面::场景路径);
    step(1);
    tap(page()->进入按钮());
    step(1);
    EXPECT_EQ(page()->状态文字(), "云端暂无存档，将创建新角色...");
    EXPECT_TRUE(选择大区页面::待自动上传);
    // An empty region must not overwrite the local shards, because this save is what gets
    // uploaded.
    EXPECT_EQ(SaveManager::_读取JSON(SaveManager::分片路径(0, "player")).get_string("name"), "本地修士");
    // The pause is longer here than for a downloaded save: still waiting after 0.45 s, gone 0.1 s
    // later.
    advance(0.45);
    EXPECT_EQ(场景路径(), 选择大区页面::场景路径);
    advance(0.1);
    ASSERT_EQ(场景路径(), 主场景::场景路径);
    // The main screen uploaded that save, once, and cleared the flag.
    EXPECT_FALSE(选择大区页面::待自动上传);
    step(1);
    // save_path() follows the selected region, so the region is selected again before the uploaded
    // file is read.
    cs_->select_region("a");
    const Dictionary cloud = SaveManager::_读取JSON(cs_->save_path(0));
    EXPECT_EQ(cloud.get_dict("player").get_string("name"), "本地修士");
    EXPECT_EQ(logs().count("[主场景] 新大区首次进入，自动上传初始存档（槽位 0）"), 1u);
}

TEST_F(选择大区页面Test, AFailedDownloadNeverMarksAnUploadAndCanBeRetried) {
    登录(Array{region("a", "甲区")});
    save().创建新档(0, "本地修士");
    打开(选择大区页面::场景路径);
    step(1);
    // Only the next download fails. If a failure were taken for an empty region, the upload flag
    // would be set and the local save could replace a cloud save that does exist.
    cs_->fail_next("download_save");
    tap(page()->进入按钮());
    step(1);
    EXPECT_FALSE(选择大区页面::待自动上传);
    EXPECT_EQ(page()->状态文字(), "存档拉取失败，请检查网络后重试");
    EXPECT_FALSE(page()->进入按钮()->is_disabled());
    advance(1.0);
    EXPECT_EQ(场景路径(), 选择大区页面::场景路径);
    tap(page()->进入按钮());
    step(1);
    EXPECT_TRUE(选择大区页面::待自动上传);  // the retry reached the empty region
}

TEST_F(选择大区页面Test, TheDownloadGoesIntoTheCurrentSlotWhateverTheAnswerSays) {
    登录(Array{region("a", "甲区")});
    打开(选择大区页面::场景路径);
    step(1);
    // Set by hand because the handler ignores an answer when no download is running.
    page()->_拉取中 = true;
    page()->_on_存档下载完成(true, 3, Dictionary{{"player", Dictionary{{"name", "别槽"}}}});
    EXPECT_TRUE(logs().contains("[选择大区] 下载结果的槽位 3 与当前槽位 0 不同，已忽略，导入当前槽位"));
    EXPECT_EQ(SaveManager::_读取JSON(SaveManager::分片路径(0, "player")).get_string("name"), "别槽");
    // Slot 3 from the answer must leave no trace; the data goes into slot 0.
    EXPECT_FALSE(engine::UserDir::exists(SaveManager::槽位目录(3)));
    EXPECT_EQ(gd().玩家.玩家名称, "别槽");
}

TEST_F(选择大区页面Test, ASaveThatCannotBeWrittenIsNotEntered) {
    登录(Array{region("a", "甲区")});
    云端存档("a", Dictionary{{"player", Dictionary{{"name", "云端修士"}}}});
    打开(选择大区页面::场景路径);
    step(1);
    // Refuses each rename whose target path contains save_0, so the downloaded save cannot be put
    // in place. The hook is global and must be cleared again, or later writes to that slot would
    // fail as well.
    engine::FileSystem::set_rename_hook(
        [](const std::string&, const std::string& target) { return target.find("save_0") == std::string::npos; });
    tap(page()->进入按钮());
    step(1);
    engine::FileSystem::set_rename_hook({});
    EXPECT_EQ(page()->状态文字(), "存档写入失败，请检查存储空间后重试");
    EXPECT_FALSE(page()->进入按钮()->is_disabled());
    advance(1.0);
    EXPECT_EQ(场景路径(), 选择大区页面::场景路径);
    EXPECT_FALSE(选择大区页面::待自动上传);
}

TEST_F(选择大区页面Test, AnAnswerNobodyAskedForIsIgnored) {
    登录(Array{region("a", "甲区")});
    打开(选择大区页面::场景路径);
    step(1);
    // A successful answer with an empty dictionary would normally mean a region without a save and
    // set the upload flag. No download is running, so it must have no effect.
    page()->_on_存档下载完成(true, 0, Dictionary());
    EXPECT_FALSE(选择大区页面::待自动上传);
    page()->_拉取中 = true;
    // A null value is not an empty dictionary: it counts as a failed download and not as an empty
    // region.
    page()->_on_存档下载完成(true, 0, engine::Variant());  // success without a dictionary
    EXPECT_FALSE(选择大区页面::待自动上传);
    EXPECT_EQ(page()->状态文字(), "存档拉取失败，请检查网络后重试");
}

}  // namespace
