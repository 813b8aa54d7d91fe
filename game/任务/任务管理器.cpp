// The quest table, progress from game events, the collection recount, growth seeding and the
// daily reset.
#include "game/任务/任务管理器.h"

#include <charconv>

#include "engine/core/Callable.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/io/Resources.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

// Keeps quest progress: it builds a table from JSON, groups the records by event, and moves them
// on as bus events arrive. Handlers feed _推进, which adds to a stored count or reads a live value
// from GlobalData; bag changes go through a full recount instead. Single quests keep a count
// against one target, while loop quests keep a running total plus a stage index into a list of
// targets. 任务可领取 reports a quest that can be claimed and 任务进度更新 asks listeners to refresh. The
// table has to be loaded before the daily reset and the growth seeding, because both look quests
// up in it.
QuestManager* QuestManager::instance_ = nullptr;

namespace {

constexpr std::string_view kOrangePrefix = "achieve_equip_orange";

// The position of a name is cast straight to 事件, so this order must match the enumerators.
constexpr std::array<std::string_view, 10> kEventNames = {
    "战斗通关", "获得灵石", "角色等级", "学习功法", "功法操作", "分解装备", "使用药剂", "消耗灵石", "击杀怪物", "装备收集",
};

// A missing amount becomes 0, which _推进 ignores.
int64_t amount_of(const Variant& data) { return data.is_dict() ? data.dict_ref().get_int("amount", 0) : 0; }

bool has_string(const Array& list, std::string_view s) {
    for (const Variant& v : list)
        if (v.is_string() && v.as_string() == s) return true;
    return false;
}

// Whether v is the stage key "<id>_<stage>", without building the key.
bool is_stage_key(const Variant& v, std::string_view id, int64_t stage) {
    if (!v.is_string()) return false;
    std::string_view s = v.as_string();
    // The length test demands at least one character after the underscore, so a bare "<id>_" is no
    // match.
    if (s.size() <= id.size() + 1 || s.substr(0, id.size()) != id || s[id.size()] != '_') return false;
    char digits[24];
    auto r = std::to_chars(digits, digits + sizeof digits, stage);
    // The whole remainder is compared: for id "a" and stage 1, "a_1" matches but "a_12" does not.
    return s.substr(id.size() + 1) == std::string_view(digits, static_cast<size_t>(r.ptr - digits));
}

GlobalData* gd() { return GlobalData::instance(); }

// Without GlobalData the level is 0, which keeps quests with a positive unlock level closed.
int64_t player_level() {
    GlobalData* g = gd();
    return g != nullptr ? g->等级() : 0;
}

}  // namespace

QuestManager::QuestManager() : Node(节点名) {
    // The first manager created stays the instance; a second one neither replaces it nor clears it
    // when destroyed.
    if (instance_ == nullptr) instance_ = this;
}

QuestManager::~QuestManager() {
    if (instance_ == this) instance_ = nullptr;
}

QuestManager* QuestManager::instance() { return instance_; }

void QuestManager::_ready() {
    engine::Log::print("[启动流程] 8-QuestManager 开始：加载任务系统");
    // The order matters. The reset drops loop progress whose id is not in the table, so running it
    // before the load would lose growth chains; seeding comes last so that it works on the state
    // after the reset.
    _加载任务配置();
    _绑定事件();
    _检查每日重置();
    _初始化成长任务进度();
    engine::Log::print(engine::format("[启动流程] 8-QuestManager 初始化完成：任务数=%d", 全部任务.size()));
}

// ---- table ----------------------------------------------------------------------------------

QuestManager::事件 QuestManager::_事件类型(std::string_view 名称) {
    // An unknown name yields 其他, and such quests join no event group, so events do not advance
    // them.
    for (size_t i = 0; i < kEventNames.size(); ++i)
        if (kEventNames[i] == 名称) return static_cast<事件>(i);
    return 事件::其他;
}

void QuestManager::_加载任务配置() {
    engine::JsonReadResult r = engine::Resources::read_json(配置路径);
    // Each failure returns before _设置任务表, leaving the current table as it was.
    switch (r.status) {
        case engine::ReadStatus::MISSING:
            engine::Log::warning(engine::format("[任务管理器] 任务配置.json 不存在: %s", 配置路径));
            return;
        case engine::ReadStatus::CANNOT_OPEN:
            return;
        case engine::ReadStatus::INVALID:
            // The parser reports a position rather than a code; the line is the useful part.
            engine::Log::error(engine::format("[任务管理器] JSON解析失败: %d", r.line));
            return;
        case engine::ReadStatus::OK:
            break;
    }
    if (!r.value.is_array()) return;
    _设置任务表(r.value.as_array());
    engine::Log::print(engine::format("[任务管理器] 加载 %d 个任务", 全部任务.size()));
}

// Rebuilds the records, the id index and the event groups together, since the last two hold
// positions in _条目 and would point at wrong records otherwise.
void QuestManager::_设置任务表(const Array& 表) {
    全部任务 = 表;
    _条目.clear();
    _按ID索引.clear();
    for (auto& g : _按事件分组) g.clear();
    for (const Variant& v : 全部任务) {
        if (!v.is_dict()) continue;
        const Dictionary& d = v.dict_ref();
        条目 e;
        e.记录 = d;
        e.id = d.get_string("id");
        e.前置 = d.get_string("prev");
        e.事件类型 = _事件类型(d.get_string("event"));
        const std::string type = d.get_string("type");
        const bool reset = d.get_bool("reset_daily", true);
        // A "loop" is a daily round unless reset_daily is false, which makes it a growth chain. A
        // type that is neither "daily" nor "loop" falls through to achievement.
        if (type == "daily") e.类别 = 种类::每日任务;
        else if (type == "loop") e.类别 = reset ? 种类::每日轮询 : 种类::成长轮询;
        else e.类别 = 种类::成就;
        e.目标 = d.get_int("target", 1);
        e.解锁等级 = d.get_int("unlock_level", 0);
        // For a daily quest with reset_daily false, the claim survives the daily reset although
        // its progress is cleared.
        e.每日保留领取 = e.类别 == 种类::每日任务 && !reset;
        // Decides which tally a collection quest uses: ids with this prefix count orange items,
        // the others orange and yellow together.
        e.只计橙色 = e.id.compare(0, kOrangePrefix.size(), kOrangePrefix) == 0;
        // These achievements take their progress from GlobalData on each read, so 任务进度 holds
        // nothing for them.
        e.读取数值 = e.类别 == 种类::成就 && (e.事件类型 == 事件::角色等级 || e.事件类型 == 事件::学习功法);
        if (e.是轮询()) {
            const Variant* stages = d.find("stages");
            if (stages != nullptr && stages->is_array()) {
                // A malformed stage still takes a slot, with target 1, so later stages keep their
                // index and their claim keys.
                for (const Variant& s : stages->array_ref())
                    e.阶段目标.push_back(s.is_dict() ? s.dict_ref().get_int("target", 1) : 1);
            }
        }
        // The size before the push is the position this record will get. A repeated id overwrites
        // the entry: with "a" at 0 and 3, lookups find 3.
        _按ID索引[e.id] = _条目.size();
        _条目.push_back(std::move(e));
    }
    // Groups hold each id once, at the place of the record that won its id.
    for (size_t i = 0; i < _条目.size(); ++i) {
        const 条目& e = _条目[i];
        if (e.事件类型 == 事件::其他 || _按ID索引[e.id] != i) continue;
        _按事件分组[static_cast<size_t>(e.事件类型)].push_back(i);
    }
}

const QuestManager::条目* QuestManager::_查找(std::string_view 任务ID) const {
    auto it = _按ID索引.find(任务ID);
    return it == _按ID索引.end() ? nullptr : &_条目[it->second];
}

// ---- state reads ----------------------------------------------------------------------------

int64_t QuestManager::_阶段索引(std::string_view 任务ID) const {
    // A negative stored stage is read as 0, because the result is used to index the target list.
    const int64_t i = 轮询阶段.get_int(任务ID, 0);
    return i < 0 ? 0 : i;
}

int64_t QuestManager::_轮询累计(std::string_view 任务ID) const { return 轮询进度.get_int(任务ID, 0); }

bool QuestManager::_阶段已领取(const 条目& e, int64_t 阶段) const {
    const Variant* list = e.记录.find("_claimed_stages");
    if (list == nullptr || !list->is_array()) return false;
    for (const Variant& v : list->array_ref())
        if (is_stage_key(v, e.id, 阶段)) return true;
    return false;
}

bool QuestManager::_在轮询已完成(std::string_view 任务ID) const { return has_string(轮询已完成, 任务ID); }

void QuestManager::_加入轮询已完成(std::string_view 任务ID) {
    if (!_在轮询已完成(任务ID)) 轮询已完成.push_back(Variant(任务ID));
}

// Current values for the events that are read rather than counted; the other events give 0.
int64_t QuestManager::_成长读数(事件 类型) const {
    GlobalData* g = gd();
    if (g == nullptr) return 0;
    switch (类型) {
        case 事件::角色等级: return g->等级();
        case 事件::学习功法: return static_cast<int64_t>(g->已学习功法.size());
        case 事件::消耗灵石: return g->累计消耗灵石();
        default: return 0;
    }
}

// Moves past stages that are both reached and claimed, and stops at the first that is not. With
// targets 10, 20, 30, value 25 and stage 0 claimed, starting at 0 gives 1. A result equal to the
// number of stages means the chain is finished.
int64_t QuestManager::_越过已领阶段(const 条目& e, int64_t 索引, int64_t 值) const {
    const int64_t n = static_cast<int64_t>(e.阶段目标.size());
    while (索引 < n && 值 >= e.阶段目标[static_cast<size_t>(索引)] && _阶段已领取(e, 索引)) ++索引;
    return 索引;
}

int64_t QuestManager::_获取进度(std::string_view 任务ID) const {
    const 条目* e = _查找(任务ID);
    if (e == nullptr) return 0;
    if (e->是轮询()) {
        const int64_t n = static_cast<int64_t>(e->阶段目标.size());
        const int64_t i = _阶段索引(任务ID);
        // A growth chain past its last stage shows 0, while a daily round wraps: index 4 of 3
        // stages means stage 1.
        if (n == 0 || (e->类别 == 种类::成长轮询 && i >= n)) return 0;
        // The running total is capped at the stage target: a total of 70 against 50 reads 50.
        return std::min(_轮询累计(任务ID), e->阶段目标[static_cast<size_t>(i % n)]);
    }
    if (e->类别 == 种类::每日任务) return 每日进度.get_int(任务ID, 0);
    if (e->读取数值) return _成长读数(e->事件类型);
    return 任务进度.get_int(任务ID, 0);
}

// Writes to the store _获取进度 reads from. For achievements with a live value it does nothing.
void QuestManager::_设置进度(std::string_view 任务ID, int64_t 值) {
    const 条目* e = _查找(任务ID);
    if (e == nullptr) return;
    if (e->是轮询()) 轮询进度.set(任务ID, Variant(值));
    else if (e->类别 == 种类::每日任务) 每日进度.set(任务ID, Variant(值));
    else if (!e->读取数值) 任务进度.set(任务ID, Variant(值));
}

// For a growth chain the answer is about the current stage, or true once past the end. A daily
// round is never claimed as a whole, so a quest naming one as prev stays closed. An id missing
// from the table is still looked up in the claim list.
bool QuestManager::_任务已领取(std::string_view 任务ID) const {
    const 条目* e = _查找(任务ID);
    if (e != nullptr && e->类别 == 种类::成长轮询) {
        const int64_t n = static_cast<int64_t>(e->阶段目标.size());
        const int64_t i = _阶段索引(任务ID);
        return i >= n || _阶段已领取(*e, i);
    }
    if (e != nullptr && e->类别 == 种类::每日轮询) return false;
    return has_string(已领取任务, 任务ID);
}

bool QuestManager::_任务已完成(std::string_view 任务ID) const {
    const 条目* e = _查找(任务ID);
    if (e == nullptr) return false;
    if (e->是轮询()) {
        if (_在轮询已完成(任务ID)) return true;
        const int64_t n = static_cast<int64_t>(e->阶段目标.size());
        const int64_t i = _阶段索引(任务ID);
        if (e->类别 == 种类::成长轮询 && i >= n) return true;
        if (n == 0) return false;
        // Compares the uncapped total, so an overshoot counts as done.
        return _轮询累计(任务ID) >= e->阶段目标[static_cast<size_t>(i % n)];
    }
    return _获取进度(任务ID) >= e->目标;
}

// Needs the previous quest claimed, not merely completed, and the player at the unlock level or
// above.
bool QuestManager::_已开放(const 条目& e) const {
    if (!e.前置.empty() && !_任务已领取(e.前置)) return false;
    return e.解锁等级 <= player_level();
}

// ---- advancing ------------------------------------------------------------------------------

void QuestManager::记录击杀() {
    _推进(事件::击杀怪物, 1);
    // The lifetime total is separate from quest progress and stops at the integer limit instead of
    // wrapping.
    if (GlobalData* g = gd()) g->设置累计击杀(engine::num::add_sat(g->累计击杀(), 1));
}

void QuestManager::_推进任务(std::string_view 事件名, int64_t 增量) {
    const 事件 t = _事件类型(事件名);
    if (t != 事件::其他) _推进(t, 增量);
}

void QuestManager::_推进(事件 类型, int64_t 增量) {
    // Zero and negative amounts stop here, so an event cannot lower progress.
    if (增量 <= 0 || 类型 == 事件::其他) return;
    // By index: the signals below run listeners re-entrantly.
    const std::vector<size_t>& group = _按事件分组[static_cast<size_t>(类型)];
    for (size_t k = 0; k < group.size(); ++k) {
        const 条目& e = _条目[group[k]];
        if (!_已开放(e)) continue;
        if (e.是轮询()) {
            _推进轮询任务(e, 增量);
            continue;
        }
        const int64_t progress = _获取进度(e.id);
        if (progress >= e.目标) {
            // A level or skill-count achievement is reached by the change the event reports;
            // tell the list while it waits to be claimed.
            if (e.读取数值 && !_任务已领取(e.id)) {
                任务可领取.emit(e.id);
                任务进度更新.emit();
            }
            continue;
        }
        if (!e.读取数值) {
            // The overshoot is kept: 90 + 30 against a target of 100 stores 120. The next event
            // finds the target reached and skips the quest, so the claim signal comes once per
            // climb.
            const int64_t sum = progress + 增量;
            _设置进度(e.id, sum);
            if (sum >= e.目标) 任务可领取.emit(e.id);
        }
        任务进度更新.emit();
    }
}

void QuestManager::_推进轮询任务(const 条目& e, int64_t 增量) {
    const int64_t n = static_cast<int64_t>(e.阶段目标.size());
    if (n == 0 || _在轮询已完成(e.id)) return;
    const bool growth = e.类别 == 种类::成长轮询;
    int64_t index = _阶段索引(e.id);
    // A growth chain does not wrap. An index past the last stage is recorded as finished and its
    // progress is no longer touched.
    if (growth && index >= n) {
        _加入轮询已完成(e.id);
        return;
    }
    const int64_t target = e.阶段目标[static_cast<size_t>(index % n)];
    const int64_t before = _轮询累计(e.id);
    int64_t now = before + 增量;
    if (growth && (e.事件类型 == 事件::角色等级 || e.事件类型 == 事件::学习功法 || e.事件类型 == 事件::消耗灵石)) {
        // These chains take the live value in place of the sum, so the event only triggers the
        // reading and its amount does not count.
        now = _成长读数(e.事件类型);
        index = _越过已领阶段(e, index, now);
        轮询阶段.set(e.id, Variant(index));
    }
    轮询进度.set(e.id, Variant(now));
    if (growth && index >= n) {
        _加入轮询已完成(e.id);
        return;
    }
    // Signals only on the crossing. With target 50, going from 40 to 55 emits and from 55 to 60
    // does not.
    if (before < target && now >= target) 任务可领取.emit(e.id);
    任务进度更新.emit();
}

// Recounts the whole bag instead of adding to a count. Two 橙色 and three 黄色 items give orange 2 and
// high 5. If the group is empty it returns without a refresh signal.
void QuestManager::_检查装备收集任务() {
    const std::vector<size_t>& group = _按事件分组[static_cast<size_t>(事件::装备收集)];
    if (group.empty()) return;
    int64_t high = 0, orange = 0;
    if (GlobalData* g = gd()) {
        for (const Variant& v : g->背包物品) {
            if (!v.is_dict()) continue;
            const Variant* q = v.dict_ref().find("quality");
            if (q == nullptr || !q->is_string()) continue;
            const std::string& s = q->as_string();
            if (s == "橙色") {
                ++orange;
                ++high;
            } else if (s == "黄色") {
                ++high;
            }
        }
    }
    for (size_t k = 0; k < group.size(); ++k) {
        const 条目& e = _条目[group[k]];
        if (!_已开放(e)) continue;
        const int64_t value = e.只计橙色 ? orange : high;
        if (e.是轮询()) {
            const int64_t n = static_cast<int64_t>(e.阶段目标.size());
            int64_t index = _阶段索引(e.id);
            if (n == 0 || (e.类别 == 种类::成长轮询 && index >= n)) continue;
            // The chain follows the bag both ways.
            轮询进度.set(e.id, Variant(value));
            if (e.类别 == 种类::成长轮询) {
                index = _越过已领阶段(e, index, value);
                轮询阶段.set(e.id, Variant(index));
                if (index >= n) {
                    _加入轮询已完成(e.id);
                    continue;
                }
            }
            // Unlike event progress, this emits on each recount while the stage target is met, so
            // listeners must accept repeats.
            if (value >= e.阶段目标[static_cast<size_t>(index % n)]) 任务可领取.emit(e.id);
            continue;
        }
        // A reached collection quest stays reached when the items leave the bag.
        if (_获取进度(e.id) >= e.目标) continue;
        _设置进度(e.id, value);
        if (value >= e.目标) 任务可领取.emit(e.id);
    }
    任务进度更新.emit();
}

void QuestManager::_初始化成长任务进度() {
    for (size_t i = 0; i < _条目.size(); ++i) {
        const 条目& e = _条目[i];
        if (e.类别 != 种类::成长轮询 || e.阶段目标.empty()) continue;
        if (e.事件类型 == 事件::装备收集) {
            // One call recounts the complete collection group, so the chain needs no seeding of
            // its own here.
            _检查装备收集任务();
            continue;
        }
        // Chains for other events keep their stored total, as there is no live value to seed them
        // from.
        if (e.事件类型 != 事件::角色等级 && e.事件类型 != 事件::学习功法 && e.事件类型 != 事件::消耗灵石) continue;
        const int64_t value = _成长读数(e.事件类型);
        // A total of zero leaves the stored progress and stage untouched.
        if (e.事件类型 == 事件::消耗灵石 && value <= 0) continue;
        const int64_t n = static_cast<int64_t>(e.阶段目标.size());
        轮询进度.set(e.id, Variant(value));
        // Starts from stage 0 rather than the stored index, so the stage follows from the live
        // value and the recorded claims.
        const int64_t index = _越过已领阶段(e, 0, value);
        轮询阶段.set(e.id, Variant(index));
        if (index >= n) _加入轮询已完成(e.id);
        else if (value >= e.阶段目标[static_cast<size_t>(index)]) 任务可领取.emit(e.id);
    }
}

// ---- listeners ------------------------------------------------------------------------------

void QuestManager::_绑定事件() {
    EventBus* bus = EventBus::instance();
    // The flag prevents a second subscription, which would count each event twice. With no bus it
    // stays unset, so a later call can still subscribe.
    if (bus == nullptr || _已绑定) return;
    _已绑定 = true;
    auto bind = [&](std::string_view event, const char* name, void (QuestManager::*fn)(const Variant&)) {
        // The handler pointer is copied into the callback, because the callback outlives this
        // method's parameters.
        bus->on(event, engine::Callable(this, name, [this, fn](const Variant& v) { (this->*fn)(v); }));
    };
    bind("战斗结束", "_on_战斗结束", &QuestManager::_on_战斗结束);
    bind("灵石获得", "_on_灵石获得", &QuestManager::_on_灵石获得);
    bind("等级提升", "_on_等级提升", &QuestManager::_on_等级提升);
    bind("功法已解锁", "_on_功法解锁", &QuestManager::_on_功法解锁);
    bind("功法已升级", "_on_功法操作", &QuestManager::_on_功法操作);
    bind("装备已分解", "_on_装备分解", &QuestManager::_on_装备分解);
    bind("药剂已使用", "_on_药剂使用", &QuestManager::_on_药剂使用);
    bind("灵石消耗", "_on_灵石消耗", &QuestManager::_on_灵石消耗);
    bind("物品更新", "_on_物品更新", &QuestManager::_on_物品更新);
}

void QuestManager::_on_战斗结束(const Variant& 数据) {
    if (!数据.is_dict()) return;
    const Variant* r = 数据.dict_ref().find("结果");
    // A result other than the string "胜利" moves neither the quest nor the lifetime total.
    if (r == nullptr || !r->is_string() || r->as_string() != "胜利") return;
    _推进(事件::战斗通关, 1);
    if (GlobalData* g = gd()) g->设置累计通关(engine::num::add_sat(g->累计通关(), 1));
}

void QuestManager::_on_灵石获得(const Variant& 数据) { _推进(事件::获得灵石, amount_of(数据)); }
// The 1 matters for quests that count level-ups; level achievements and growth chains read the
// level itself.
void QuestManager::_on_等级提升(const Variant&) { _推进(事件::角色等级, 1); }

// An unlock counts as learning and also as an operation, so it advances both groups.
void QuestManager::_on_功法解锁(const Variant&) {
    _推进(事件::学习功法, 1);
    _推进(事件::功法操作, 1);
}

void QuestManager::_on_功法操作(const Variant&) { _推进(事件::功法操作, 1); }

void QuestManager::_on_装备分解(const Variant& 数据) {
    const int64_t n = amount_of(数据);
    _推进(事件::分解装备, n);
    // A malformed negative amount must not lower the lifetime count.
    if (GlobalData* g = gd(); g != nullptr && n > 0) g->设置累计分解装备(engine::num::add_sat(g->累计分解装备(), n));
}

void QuestManager::_on_药剂使用(const Variant& 数据) {
    const int64_t n = amount_of(数据);
    _推进(事件::使用药剂, n);
    if (GlobalData* g = gd(); g != nullptr && n > 0) g->设置累计使用药剂(engine::num::add_sat(g->累计使用药剂(), n));
}

void QuestManager::_on_灵石消耗(const Variant& 数据) { _推进(事件::消耗灵石, amount_of(数据)); }
// The payload is ignored because the bag is recounted. The market's reward payouts emit this event
// too.
void QuestManager::_on_物品更新(const Variant&) { _检查装备收集任务(); }

// ---- daily reset ----------------------------------------------------------------------------

void QuestManager::_检查每日重置() {
    const int64_t now = engine::Clock::unix_time_int();
    const engine::DateTime last = engine::Clock::from_unix(上次每日重置, false);
    const engine::DateTime today = engine::Clock::from_unix(now, false);
    // Login days are counted by SaveManager once per day; a loaded quest state adds none.
    if (last.year != today.year || last.month != today.month || last.day != today.day) _重置每日任务();
    上次每日重置 = now;
    if (GlobalData* g = gd(); g != nullptr && g->登录天数() <= 0) g->设置登录天数(1);
}

// Clears daily state and keeps achievements and growth chains. It emits no signal itself.
void QuestManager::_重置每日任务() {
    每日进度.clear();

    // The kept entries are collected in new containers and assigned afterwards, so nothing is
    // removed from a container while it is being walked.
    Dictionary progress, stages;
    for (const auto& [id, value] : 轮询进度) {
        const 条目* e = _查找(id);
        // Progress with an id unknown to the table is dropped together with that of daily rounds.
        if (e == nullptr || e->类别 != 种类::成长轮询) continue;
        progress.set(id, value);
        stages.set(id, Variant(轮询阶段.get_int(id, 0)));
    }
    轮询进度 = progress;
    轮询阶段 = stages;

    Array completed;
    for (const Variant& v : 轮询已完成) {
        if (!v.is_string()) continue;
        const 条目* e = _查找(v.as_string());
        if (e != nullptr && e->类别 == 种类::成长轮询) completed.push_back(v);
    }
    轮询已完成 = completed;

    // Daily rounds lose their stage claims here, so _阶段已领取 reports their stages as open again.
    for (条目& e : _条目)
        if (e.类别 == 种类::每日轮询 && e.记录.has("_claimed_stages")) e.记录.set("_claimed_stages", Array());

    Array claimed;
    for (const Variant& v : 已领取任务) {
        const 条目* e = v.is_string() ? _查找(v.as_string()) : nullptr;
        // Claims with an unknown id are kept, unlike loop progress, so a quest whose prev names
        // one can still open. Of the daily quests, only those marked 每日保留领取 stay claimed.
        if (e == nullptr || e->类别 == 种类::成就 || e->类别 == 种类::成长轮询 || e->每日保留领取) claimed.push_back(v);
    }
    已领取任务 = claimed;

    engine::Log::print("[任务管理器] 每日任务已重置");
}
