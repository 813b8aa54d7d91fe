/*
 * Builds quest, stage, chain and reward records as dictionaries, installs them in the running
 * game's quest manager and gives tests short ways to drive and observe it. A test installs a
 * table, calls watch before the events it cares about, then sends events over the bus or calls the
 * manager directly. The row and bag helpers read results back through the manager's own list and
 * the player's bag, so a test sees what a claim or an event led to.
 */
#pragma once
// A game fixture whose quest manager runs a table of the test's own, with helpers that build
// quest records and watch the manager's signals.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Variant.h"
#include "game/GameFixture.h"
#include "game/任务/任务管理器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"

namespace test {

// The description keeps a literal {target}. Rows of plain quests return it unreplaced, while rows
// of chains fill in the current stage's target.
inline engine::Dictionary quest(std::string_view id, std::string_view type, std::string_view event, int64_t target,
                                engine::Array rewards = engine::Array()) {
    return engine::Dictionary{{"id", id},         {"name", std::string(id) + "名"},
                              {"desc", "做{target}次"}, {"event", event},
                              {"type", type},     {"target", target},
                              {"rewards", rewards}};
}

// A stage has no id. Its position in the chain's array identifies it, as in "c_0" for the first
// stage of chain "c".
inline engine::Dictionary stage(std::string_view name, int64_t target, engine::Array rewards = engine::Array()) {
    return engine::Dictionary{{"name", name}, {"target", target}, {"rewards", rewards}};
}

// With daily true the chain is listed in the "daily" tab and cleared by the daily reset; with
// false it belongs to "growth" and survives it.
inline engine::Dictionary chain(std::string_view id, std::string_view event, bool daily, engine::Array stages) {
    return engine::Dictionary{{"id", id},       {"name", std::string(id) + "名"}, {"desc", "累计{target}"},
                              {"event", event}, {"type", "loop"},                {"reset_daily", daily},
                              {"stages", stages}};
}

inline engine::Dictionary stones(int64_t n) { return engine::Dictionary{{"type", "灵石"}, {"count", n}}; }
inline engine::Dictionary item(std::string_view id, int64_t n, std::string_view type = "") {
    engine::Dictionary d{{"type", "物品"}, {"item_id", id}, {"count", n}};
    // The key is left out when no type is given, so that the manager infers the type from the item
    // id.
    if (!type.empty()) d.set("item_type", type);
    return d;
}

class QuestFixture : public GameFixture {
protected:
    QuestManager& qm() { return quests(); }

    // Replaces the table and empties the quest state.
    void use_table(engine::Array table) {
        // Claimed stages live in the chain records themselves, under "_claimed_stages", so
        // installing the same records again keeps them. The time of the last daily reset is not
        // touched either.
        qm()._设置任务表(table);
        qm().任务进度 = engine::Dictionary();
        qm().每日进度 = engine::Dictionary();
        qm().已领取任务 = engine::Array();
        qm().轮询进度 = engine::Dictionary();
        qm().轮询阶段 = engine::Dictionary();
        qm().轮询已完成 = engine::Array();
    }

    // Records the ids of 任务可领取 and counts 任务进度更新 from now on.
    void watch() {
        qm().任务可领取.connect(engine::Callable(&watcher_, "claimable", [this](std::string id) { claimable.push_back(id); }));
        qm().任务进度更新.connect(engine::Callable(&watcher_, "updated", [this] { ++updates; }));
        qm().任务领取成功.connect(
            engine::Callable(&watcher_, "claimed", [this](engine::Dictionary q) { claimed.push_back(q.get_string("id")); }));
    }

    void emit(std::string_view event, engine::Dictionary payload = engine::Dictionary()) { bus().emit(event, payload); }

    // The row of a quest in a tab, or {} when the tab does not list it.
    engine::Dictionary row(std::string_view tab, std::string_view id) {
        for (const engine::Variant& r : qm().获取任务列表(tab))
            if (r.dict_ref().get_string("id") == id) return r.dict_ref();
        return engine::Dictionary();
    }

    // Adds up all entries with the id, and skips bag elements that are not dictionaries.
    int64_t bag_count(std::string_view id) {
        int64_t n = 0;
        for (const engine::Variant& v : gd().背包物品)
            if (v.is_dict() && v.dict_ref().get_string("id") == id) n += v.dict_ref().get_int("count", 0);
        return n;
    }

    std::vector<std::string> claimable;
    std::vector<std::string> claimed;
    int updates = 0;

private:
    engine::Object watcher_;
};

}  // namespace test
