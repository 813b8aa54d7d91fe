// The market's three reward cards: presses, rewarded videos with their time-outs, payouts and
// the state a claim leaves in GlobalData.
#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/io/Resources.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/StyleBoxFlat.h"
#include "game/主界面/集市提示.h"
#include "game/主界面/集市面板.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/自动加载/广告管理器.h"

using namespace engine;

namespace {

// Runs the reward cards from the button press to the payout and the saved claim. A press either
// draws items at once or asks for a rewarded video, whose answer or time-out comes back with the
// card index and a request serial. Card index 1 has two steps: stage_ goes from 0 to 1 with the
// free draw and to 2 with the double one, and claimed_[1] is true exactly at 2. Set-up must run
// first, since it fills stones_ and reward_buttons_. A payout marks its card before saving; a
// refused one leaves it open for another press.
constexpr std::string_view kFirstCaption[集市面板::奖励卡片数] = {"观看广告", "领取双倍", "额外奖励"};
constexpr std::string_view kDoubleCaption = "看广告双倍";
// The space check and the actual add in _抽取换界石 must pass the same type, or the check would speak
// for a different kind of item.
constexpr std::string_view kStoneType = "换界石";

const char* 布尔(bool b) { return b ? "true" : "false"; }

// Puts "、" between names: {"甲", "乙"} gives "甲、乙", and an empty list gives an empty string.
std::string 连接(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty()) out += "、";
        out += n;
    }
    return out;
}

}  // namespace

// Node names count from 1 and the code from 0, so index 0 gives "奖励卡片容器/奖励卡片1/VBox/奖励按钮".
std::string 集市面板::奖励按钮路径(int 索引) { return format("奖励卡片容器/奖励卡片%d/VBox/奖励按钮", 索引 + 1); }

// An index outside the cards answers false instead of reading past the array.
bool 集市面板::奖励已领取(int 索引) const {
    return 索引 >= 0 && 索引 < 奖励卡片数 && claimed_[size_t(索引)];
}

bool 集市面板::奖励已超时(int 索引) const {
    return 索引 >= 0 && 索引 < 奖励卡片数 && timed_out_[size_t(索引)];
}

// Null for an index out of range and for a card whose button set-up did not find, so callers test
// the result before using it.
Button* 集市面板::奖励按钮(int 索引) const {
    return 索引 >= 0 && 索引 < 奖励卡片数 ? reward_buttons_[size_t(索引)].get() : nullptr;
}

// ---- set-up ----------------------------------------------------------------------------------

void 集市面板::_初始化奖励卡片() {
    _加载换界石列表();
    // A new panel shows the cards as the last one left them in this process.
    if (GlobalData* gd = GlobalData::instance()) {
        const Array& flags = gd->集市奖励已领取;
        for (int i = 0; i < 奖励卡片数; ++i) {
            // The stored array may be shorter or hold other types; a missing or non-bool entry
            // counts as not claimed.
            claimed_[size_t(i)] = size_t(i) < flags.size() && flags[size_t(i)].is_bool() && flags[size_t(i)].as_bool();
        }
        // Brings the stored stage and flag of card index 1 into agreement. A true flag with stage
        // 0 becomes stage 2, and stage 2 with a false flag becomes claimed; a stored 7 is first
        // clamped to 2.
        stage_ = std::clamp<int64_t>(gd->集市奖励2双倍阶段, 0, 2);
        if (claimed_[1]) stage_ = 2;
        claimed_[1] = stage_ == 2;
    }
    // Waits and time-outs are not carried over from an earlier panel, so no card starts out
    // blocked by waiting_.
    timed_out_ = {};
    waiting_ = {};
    for (int i = 0; i < 奖励卡片数; ++i) {
        const std::string path = 奖励按钮路径(i);
        auto* b = get_node_as<Button>(path);
        if (b == nullptr) {
            Log::error(format("[集市奖励] 找不到按钮: %s", path));
            // One missing button does not stop the set-up of the other cards.
            continue;
        }
        reward_buttons_[size_t(i)] = b;
        b->pressed.connect(Callable(this, format("点击奖励卡片%d", i + 1), [this, i] { 点击奖励卡片(i); }));
    }
    _显示奖励卡片();
}

void 集市面板::_加载换界石列表() {
    // Emptied before the read, so a failed read leaves no stones and the draw simply yields
    // nothing.
    stones_ = Array();
    // A plain packaged read: the list ships with the game.
    const JsonReadResult r = Resources::read_json(换界石列表路径);
    if (r.status != ReadStatus::OK || !r.value.is_array()) {
        Log::warning(format("[集市奖励] 换界石列表读取失败: %s", 换界石列表路径));
        return;
    }
    for (const Variant& v : r.value.array_ref()) {
        // Entries that are not dictionaries are dropped here, which keeps them from taking a share
        // of the random draws.
        if (!v.is_dict()) continue;
        const Dictionary& e = v.dict_ref();
        stones_.push_back(Dictionary{{"编号", e.get_string("编号")}, {"名称", e.get_string("名称")}});
    }
}

// Repaints each card from claimed_ alone; the caption of card index 1 also depends on stage_, so
// both must be set before this runs.
void 集市面板::_显示奖励卡片() {
    for (int i = 0; i < 奖励卡片数; ++i) {
        if (claimed_[size_t(i)]) {
            _设置已领取(i);
        } else {
            _恢复奖励按钮(i);
        }
    }
}

// ---- presses and videos ----------------------------------------------------------------------

void 集市面板::点击奖励卡片(int 索引) {
    // From here on the index is known to be valid, and the private steps below use it as an array
    // index without testing it again.
    if (索引 < 0 || 索引 >= 奖励卡片数) return;
    const size_t i = size_t(索引);
    const Array flags{claimed_[0], claimed_[1], claimed_[2]};
    Log::print(format("[集市奖励] 点击奖励卡片%d, 已领取状态: %s, 双倍阶段: %d", 索引 + 1, Variant(flags).to_text(),
                      stage_));
    Button* b = 奖励按钮(索引);
    if (b == nullptr) return;  // logged at set-up: this card cannot be claimed
    Log::print(format("[集市奖励] 找到按钮: %s, disabled=%s", b->path(), 布尔(b->is_disabled())));
    if (claimed_[i]) {
        显示提示("该奖励已领取", 集市提示::浅灰色);
        return;
    }
    // A video already asked for: one request at a time.
    if (waiting_[i]) return;
    // The first claim on card index 1 needs no video. It returns before the button is disabled, so
    // a refused draw has nothing to restore.
    if (索引 == 1 && stage_ == 0) {
        _领取换界石();
        return;
    }
    // This exact text is also a marker: _广告超时 acts only while the button still shows it.
    b->set_text(广告加载中);
    b->set_disabled(true);
    _请求广告(索引);
}

void 集市面板::_请求广告(int 索引) {
    const size_t i = size_t(索引);
    AdManager* ads = AdManager::instance();
    Log::print(format("[集市奖励] AdManager=%s", ads != nullptr ? ads->path() : std::string("null")));
    // Without an ad manager the reward is paid at once, with no serial, wait or time-out involved.
    if (ads == nullptr) {
        static constexpr const char* lines[] = {"[集市奖励] 桌面环境，直接发放灵石奖励", "[集市奖励] 桌面环境，直接双倍领取",
                                                "[集市奖励] 桌面环境，直接发放宝石精华奖励"};
        Log::print(lines[i]);
        if (索引 == 0) _发放灵石();
        if (索引 == 1) _完成双倍领取();
        if (索引 == 2) _发放宝石精华();
        return;
    }
    // The state is set before the video is requested, so an answer that arrives during the call
    // already finds waiting_ true and its own serial current.
    timed_out_[i] = false;
    waiting_[i] = true;
    // Each request gets a new number. If request 1 times out and the player presses again, request
    // 2 is current and a late answer carrying 1 is ignored.
    const uint64_t serial = ++request_[i];
    // Bound to the panel: an answer after the panel has gone is skipped by the ad manager.
    ads->show_reward_video(AdManager::激励视频广告位ID, Callable(this, format("_广告回调%d", 索引 + 1), [this, 索引, serial] {
                               _广告回调(索引, serial);
                           }));
    Log::print("[集市奖励] show_reward_video 已调用");
    // The timer is not cancelled by an answer; _广告超时 decides when it fires whether there is still
    // something to undo.
    wait_seconds(广告超时秒, [this, 索引, serial] { _广告超时(索引, serial); });
}

void 集市面板::_广告回调(int 索引, uint64_t 序号) {
    const size_t i = size_t(索引);
    if (索引 == 0) Log::print("[集市奖励] 灵石广告回调触发");
    // Covers a late answer with no new press since the time-out. After a new press timed_out_ is
    // false again, and the serial test below takes over.
    if (timed_out_[i]) {
        static constexpr const char* lines[] = {"[集市奖励] 灵石奖励已超时，跳过", "[集市奖励] 双倍奖励已超时，跳过",
                                                "[集市奖励] 宝石奖励已超时，跳过"};
        Log::print(lines[i]);
        return;
    }
    // An answer to an earlier request, or one that comes after the claim, would pay twice.
    if (序号 != request_[i] || !waiting_[i] || claimed_[i]) {
        Log::print(format("[集市奖励] 卡片%d 过期的广告回调，跳过", 索引 + 1));
        return;
    }
    // Cleared before the payout, so a second answer with the same serial fails the waiting_ test.
    waiting_[i] = false;
    if (索引 == 0) _发放灵石();
    if (索引 == 1) _完成双倍领取();
    if (索引 == 2) _发放宝石精华();
}

// Gives the button back when a video has not answered in time. A timer from an older request, or
// one whose card is already claimed, does nothing.
void 集市面板::_广告超时(int 索引, uint64_t 序号) {
    const size_t i = size_t(索引);
    if (序号 != request_[i] || claimed_[i] || timed_out_[i]) return;
    Button* b = 奖励按钮(索引);
    // An answer refused for a full bag has already restored the caption, so the changed text tells
    // the timer that the wait is over.
    if (b == nullptr || b->text() != 广告加载中) return;
    // With this set, an answer to the timed-out request pays nothing until a new press starts
    // another request.
    timed_out_[i] = true;
    waiting_[i] = false;
    _恢复奖励按钮(索引);
    Log::print(format("[集市奖励] 卡片%d 广告超时，恢复按钮状态", 索引 + 1));
}

// ---- payouts ---------------------------------------------------------------------------------

void 集市面板::_发放灵石() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    waiting_[0] = false;
    // The stones are bag items: a full bag would swallow them, and the card would be spent.
    if (!gd->可全部放入({{灵石ID, "材料", 灵石奖励数}})) {
        _恢复奖励按钮(0);
        显示提示("背包已满，灵石奖励无法领取！", 集市提示::红色);
        Log::print("[集市奖励] 背包已满，灵石奖励未发放");
        return;
    }
    gd->增加灵石(灵石奖励数);
    // Marked before the save and the event below, so code that runs during them already sees the
    // card as claimed.
    claimed_[0] = true;
    _设置已领取(0);
    _绑定余额();
    显示提示(format("获得灵石 +%d", 灵石奖励数), 集市提示::金色);
    Log::print(format("[集市奖励] 领取灵石奖励：+%d", 灵石奖励数));
    if (SaveManager* save = SaveManager::instance()) save->保存分片(SaveManager::当前槽位, SaveManager::分片_背包);
    if (EventBus* bus = EventBus::instance()) bus->emit("物品更新", Dictionary());
    _保存奖励状态();
}

void 集市面板::_发放宝石精华() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    waiting_[2] = false;
    const bool fits = gd->可全部放入({{宝石精华ID, "宝石材料", 宝石精华奖励数}});
    // The add is attempted only if the space check passed, and a failed add is treated like a full
    // bag: the card stays unclaimed.
    if (!fits || !gd->添加物品(宝石精华ID, "宝石精华", 宝石精华奖励数, "宝石材料")) {
        _恢复奖励按钮(2);
        显示提示("背包已满，宝石精华无法领取！", 集市提示::红色);
        Log::print("[集市奖励] 背包已满，宝石精华未发放");
        return;
    }
    claimed_[2] = true;
    _设置已领取(2);
    显示提示(format("获得宝石精华 +%d", 宝石精华奖励数), 集市提示::紫色);
    Log::print(format("[集市奖励] 领取宝石精华奖励：+%d", 宝石精华奖励数));
    if (SaveManager* save = SaveManager::instance()) save->保存分片(SaveManager::当前槽位, SaveManager::分片_背包);
    if (EventBus* bus = EventBus::instance()) bus->emit("物品更新", Dictionary());
    _保存奖励状态();
}

// Draws first, checks the whole batch, then adds. 双倍 changes only the log text; the doubling comes
// from calling this a second time. On refusal the drawn stones are discarded, so the next attempt
// draws anew.
集市面板::抽取结果 集市面板::_抽取换界石(bool 双倍) {
    抽取结果 out;
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return out;
    // Ten draws with repetition; an empty list or an empty id gives nothing for a draw.
    struct Draw {
        std::string id;
        std::string name;
    };
    std::vector<Draw> draws;
    for (int n = 0; n < 换界石抽取数 && !stones_.empty(); ++n) {
        // The range includes both ends, hence size - 1; the loop condition keeps an empty list
        // from reaching this line.
        const int64_t k = Random::range_int(0, static_cast<int64_t>(stones_.size()) - 1);
        const Variant& v = stones_[size_t(k)];
        if (!v.is_dict()) continue;
        const std::string id = v.dict_ref().get_string("编号");
        if (id.empty()) continue;
        draws.push_back({id, v.dict_ref().get_string("名称")});
    }
    // All of them fit, or none is added: the claim waits until the player makes room.
    std::vector<GlobalData::放入项> items;
    items.reserve(draws.size());
    for (const Draw& d : draws) items.push_back({d.id, kStoneType, 1});
    if (!gd->可全部放入(std::span<const GlobalData::放入项>(items))) {
        // Counts how many stones fit from the front. If 7 of 10 do, 无法放入 is 3. The full batch has
        // just failed, so a non-empty one reports at least 1.
        size_t fit = 0;
        while (fit < items.size() && gd->可全部放入(std::span<const GlobalData::放入项>(items.data(), fit + 1))) ++fit;
        out.无法放入 = static_cast<int64_t>(items.size() - fit);
        Log::print(format("[集市] %s换界石背包已满，本次未领取: %d/%d 无法放入", 双倍 ? "双倍-" : "", out.无法放入,
                          static_cast<int64_t>(items.size())));
        return out;
    }
    for (const Draw& d : draws) {
        if (gd->添加物品(d.id, d.name, 1, kStoneType)) {
            out.获得.push_back(d.name);
            Log::print(双倍 ? format("[集市] 双倍领取换界石: %s(%s)", d.name, d.id)
                            : format("[集市] 领取换界石: %s(%s)", d.name, d.id));
        } else {
            ++out.丢弃;
            Log::print(双倍 ? format("[集市] 双倍-换界石背包已满，丢弃: %s(%s)", d.name, d.id)
                            : format("[集市] 换界石背包已满，丢弃: %s(%s)", d.name, d.id));
        }
    }
    const auto gained = static_cast<int64_t>(out.获得.size());
    Log::print(双倍 ? format("[集市] 双倍领取换界石: 获得=%d 丢弃=%d", gained, out.丢弃)
                    : format("[集市] 领取换界石: 获得=%d 丢弃=%d", gained, out.丢弃));
    return out;
}

void 集市面板::_领取换界石() {
    const 抽取结果 r = _抽取换界石(false);
    // Nothing was added and stage_ is still 0, so the next press tries the free draw again.
    if (r.无法放入 > 0) {
        显示提示(format("背包已满，%d个换界石无法领取！", r.无法放入), 集市提示::红色);
        return;
    }
    if (!r.获得.empty()) 显示提示(format("获得：%s", 连接(r.获得)), 集市提示::绿色);
    if (r.丢弃 > 0) 显示提示(format("背包已满，%d个换界石无法领取！", r.丢弃), 集市提示::红色);
    if (r.获得.empty() && r.丢弃 == 0) 显示提示("暂无换界石可领取", 集市提示::暖橙色);
    // Must precede _恢复奖励按钮, which picks the double caption from stage_. An empty draw also moves
    // on to stage 1.
    stage_ = 1;
    _恢复奖励按钮(1);
    Log::print(format("[集市奖励] 领取换界石：%s", 连接(r.获得)));
    if (EventBus* bus = EventBus::instance()) bus->emit("物品更新", Dictionary());
    if (SaveManager* save = SaveManager::instance()) save->保存分片(SaveManager::当前槽位, SaveManager::分片_背包);
    _保存奖励状态();
}

void 集市面板::_完成双倍领取() {
    waiting_[1] = false;
    const 抽取结果 r = _抽取换界石(true);
    if (r.无法放入 > 0) {
        // stage_ stays 1 here, so the button shows the double caption again and a new press asks
        // for another video.
        _恢复奖励按钮(1);
        显示提示(format("背包已满，%d个换界石无法领取！", r.无法放入), 集市提示::红色);
        return;
    }
    stage_ = 2;
    claimed_[1] = true;
    _设置已领取(1);
    if (!r.获得.empty()) 显示提示(format("双倍获得：%s", 连接(r.获得)), 集市提示::绿色);
    if (r.丢弃 > 0) 显示提示(format("背包已满，%d个换界石无法领取！", r.丢弃), 集市提示::红色);
    Log::print("[集市奖励] 双倍领取换界石完成");
    if (EventBus* bus = EventBus::instance()) bus->emit("物品更新", Dictionary());
    if (SaveManager* save = SaveManager::instance()) save->保存分片(SaveManager::当前槽位, SaveManager::分片_背包);
    _保存奖励状态();
}

// ---- looks and state -------------------------------------------------------------------------

void 集市面板::_设置已领取(int 索引) {
    Button* b = 奖励按钮(索引);
    if (b == nullptr) return;
    b->set_text(已领取文字);
    b->set_disabled(true);
    b->set_all_styles(claimed_style_);
    b->add_theme_stylebox_override("disabled", claimed_style_);
    b->add_theme_color_override("font_disabled_color", Color(0.85, 0.85, 0.85, 1));
}

void 集市面板::_恢复奖励按钮(int 索引) {
    Button* b = 奖励按钮(索引);
    if (b == nullptr) return;
    // Card index 1 reads "领取双倍" at stage 0 and "看广告双倍" from stage 1; the other cards keep one
    // caption.
    b->set_text(索引 == 1 && stage_ >= 1 ? kDoubleCaption : kFirstCaption[size_t(索引)]);
    b->set_disabled(false);
    b->set_all_styles(reward_style_);
    // The waiting look is prepared while the button is enabled, so disabling it on a press is
    // enough to show it.
    b->add_theme_stylebox_override("disabled", reward_wait_style_);
    b->add_theme_color_override("font_disabled_color", UiColors::GOLD_MUTED);
}

// GlobalData takes the values first and the settings shard is saved after. Without a SaveManager
// the claim still reaches the next panel through GlobalData.
void 集市面板::_保存奖励状态() {
    if (GlobalData* gd = GlobalData::instance()) {
        gd->集市奖励已领取 = Array{claimed_[0], claimed_[1], claimed_[2]};
        gd->集市奖励2双倍阶段 = stage_;
    }
    if (SaveManager* save = SaveManager::instance()) save->保存分片(SaveManager::当前槽位, SaveManager::分片_设置);
}
