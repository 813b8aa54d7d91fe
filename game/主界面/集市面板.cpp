/*
 * Builds the market page and carries out its trades against the bag and the stone balance in
 * GlobalData. The constructor lays out the fixed blocks; _ready then loads the catalogue, makes
 * the tabs and selects the first category. Selecting a category queues its goods in pending_, with
 * next_ as the read position, and _process turns them into cards. A card's buttons call 出售, 兑换 or
 * 打开数量弹框, and the dialog leads back to 兑换. Each trade checks room and funds before it changes
 * anything, and a completed one saves, refreshes the balance and reports through the prompt.
 */
#include "game/主界面/集市面板.h"

#include <cmath>
#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Strings.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/集市提示.h"
#include "game/主界面/集市数量弹框.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/弹框外观.h"
#include "game/遗物生成器.h"
#include "platform/RemoteConfig.h"

using namespace engine;
using C = UiColors;

namespace {

constexpr Color kSellColor{0.3, 0.85, 0.45, 1};
constexpr Color kBalanceColor{1, 0.85, 0.3, 1};
constexpr double kTop[] = {0, 96, 316, 388};  // balance, reward cards, tabs, list

// Pins a block to the panel's full width less 16 px on either side. top and bottom count from the
// panel's upper edge; with to_end the bottom offset counts from its lower edge instead, so it must
// be negative to stay inside, as the list's -12 does.
void 放在(Control* c, double top, double bottom, bool to_end = false) {
    c->set_anchor(SIDE_LEFT, 0);
    c->set_anchor(SIDE_RIGHT, 1);
    c->set_anchor(SIDE_TOP, 0);
    c->set_anchor(SIDE_BOTTOM, to_end ? 1 : 0);
    c->set_offset(SIDE_LEFT, 16);
    c->set_offset(SIDE_RIGHT, -16);
    c->set_offset(SIDE_TOP, top);
    c->set_offset(SIDE_BOTTOM, bottom);
}

// cost × n, or the largest whole number when it leaves the 64-bit range (nobody holds that
// many stones, and no bag takes that many).
int64_t 乘积(int64_t a, int64_t b) {
    int64_t r = 0;
    return __builtin_mul_overflow(a, b, &r) ? std::numeric_limits<int64_t>::max() : r;
}

}  // namespace

void 集市面板::注册场景() {
    SceneRegistry::global().add(场景路径, [] { return new 集市面板(); });
}

集市面板::集市面板() : Control("集市面板") {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);

    auto* card = add_child(new PanelContainer("余额卡片"));
    放在(card, 12, 84);
    auto style = StyleBoxFlat::make_rounded(C::PANEL, 12, 1, C::GOLD_MUTED.with_alpha(0.6f));
    style->set_content_margin_all(12);
    card->set_style(style);
    auto* row = card->add_child(new HBoxContainer("余额行"));
    row->set_separation(12);
    弹框外观::标签(row, "余额图标", "💎 灵石", 26, C::TEXT);
    balance_ = 弹框外观::标签(row, "余额标签", "0", 30, kBalanceColor);

    auto* rewards = add_child(new HBoxContainer("奖励卡片容器"));
    // Each block ends 12 px above the next: the reward cards run from 96 to 304 and the tabs from
    // 316 to 376, ahead of the list at 388.
    放在(rewards, kTop[1], kTop[2] - 12);
    rewards->set_separation(12);
    _构建奖励卡片(rewards);

    auto* tabs = add_child(new HBoxContainer("分类Tab容器"));
    放在(tabs, kTop[2], kTop[3] - 12);
    tabs->set_separation(6);
    tabs_ = tabs;

    auto* scroll = add_child(new ScrollContainer("滚动容器"));
    放在(scroll, kTop[3], -12, true);
    scroll->set_horizontal_mode(ScrollMode::DISABLED);
    auto* list = scroll->add_child(new VBoxContainer("商品列表容器"));
    list->set_h_size_flags(SIZE_EXPAND_FILL);
    list->set_separation(12);
    list_ = list;
}

void 集市面板::_构建奖励卡片(Control* 容器) {
    struct Card {
        const char* icon;
        const char* title;
        const char* reward;
        const char* desc;
        const char* button;
    };
    static constexpr Card cards[] = {{"💎", "灵石福利", "灵石 ×100000", "观看视频领取", "观看广告"},
                                     {"🔮", "换界石礼包", "换界石 ×10", "立即领取，看视频再得 10 枚", "领取双倍"},
                                     {"✨", "宝石精华", "宝石精华 ×100", "观看视频领取", "额外奖励"}};
    // These three styles are members because they outlive this call: the buttons share the first
    // two, and the third is only prepared here.
    reward_style_ = StyleBoxFlat::make_rounded(Color(0.45, 0.35, 0.12, 1), 10, 2, C::GOLD);
    reward_wait_style_ = StyleBoxFlat::make_rounded(Color(0.25, 0.22, 0.15, 1), 10, 1, C::GOLD_MUTED);
    claimed_style_ = StyleBoxFlat::make_rounded(Color(0.6, 0.6, 0.6, 0.5), 10);
    for (int i = 0; i < 3; ++i) {
        // The node names count from 1, while the reward methods take a card index from 0 to 2.
        auto* card = 容器->add_child(new PanelContainer(format("奖励卡片%d", i + 1)));
        card->set_h_size_flags(SIZE_EXPAND_FILL);
        auto style = StyleBoxFlat::make_rounded(C::PANEL_LIGHT, 12, 2, C::GOLD_MUTED);
        style->set_content_margin_all(10);
        card->set_style(style);
        auto* box = card->add_child(new VBoxContainer("VBox"));
        box->set_separation(4);
        弹框外观::标签(box, "标题", format("%s %s", cards[i].icon, cards[i].title), 20, C::GOLD)
            ->set_horizontal_alignment(HAlign::CENTER);
        弹框外观::标签(box, "奖励", cards[i].reward, 22, kBalanceColor)->set_horizontal_alignment(HAlign::CENTER);
        auto* desc = 弹框外观::标签(box, "说明", cards[i].desc, 15, C::TEXT_DIM);
        desc->set_autowrap(true);
        desc->set_horizontal_alignment(HAlign::CENTER);
        desc->set_v_size_flags(SIZE_EXPAND_FILL);
        auto* b = box->add_child(new Button("奖励按钮", cards[i].button));
        b->set_font_size(20);
        b->set_font_color(C::GOLD);
        b->set_custom_minimum_size({0, 52});
        b->set_all_styles(reward_style_);
        b->add_theme_stylebox_override("disabled", reward_wait_style_);
    }
}

void 集市面板::_ready() {
    tab_on_ = StyleBoxFlat::make_rounded(Color(0.45, 0.35, 0.12, 1), 10, 2, C::GOLD);
    tab_off_ = StyleBoxFlat::make_rounded(C::BUTTON, 10, 1, C::LINE);
    _绑定余额();
    _初始化奖励卡片();
    _加载目录();
    _构建分类();
    // Added after the fixed blocks and before the first category is selected. Until this line 显示提示
    // does nothing, because prompt_ is still null.
    prompt_ = add_child(new 集市提示());
    if (!categories_.empty()) 切换分类(categories_[0].as_dict().get_string("id"));
}

// ---- catalogue, tabs and cards ---------------------------------------------------------------

void 集市面板::_加载目录() {
    // Cleared before reading, so a failed read leaves no categories: the page then has no tabs,
    // and _ready selects nothing.
    categories_ = Array();
    const RemoteConfig* rc = RemoteConfig::instance();
    const Variant data = rc != nullptr ? rc->读取JSON(目录路径) : Variant();
    if (!data.is_dict()) {
        Log::warning("集市兑换列表.json 读取失败（远程+本地均不可用）");
        return;
    }
    for (const Variant& c : data.as_dict().get_array("categories").items()) {
        if (!c.is_dict()) continue;
        const std::string id = c.as_dict().get_string("id");
        // These two categories are dropped here, so neither the tabs nor the goods list ever sees
        // them.
        if (id == "scroll" || id == "relic") continue;
        categories_.push_back(c);
    }
}

void 集市面板::_构建分类() {
    if (tabs_ == nullptr) return;
    弹框外观::清空子节点(tabs_);
    // One tab per category in the same order, because 切换分类 pairs tab i with categories_[i]. Adding
    // another child to this row would shift the highlight.
    for (const Variant& c : categories_.items()) {
        const Dictionary cat = c.as_dict();
        const std::string id = cat.get_string("id");
        auto* b = tabs_->add_child(new Button(format("分类_%s", id),
                                              format("%s %s", cat.get_string("icon"), cat.get_string("name"))));
        // The tabs share the row, so every category stays in sight on a narrow screen.
        b->set_font_size(20);
        b->set_custom_minimum_size({0, 56});
        b->set_h_size_flags(SIZE_EXPAND_FILL);
        b->set_all_styles(tab_off_);
        b->pressed.connect(Callable(this, "切换分类", [this, id] { 切换分类(id); }));
    }
}

// An id that matches no category is still recorded; no tab is then highlighted and the goods list
// stays empty.
void 集市面板::切换分类(std::string_view id) {
    current_ = std::string(id);
    if (tabs_ != nullptr) {
        const auto& tabs = tabs_->children();
        for (size_t i = 0; i < tabs.size(); ++i) {
            auto* b = dynamic_cast<Button*>(tabs[i]);
            if (b == nullptr) continue;
            const bool on = i < categories_.size() && categories_[i].as_dict().get_string("id") == current_;
            b->set_all_styles(on ? tab_on_ : tab_off_);
            b->set_font_color(on ? C::GOLD : C::TEXT);
        }
    }
    _重建商品列表();
}

void 集市面板::_重建商品列表() {
    // Resetting the queue first drops the cards still waiting from the previous category, which
    // would otherwise be added to the new list.
    pending_ = Array();
    next_ = 0;
    if (list_ == nullptr) return;
    弹框外观::清空子节点(list_);
    for (const Variant& c : categories_.items()) {
        if (c.as_dict().get_string("id") == current_) {
            pending_ = c.as_dict().get_array("items");
            break;
        }
    }
    if (pending_.empty()) return;
    // The first card is built at once, so the list is not blank until the next frame. The
    // condition moves next_ from 0 to 1, which is why the entry itself is read as pending_[0]. An
    // entry that is no dictionary becomes a card with default values.
    _构建卡片(pending_[next_++].is_dict() ? pending_[0].as_dict() : Dictionary());
    set_process(待建数量() > 0);
}

// Builds one card per call and switches itself off after the last, so a long category does not
// stall a single frame. The check at the top also covers a queue that was emptied while processing
// was still on.
void 集市面板::_process(double) {
    if (待建数量() == 0) {
        set_process(false);
        return;
    }
    const Variant& g = pending_[next_++];
    _构建卡片(g.is_dict() ? g.as_dict() : Dictionary());
    if (待建数量() == 0) set_process(false);
}

int64_t 集市面板::单价(const Dictionary& 商品) {
    const double v = static_cast<double>(商品.get_int("price")) * 商品.get_float("discount", 1.0);
    // Out of range (or not a number) would make the cast undefined.
    if (!(v > -9.2e18 && v < 9.2e18)) return v > 0 ? std::numeric_limits<int64_t>::max() : 0;
    // In range the fraction is dropped, never rounded up: a price of 15 at discount 0.5 is 7.5 and
    // costs 7.
    return static_cast<int64_t>(std::trunc(v));
}

Color 集市面板::品质边框颜色(std::string_view 品质) {
    if (品质 == "普通") return {0.7, 0.7, 0.7, 1};
    if (品质 == "稀有") return {0.35, 0.6, 1, 1};
    if (品质 == "史诗") return {0.85, 0.45, 1, 1};
    if (品质 == "传说") return {1, 0.5, 0.2, 1};
    return {0.5, 0.5, 0.5, 1};
}

Color 集市面板::品质文字颜色(std::string_view 品质) {
    // The known words share the border colour. Any other word gets white text, though its border
    // is grey.
    if (品质 == "普通" || 品质 == "稀有" || 品质 == "史诗" || 品质 == "传说") return 品质边框颜色(品质);
    return {1, 1, 1, 1};
}

std::string 集市面板::价格文字(const Dictionary& 商品) {
    const int64_t unit = 单价(商品);
    // Goods with batch sizes show the unit price alone, even when discounted. For the others, a
    // price of 200 at discount 0.75 reads 150 with the original 200 behind it.
    if (商品.has("batch_sizes")) {
        return 商品.get_bool("is_sell") ? format("💎 %d / 个（出售）", unit) : format("💎 %d / 个", unit);
    }
    if (商品.get_float("discount", 1.0) < 1.0) return format("💎 %d (原价 %d)", unit, 商品.get_int("price"));
    return format("💎 %d", 商品.get_int("price"));
}

void 集市面板::_构建卡片(const Dictionary& 商品) {
    if (list_ == nullptr) return;
    const std::string quality = 商品.get_string("quality", "普通");
    const Color text = 品质文字颜色(quality);
    const bool sell = 商品.get_bool("is_sell");

    // The number is the count of children before this card is added, since the argument is worked
    // out before add_child runs.
    auto* card = list_->add_child(new PanelContainer(format("商品卡片%d", static_cast<int64_t>(list_->children().size()))));
    auto style = StyleBoxFlat::make_rounded(C::PANEL, 12, 2, 品质边框颜色(quality));
    style->set_content_margin_all(14);
    card->set_style(style);
    auto* box = card->add_child(new VBoxContainer("内容"));
    box->set_separation(8);

    auto* title = box->add_child(new HBoxContainer("标题行"));
    title->set_separation(12);
    弹框外观::标签(title, "名称", 商品.get_string("name"), 24, text);
    弹框外观::标签(title, "品质", quality, 18, text)->set_v_size_flags(SIZE_SHRINK_CENTER);
    if (sell) {
        GlobalData* gd = GlobalData::instance();
        const int64_t held = gd != nullptr ? gd->获取物品数量(商品.get_string("item_id")) : 0;
        auto* h = 弹框外观::标签(title, "持有", format("持有：%d", held), 18, C::TEXT_DIM);
        h->set_h_size_flags(SIZE_EXPAND_FILL);
        h->set_horizontal_alignment(HAlign::RIGHT);
    }
    auto* desc = 弹框外观::标签(box, "描述", 商品.get_string("desc"), 18, C::TEXT);
    desc->set_autowrap(true);
    弹框外观::标签(box, "价格", 价格文字(商品), 20, kBalanceColor);

    auto* row = box->add_child(new HBoxContainer("按钮行"));
    row->set_separation(10);
    row->set_alignment(BoxAlign::END);
    auto button = [row](std::string_view name, std::string_view caption, Color colour) {
        auto* b = row->add_child(new Button(name, caption));
        b->set_font_size(20);
        b->set_font_color(colour);
        b->set_custom_minimum_size({120, 48});
        auto s = StyleBoxFlat::make_rounded(colour.darkened(0.7f), 8, 2, colour);
        b->set_all_styles(s);
        return b;
    };
    if (sell) {
        // Sizes of 1, 10 and 100 give three buttons, each selling its own number; without sizes a
        // single button sells one unit. A size of 0 or less makes a button that does nothing,
        // because 出售 returns at once.
        const Array sizes = 商品.get_array("batch_sizes");
        if (sizes.empty()) {
            // The handler captures 商品 by value, as the reference parameter is gone by the time the
            // button is pressed.
            button("出售", "出售", kSellColor)
                ->pressed.connect(Callable(this, "出售", [this, 商品] { 出售(商品, 1); }));
        }
        for (const Variant& v : sizes.items()) {
            const int64_t n = v.as_int();
            button(format("出售%d", n), format("出售%d", n), kSellColor)
                ->pressed.connect(Callable(this, "出售", [this, 商品, n] { 出售(商品, n); }));
        }
    } else {
        button("兑换", "兑换", C::GOLD)->pressed.connect(Callable(this, "兑换", [this, 商品] { 兑换(商品, 1); }));
        button("批量兑换", "批量兑换", C::GOLD)
            ->pressed.connect(Callable(this, "打开数量弹框", [this, 商品] { 打开数量弹框(商品); }));
    }
}

// ---- balance, prompt, saving -----------------------------------------------------------------

void 集市面板::_绑定余额() {
    // Without GlobalData the balance reads 0. 刷新灵石 comes through here as well, so other code can
    // have the line brought up to date.
    GlobalData* gd = GlobalData::instance();
    const int64_t stones = gd != nullptr ? gd->获取灵石() : 0;
    if (balance_ != nullptr) balance_->set_text(format("%d", stones));
    Log::print(format("[集市面板] _绑定余额: 灵石=%d", stones));
}

void 集市面板::显示提示(std::string_view 文本, Color 颜色) {
    if (prompt_ != nullptr) prompt_->显示(文本, 颜色);
}

void 集市面板::_保存() {
    SaveManager* save = SaveManager::instance();
    if (save == nullptr) return;
    save->保存分片(SaveManager::当前槽位, SaveManager::分片_背包);
    save->保存分片(SaveManager::当前槽位, SaveManager::分片_角色);
}

// ---- trading ---------------------------------------------------------------------------------

void 集市面板::出售(const Dictionary& 商品, int64_t 数量) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr || 数量 <= 0) return;
    const std::string id = 商品.get_string("item_id");
    const int64_t held = gd->获取物品数量(id);
    if (held < 数量) {
        显示提示(format("分解石不足！持有 %d，需要 %d", held, 数量), 集市提示::红色);
        return;
    }
    const int64_t proceeds = 乘积(单价(商品), 数量);
    // The proceeds must fit before the goods go, or a full bag would take them for nothing.
    if (!gd->可全部放入({{灵石ID, "材料", proceeds}})) {
        显示提示("背包已满，出售失败！", 集市提示::红色);
        return;
    }
    // A refusal here ends the sale before any stones are paid out.
    if (!gd->消耗物品(id, 数量)) {
        显示提示("持有不足，出售失败！", 集市提示::红色);
        return;
    }
    gd->增加灵石(proceeds);
    _保存();
    _绑定余额();
    显示提示(format("出售成功：%s ×%d，获得灵石 %d", 商品.get_string("name"), 数量, proceeds), 集市提示::绿色);
    // Rebuilding renews the held counts on the cards. It comes last because it clears the list,
    // including the card whose button handed in 商品.
    _重建商品列表();
}

// Buys up to 数量 units, as many as the bag has room for, and charges only for those. The order is
// room, funds, charge, then goods; every exit before the charge leaves bag and balance untouched.
void 集市面板::兑换(const Dictionary& 商品, int64_t 数量) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr || 数量 <= 0) return;
    const std::string name = 商品.get_string("name");
    const std::string id = 商品.get_string("item_id");
    const std::string type = 商品.get_string("item_type", "消耗品");
    const bool relic = type == 遗物购买类型;
    const std::string_view category = relic ? std::string_view("遗物") : GlobalData::类型分类(type);
    // limit, cap and count only feed the log line below; room alone decides how much is bought.
    const int64_t limit = relic ? 1 : gd->获取物品堆叠上限(id);
    const int64_t cap = GlobalData::获取分类上限(category);
    const int64_t count = gd->获取分类物品数(category);

    // What the bag really takes (one relic entry per drawn unit), so the charge covers
    // exactly the units placed.
    const int64_t room = relic ? gd->可放入数量("relic", "遗物", 数量) : gd->可放入数量(id, type, 数量);
    // With 50 asked for, room for 20 and a unit price of 30, actual is 20 and the cost is 600.
    const int64_t actual = std::min(数量, room);
    if (actual <= 0) {
        显示提示(format("背包已满，%s 兑换失败！", name), 集市提示::红色);
        Log::print(format("[集市] 兑换失败-背包已满: %s(%s) 类型=%s 可添加=%d", name, id, type, room));
        return;
    }
    const int64_t unit = 单价(商品);
    const int64_t cost = 乘积(unit, actual);
    // A cost that left the 64-bit range arrives as the largest whole number, so it fails this test
    // instead of wrapping round to a small or negative charge.
    if (gd->获取灵石() < cost) {
        显示提示(format("灵石不足！需要 %d", cost), 集市提示::红色);
        return;
    }
    Log::print(format("[集市] 兑换前: %s(%s) 类型=%s | 背包: %d/%d | 请求=%d 实际=%d | 堆叠上限: %d", name, id, type,
                      count, cap, 数量, actual, limit));
    if (!gd->消耗灵石(cost)) {
        显示提示(format("灵石不足！需要 %d", cost), 集市提示::红色);
        Log::print(format("[集市] 兑换失败-扣费失败: %s(%s) 花费=%d", name, id, cost));
        return;
    }
    if (relic) {
        // From here the draw does its own records, refunds, saving and prompt, so nothing below
        // runs for relics.
        _抽取神秘遗物(商品, actual, unit);
        return;
    }
    const bool ok = gd->添加物品(id, name, actual, type);
    Log::print(format("[集市] 兑换结果: %s(%s) 类型=%s 数量=%d 成功=%s", name, id, type, actual, ok ? "true" : "false"));
    if (!ok) {
        // Kept for safety: the room test should make this unreachable.
        gd->增加灵石(cost);
        _绑定余额();
        显示提示(format("背包已满，%s 兑换失败！灵石已退回", name), 集市提示::红色);
        Log::print(format("[集市] 兑换失败-已退回灵石: %s(%s) 花费=%d", name, id, cost));
        return;
    }
    _保存();
    gd->记录操作("集市兑换", format("兑换「%s」×%d（消耗灵石%d）", name, actual, cost));
    _绑定余额();
    显示提示(actual > 1 ? format("兑换成功：%s x%d", name, actual) : format("兑换成功：%s", name), 集市提示::绿色);
    // This prompt replaces the success message just shown, so after a partial purchase the player
    // reads the reduced quantity.
    if (actual < 数量) 显示提示(format("背包空间不足，本次仅兑换 %d 个", actual), 集市提示::琥珀色);
}

// Expects the charge for 数量 units to have been made and GlobalData to exist, both of which 兑换 sees
// to. 单价 here is the number passed in, not the method of that name, and it must be the unit price
// used for the charge, or the refunds would not match it.
void 集市面板::_抽取神秘遗物(const Dictionary& 商品, int64_t 数量, int64_t 单价) {
    (void)商品;
    GlobalData* gd = GlobalData::instance();
    // One draw per unit paid, each with its own record; a unit whose relic cannot be made, or
    // that the bag refuses, gets its price back.
    std::string last_name;
    std::string last_quality;
    bool gained = false;
    bool failed = false;
    for (int64_t i = 0; i < 数量; ++i) {
        const double r = Random::real();
        // A roll of 0.1 gives a white relic, 0.42 a blue one, and 0.7 none. A unit without a relic
        // is a regular outcome: it stays paid and is recorded as such.
        const char* quality = r < 0.3 ? "白色遗物" : r < 0.5 ? "蓝色遗物" : nullptr;
        if (quality == nullptr) {
            gd->记录操作("集市兑换", format("兑换「神秘遗物」×%d（消耗灵石%d，未获得遗物）", int64_t{1}, 单价));
            continue;
        }
        const Dictionary record = 遗物生成器::生成遗物(gd->玩家.等级(), quality);
        if (record.empty()) {
            // Only this unit is refunded, and the loop goes on with the remaining draws.
            gd->增加灵石(单价);
            failed = true;
            continue;
        }
        const std::string name = record.get_string("name", "神秘遗物");
        const bool ok = gd->添加物品(record.get_string("id", "relic"), name, 1, "遗物", record);
        Log::print(format("[集市] 神秘遗物兑换结果: 品质=%s 生成数据=%s 成功=%s", quality,
                          str::utf8_substr(Variant(record).to_text(), 0, 100), ok ? "true" : "false"));
        if (!ok) {
            // The rest of the units go back with this one.
            gd->增加灵石(乘积(单价, 数量 - i));
            _保存();
            _绑定余额();
            显示提示("背包已满，遗物兑换失败！灵石已退回", 集市提示::红色);
            return;
        }
        gd->记录操作("集市兑换", format("兑换「神秘遗物」→「%s」（消耗灵石%d）", name.empty() ? "?" : name, 单价));
        gained = true;
        // The missing-name default covers a record without the key; "?" covers one whose name is
        // present but empty.
        last_name = name.empty() ? "?" : name;
        last_quality = quality;
    }
    _保存();
    _绑定余额();
    // One prompt stands for the whole batch. A gained relic comes first, and only the last one is
    // named; a failed generation is reported only if nothing was gained, and the plain no-luck
    // text only if neither happened.
    if (gained) {
        const Color c = last_quality == "白色遗物" ? Color(0.9, 0.9, 0.9, 1) : Color(0.45, 0.65, 0.95, 1);
        显示提示(format("获得遗物：%s", last_name), c);
    } else if (failed) {
        显示提示("遗物生成失败，请重试", 集市提示::浅红色);
    } else {
        显示提示("本次未获得遗物，再接再厉！", 集市提示::灰色);
    }
}

void 集市面板::打开数量弹框(const Dictionary& 商品) {
    // At most one dialog is open; an earlier one is closed before the new one is added.
    if (集市数量弹框* old = dialog_.get()) old->关闭();
    // The handlers hold the panel weakly and check it on each call, so neither relies on the panel
    // still existing.
    const Weak<集市面板> self(this);
    auto* d = add_child(new 集市数量弹框(
        商品, 单价(商品),
        [self, 商品](int64_t n) {
            if (集市面板* p = self.get()) p->兑换(商品, n);
        },
        [self] {
            if (集市面板* p = self.get()) p->显示提示("请输入有效的数量", 集市提示::橙色);
        }));
    dialog_ = d;
    // The prompt stays in front of the dialog.
    if (prompt_ != nullptr) move_child(prompt_, static_cast<int64_t>(children().size()) - 1);
}

// dialog_ is a weak reference, so this gives null once the dialog has been freed.
集市数量弹框* 集市面板::数量弹框() const { return dialog_.get(); }
