/*
 * Keeps one entry per account and region in a dictionary that is read from disk on first use and
 * written back whole after each submission. A submission asks the source for the character's
 * standing, merges it into the entry named by key(), and replaces the best clear when the new one
 * ranks higher. The board filters the same entries by the current region, sorts copies of them and
 * adds rank and ownership for the page. Account and region are asked of the cloud-save service at
 * each call, so a login or a change of region counts from the next call on.
 */
#include "platform/LocalLeaderboard.h"

#include <algorithm>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/UserDir.h"
#include "engine/scene/SceneTree.h"
#include "platform/CloudSaveService.h"
#include "platform/LocalRecordFile.h"
#include "platform/LeaderboardPage.h"
#include "platform/LocalCloudSave.h"

namespace cloud {

using engine::Array;
using engine::Dictionary;
using engine::Log;
using engine::Variant;
using engine::format;

LocalLeaderboard::LocalLeaderboard() = default;
LocalLeaderboard::~LocalLeaderboard() = default;

CloudSaveService* LocalLeaderboard::service() const { return find_service(*this); }

// A region that is empty or no safe id becomes "-", so account "u1" without a region gets the
// entry "u1@-". A safe id has no "@" in it, so account and region cannot run into each other.
std::string LocalLeaderboard::key() const {
    const CloudSaveService* s = service();
    if (s == nullptr || !s->is_logged_in()) return {};
    const std::string id = s->account_id();
    if (!LocalCloudSave::is_safe_id(id)) return {};
    const std::string region = s->current_region();
    return id + "@" + (LocalCloudSave::is_safe_id(region) ? region : std::string("-"));
}

bool LocalLeaderboard::是否可用() const { return !key().empty(); }

// loaded_ goes up before the read, so a file that cannot be read is logged once and the board
// carries on with the empty dictionary left by read_section.
void LocalLeaderboard::load() const {
    if (loaded_) return;
    loaded_ = true;
    engine::ReadStatus status;
    if (!LocalRecordFile::read_section(数据文件, "entries", entries_, status))
        Log::error(format("[排行榜] 记录文件无法读取（%s），已另存，从头记录", engine::read_status_name(status)));
}

void LocalLeaderboard::save() const {
    const Dictionary file{{"version", 1}, {"entries", entries_}};
    // A submission comes with every stage won: the disk is written off the frame.
    engine::UserDir::write_atomic_queued(数据文件, engine::Json::write_indented(file));
}

// The first difference decides: tier 2, map 0, stage 1 beats tier 1, map 5, stage 9. Equal clears,
// or two missing ones, give false both ways; the sort in 榜单 needs that, and it keeps submit from
// replacing a best clear with its equal.
bool LocalLeaderboard::通关更好(const Dictionary& a, const Dictionary& b) {
    if (a.empty() || a.get_int("关卡", 0) <= 0) return false;
    if (b.empty() || b.get_int("关卡", 0) <= 0) return true;
    for (const char* k : {"难度", "地图", "关卡"}) {
        const int64_t x = a.get_int(k, 0), y = b.get_int(k, 0);
        if (x != y) return x > y;
    }
    return false;
}

std::string LocalLeaderboard::通关描述(const Dictionary& clear) {
    if (clear.empty() || clear.get_int("关卡", 0) <= 0) return "暂无通关";
    std::string map = clear.get_string("地图名称");
    // Maps count from 0 but are shown from 1: map 2 without a name reads "第3图".
    if (map.empty()) map = format("第%d图", clear.get_int("地图", 0) + 1);
    const std::string tier = clear.get_string("难度名称");
    return tier.empty() ? format("%s 第%d关", map, clear.get_int("关卡", 0))
                        : format("%s · %s 第%d关", tier, map, clear.get_int("关卡", 0));
}

void LocalLeaderboard::submit(bool with_clear) {
    const std::string k = key();
    if (k.empty()) {
        Log::print("[排行榜] 未登录云存档账号，成绩未提交");
        return;
    }
    // Without a source the standing is empty; the defaults below then keep the level on record and
    // show the user name as nickname.
    const Dictionary now = source_ ? source_() : Dictionary();
    load();
    Variant* v = entries_.find(k);
    if (v == nullptr || !v->is_dict()) {
        entries_.set(k, Dictionary{{"最佳通关", Dictionary()}, {"通关次数", 0}});
        // Looked up again, since the first result is null when the key was missing.
        v = entries_.find(k);
    }
    Dictionary& e = v->dict_ref();
    const CloudSaveService* s = service();
    e.set("账号", s->account_id());
    e.set("用户名", s->username());
    e.set("大区", s->current_region());
    std::string nickname = now.get_string("昵称");
    e.set("昵称", nickname.empty() ? s->username() : nickname);
    e.set("等级", std::max<int64_t>(1, now.get_int("等级", e.get_int("等级", 1))));
    e.set("更新时间", engine::Clock::unix_time_int());
    // Each won stage counts, even one that does not beat the best clear; 提交一次 passes false and
    // leaves both the count and the best clear alone.
    if (with_clear && now.get_int("关卡", 0) > 0) {
        e.set("通关次数", e.get_int("通关次数", 0) + 1);
        const Dictionary clear{{"难度", now.get_int("难度", 1)},       {"难度名称", now.get_string("难度名称")},
                               {"地图", now.get_int("地图", 0)},       {"地图名称", now.get_string("地图名称")},
                               {"关卡", now.get_int("关卡", 0)}};
        if (通关更好(clear, e.get_dict("最佳通关"))) {
            e.set("最佳通关", clear);
            Log::print(format("[排行榜] 新的最佳通关：%s", 通关描述(clear)));
        }
    }
    save();
}

void LocalLeaderboard::提交一次() { submit(false); }

void LocalLeaderboard::提交通关分数() { submit(true); }

Array LocalLeaderboard::榜单() const {
    load();
    const CloudSaveService* s = service();
    const std::string region = s != nullptr ? s->current_region() : std::string();
    const std::string mine = key();
    std::vector<std::pair<std::string, Dictionary>> list;
    for (const auto& [k, v] : entries_) {
        if (!v.is_dict()) continue;
        const Dictionary& e = v.dict_ref();
        // Compares the region as stored in the entry, not the "-" of the key, so accounts without
        // a region share one board.
        if (e.get_string("大区") != region) continue;
        list.emplace_back(k, e);
    }
    std::stable_sort(list.begin(), list.end(), [](const auto& x, const auto& y) {
        const Dictionary &a = x.second, &b = y.second;
        const Dictionary ca = a.get_dict("最佳通关"), cb = b.get_dict("最佳通关");
        // Asked in both directions, because false alone can mean worse or equal; level and time
        // are reached when neither clear beats the other.
        if (通关更好(ca, cb)) return true;
        if (通关更好(cb, ca)) return false;
        if (a.get_int("等级", 0) != b.get_int("等级", 0)) return a.get_int("等级", 0) > b.get_int("等级", 0);
        // The one who got there first stays ahead.
        return a.get_int("更新时间", 0) < b.get_int("更新时间", 0);
    });
    Array out;
    for (size_t i = 0; i < list.size() && i < 最多上榜; ++i) {
        // The deep copy keeps rank and ownership out of entries_, and so out of the file.
        Dictionary row = list[i].second.duplicate(true);
        row.set("名次", static_cast<int64_t>(i + 1));
        row.set("是我", list[i].first == mine);
        out.push_back(row);
    }
    return out;
}

std::string LocalLeaderboard::大区名称() const {
    const CloudSaveService* s = service();
    const std::string region = s != nullptr ? s->current_region() : std::string();
    if (region.empty()) return "本地";
    // A region that is not empty implies that s is not null. With another kind of service, or a
    // region without a name, the id itself is shown.
    if (const auto* local = s->as<LocalCloudSave>()) {
        const std::string name = local->region_info(region).get_string("名称");
        if (!name.empty()) return name;
    }
    return region;
}

void LocalLeaderboard::打开排行榜() {
    engine::SceneTree* t = tree();
    if (t == nullptr || t->root() == nullptr) return;
    const Array rows = 榜单();
    Log::print(format("[排行榜] 打开排行榜：%s，%d 条记录", 大区名称(), rows.size()));
    t->root()->add_child(new LeaderboardPage(rows, 大区名称(), 是否可用()));
}

}  // namespace cloud
