/*
 * Builds the guide's card in code and steps it through a fixed table of rich-text pages. The
 * constructor creates the controls, keeps weak references to the three that change from page to
 * page, and then shows page 0 through `_显示页`. The next button moves forward until the last page.
 * From there it ends in `_完成`, the same exit that the skip and close buttons take. That exit marks
 * the guide as done in the global data, saves the settings shard and queues the popup for
 * deletion.
 */
#include "game/主界面/新手引导弹框.h"

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Popups.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/StyleBoxFlat.h"
#include "game/主界面/启动页面外观.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/弹框外观.h"

using namespace engine;

namespace {

// Layout size of the card; the positions below derive from these three values and fixed control
// sizes, so a change here moves the buttons and resizes the text area together.
constexpr double 卡片宽 = 640;
constexpr double 卡片高 = 900;
constexpr double 边距 = 36;

// Headings bold in #ffcc00; section lines "▸" in #c9a73c (or the stone slots' red, blue and
// yellow); tab and button names in 【】 in #ffcc00; other highlights green, red, blue, yellow.
constexpr std::array<std::string_view, 新手引导弹框::页数> 页面文本 = {
    "[b][color=#ffcc00]欢迎来到Zelvoran！[/color][/b]\n\n"
    "这是一款以[color=#5dde8e]刷宝与成长[/color]为核心的修仙动作游戏。\n\n"
    "[color=#c9a73c]▸ 核心循环[/color]\n"
    "选择关卡 → 击败怪物 → 获得装备与材料 → 变得更强 → 挑战更难的关卡\n\n"
    "[color=#c9a73c]▸ 特色玩法[/color]\n"
    "· [color=#5dde8e]换界石[/color]：改变世界的规则\n"
    "· [color=#5dde8e]功法[/color]：习得并强化各式技能\n"
    "· [color=#5dde8e]装备词条[/color]：每件装备都有独特的属性\n"
    "· [color=#5dde8e]每日任务[/color]：每天都有新的目标与奖励",

    "[b][color=#ffcc00]开始战斗[/color][/b]\n\n"
    "在[color=#ffcc00]【主城】[/color]中走到[color=#ffcc00]【传送门大师】[/color]身边，打开战斗面板，挑选要挑战的地图。\n\n"
    "[color=#c9a73c]▸ 选择地图[/color]\n"
    "用[color=#ffcc00]【◀】[/color][color=#ffcc00]【▶】[/color]切换地图，"
    "留意每张地图的[color=#f1c40f]推荐等级[/color]，量力而行。\n\n"
    "[color=#c9a73c]▸ 选择难度[/color]\n"
    "难度档位越高，怪物越强，[color=#5dde8e]奖励也越丰厚[/color]。\n"
    "每提升[color=#f1c40f]10级[/color]，便多开放一个难度档位。",

    "[b][color=#ffcc00]换界石系统[/color][/b]\n\n"
    "[color=#ffcc00]【传送门大师】[/color]的战斗面板上有三个换界石槽位，放入的换界石会改变下一场战斗的世界：\n\n"
    "[color=#e74c3c]▸ 怪物槽（1级开放）[/color]\n"
    "改变怪物：更强的敌人，更多的收获。\n\n"
    "[color=#3498db]▸ 地图槽（20级开放）[/color]\n"
    "改变地图的环境与规则。\n\n"
    "[color=#f1c40f]▸ 资源槽（30级开放）[/color]\n"
    "提升掉落与资源收益。\n\n"
    "换界石在战斗中[color=#5dde8e]掉落获得[/color]，放入槽位后开战即生效。",

    "[b][color=#ffcc00]进入战斗[/color][/b]\n\n"
    "选好地图与难度后，点击[color=#ffcc00]【进入战斗】[/color]进入关卡。\n\n"
    "[color=#c9a73c]▸ 通关[/color]\n"
    "击败关卡中的怪物即可推进关卡，最终迎战[color=#e74c3c]首领[/color]。\n\n"
    "[color=#c9a73c]▸ 首领与传送门[/color]\n"
    "击败首领后会出现[color=#3498db]传送门[/color]，走进去前往下一关。\n\n"
    "[color=#c9a73c]▸ 自动战斗[/color]\n"
    "打开[color=#ffcc00]【自动战斗】[/color]，角色会自行寻敌出手。\n\n"
    "[color=#c9a73c]▸ 特殊怪物[/color]\n"
    "[color=#f1c40f]宝箱怪[/color]、[color=#5dde8e]宝石怪[/color]会带来额外的惊喜，遇到别错过！",

    "[b][color=#ffcc00]人物面板[/color][/b]\n\n"
    "在[color=#ffcc00]【人物】[/color]标签中查看属性、穿戴装备。\n\n"
    "[color=#c9a73c]▸ 穿戴装备[/color]\n"
    "每个部位可穿戴一件装备，更好的装备带来更强的属性。\n\n"
    "[color=#c9a73c]▸ 装备品质[/color]\n"
    "白色 < [color=#3498db]蓝色[/color] < [color=#f1c40f]黄色[/color] < [color=#e74c3c]橙色[/color]\n"
    "品质越高，词条越多、属性越强。\n\n"
    "[color=#c9a73c]▸ 使用药剂[/color]\n"
    "药剂能在战斗中恢复[color=#e74c3c]生命[/color]与[color=#3498db]灵力[/color]，关键时刻能救命。",

    "[b][color=#ffcc00]功法系统[/color][/b]\n\n"
    "在[color=#ffcc00]【功法】[/color]标签中学习与升级功法。\n\n"
    "[color=#c9a73c]▸ 学习功法[/color]\n"
    "收集足够的[color=#5dde8e]功法残页[/color]即可习得功法，部分功法有[color=#f1c40f]等级要求[/color]。\n\n"
    "[color=#c9a73c]▸ 升级功法[/color]\n"
    "升级需要消耗[color=#f1c40f]灵石[/color]与材料，等级越高威力越大。",

    "[b][color=#ffcc00]背包与集市[/color][/b]\n\n"
    "[color=#c9a73c]▸ 背包[/color]\n"
    "第四个标签[color=#ffcc00]【背包】[/color]：查看、整理与分解你的物品。\n\n"
    "[color=#c9a73c]▸ 集市[/color]\n"
    "第五个标签[color=#ffcc00]【集市】[/color]：用[color=#f1c40f]灵石[/color]兑换物品，出售多余的收获。\n\n"
    "[color=#c9a73c]▸ 每日任务[/color]\n"
    "每天完成[color=#5dde8e]每日任务[/color]，领取丰厚奖励。",

    "[b][color=#ffcc00]准备就绪！[/color][/b]\n\n"
    "[color=#ffcc00]①[/color] 在[color=#ffcc00]【主城】[/color]找到[color=#ffcc00]【传送门大师】[/color]，选择地图\n"
    "[color=#ffcc00]②[/color] 放入换界石，改变世界\n"
    "[color=#ffcc00]③[/color] 击败怪物，收集装备与材料\n"
    "[color=#ffcc00]④[/color] 在[color=#ffcc00]【人物】[/color]中换上更好的装备\n"
    "[color=#ffcc00]⑤[/color] 在[color=#ffcc00]【功法】[/color]中学习与升级功法\n"
    "[color=#ffcc00]⑥[/color] 完成每日任务，领取奖励\n\n"
    "[color=#5dde8e]新手装备已为你穿戴好，祝你修行顺利！[/color]",
};

// Coordinates are relative to the parent, here the card's top left corner.
void 放置(Control* c, double x, double y, double w, double h) {
    c->set_position({x, y});
    c->set_size({w, h});
}

}  // namespace

// Hands out a reference to the constant table, which lives as long as the program, so callers may
// keep the views.
const std::array<std::string_view, 新手引导弹框::页数>& 新手引导弹框::页面() { return 页面文本; }

// The order matters at the end: the weak members must be set before `_显示页(0)`, which skips a
// control it cannot reach and would leave the step label, text and next button blank.
新手引导弹框::新手引导弹框() : Control("新手引导弹框") {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    // The root itself takes no pointer input; the dim and the card, its children, do that.
    set_mouse_filter(MouseFilter::IGNORE);
    // The dim swallows taps, so nothing under the guide reacts while it is open.
    add_child(new DimOverlay("遮罩"))->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);

    auto* card = add_child(new Panel("卡片"));
    card->set_anchors_preset(LayoutPreset::CENTER);
    // With the anchors at the centre, offsets of half the size on each side keep the card centred
    // on any screen: -320 to 320 across and -450 to 450 down.
    card->set_offset(SIDE_LEFT, -卡片宽 / 2);
    card->set_offset(SIDE_RIGHT, 卡片宽 / 2);
    card->set_offset(SIDE_TOP, -卡片高 / 2);
    card->set_offset(SIDE_BOTTOM, 卡片高 / 2);
    // Opaque: the screen under the guide must not show through its text.
    auto card_style = 启动页面外观::卡片样式();
    card_style->set_bg_color(card_style->bg_color().with_alpha(1.0));
    card->set_style(card_style);
    弹框外观::标记主体(card);
    card->set_mouse_filter(MouseFilter::STOP);

    Label* step = 启动页面外观::文字(card, "步骤标签", "", 24, 启动页面外观::次要文字);
    放置(step, 边距, 28, 200, 40);

    auto* close = card->add_child(new Button("关闭按钮", "✕"));
    启动页面外观::次按钮(close);
    close->set_font_size(26);
    // Measured from the right edge: 640 - 36 - 56 puts the left side at 548 and the right side at
    // 604, one margin from the border.
    放置(close, 卡片宽 - 边距 - 56, 20, 56, 56);
    close->pressed.connect(Callable(this, "_on_跳过", [this] { _on_跳过(); }));

    auto* text = card->add_child(new RichTextLabel("引导文本"));
    text->set_font_size(26);
    text->set_default_color(启动页面外观::正文);
    // The text starts under the header row and leaves 130 at the bottom for the buttons: 900 - 96
    // - 130 = 674 high, ending at 770, while the buttons begin at 900 - 36 - 76 = 788.
    放置(text, 边距, 96, 卡片宽 - 2 * 边距, 卡片高 - 96 - 130);
    引导文本_ = text;

    auto* skip = card->add_child(new Button("跳过按钮", "跳过引导"));
    启动页面外观::次按钮(skip);
    放置(skip, 边距, 卡片高 - 边距 - 76, 220, 76);
    skip->pressed.connect(Callable(this, "_on_跳过", [this] { _on_跳过(); }));

    // Created without a caption, because `_显示页` sets one that depends on the page.
    auto* next = card->add_child(new Button("下一步按钮"));
    启动页面外观::主按钮(next);
    // Starts at 640 - 36 - 300 = 304; the skip button ends at 36 + 220 = 256, so 48 stay free
    // between them.
    放置(next, 卡片宽 - 边距 - 300, 卡片高 - 边距 - 76, 300, 76);
    next->pressed.connect(Callable(this, "_on_下一步", [this] { _on_下一步(); }));

    步骤标签_ = step;
    下一步按钮_ = next;
    _显示页(0);
}

// Expects an index from 0 to 页数 - 1 and does not check it. The callers keep to that range: the
// constructor passes 0, and `_on_下一步` tests the next index first.
void 新手引导弹框::_显示页(int 页) {
    当前页_ = 页;
    // The index counts from 0 but the label from 1, so index 0 reads "1 / 8".
    if (Label* l = 步骤标签_.get()) l->set_text(format("%d / %d", 页 + 1, 页数));
    if (RichTextLabel* t = 引导文本_.get()) t->set_text(页面文本[size_t(页)]);
    if (Button* b = 下一步按钮_.get()) b->set_text(页 == 页数 - 1 ? "开始冒险！" : "下一步 →");
}

void 新手引导弹框::_on_下一步() {
    if (已完成_) return;
    // From index 6 the test is 7 < 8 and the last page appears; from index 7 it is 8 < 8, which
    // fails, and the guide completes.
    if (当前页_ + 1 < 页数) {
        _显示页(当前页_ + 1);
        return;
    }
    _完成("[新手引导] 引导完成");
}

void 新手引导弹框::_on_跳过() {
    // The popup lives on until the end of the frame after finishing, so a second tap can still
    // arrive; the flag keeps it from saving and logging again.
    if (已完成_) return;
    _完成("[新手引导] 用户跳过引导");
}

void 新手引导弹框::_完成(std::string_view 日志) {
    已完成_ = true;
    // Set before the save below, so that the settings shard is written with the new value. Without
    // a global data or save manager instance that step is skipped and the popup still closes.
    if (GlobalData* gd = GlobalData::instance()) gd->新手引导已完成 = true;
    if (SaveManager* sm = SaveManager::instance()) sm->保存分片(SaveManager::当前槽位, SaveManager::分片_设置);
    Log::print(日志);
    // Deletion is deferred because this runs inside the `pressed` signal of a button that belongs
    // to this popup; deleting at once would destroy the button during its own emit.
    Popups::free_at_end_of_frame(this);
}
