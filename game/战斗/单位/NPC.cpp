/*
 * Runs a hub NPC: it shows a picture and a name, breathes, and acts when the hero comes near.
 * _ready settles picture, scale, contact radius and label in that order, as each uses the one
 * before. From then on _process compares the hero's distance and fires once per approach; the
 * NPC's type then selects a screen, the dummy test or the world boss. The boss path goes through
 * two service replies, with a confirmation dialog between them, before the global data is set and
 * the scene changes.
 */
#include "game/战斗/单位/NPC.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/physics/Area.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NodeCast.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Popups.h"
#include "game/主界面/NPC交互弹框接口.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/战斗主城.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "game/通用/替身图.h"
#include "platform/CloudSave.h"
#include "platform/CloudSaveService.h"
#include "platform/WorldBossManager.h"

using namespace engine;

namespace {

constexpr double kCell = 单位核心::格子大小;
constexpr int kStandInSide = 96;  // the stand-in texture's side in pixels
constexpr double kLabelWidth = 160;

struct 弹框项 {
    std::string_view 类型;
    std::string_view 场景;
    std::string_view 名称;
};
constexpr 弹框项 kScreens[] = {
    {"传送门大师", "场景/主界面/战斗面板", "战斗面板"},
    {"异界传送门", "场景/主界面/异界传送门弹框", "异界传送门弹框"},
    {"铁匠", "场景/主界面/铁匠弹框", "铁匠弹框"},
    {"统计大师", "场景/主界面/统计面板", "统计面板"},
    {"福利大师", "场景/通用/兑换码弹框", "兑换码弹框"},
    {"世界火炬", "场景/主界面/世界难度弹框", "世界难度弹框"},
    {"转生大师", "场景/主界面/转生弹框", "转生弹框"},
    {"称号大师", "场景/主界面/称号列表", "称号列表"},
    {"天赋大师", "场景/主界面/地图天赋场景", "地图天赋场景"},
    {"人物天赋大师", "场景/主界面/人物天赋场景", "人物天赋场景"},
    {"抽奖大师", "场景/主界面/遗物抽奖", "遗物抽奖"},
};

std::string 图片路径(std::string_view 名称) { return format("%s/%s.png", NPC::图片目录, 名称); }

// One decimal, always kept: 1.5, 1.0.
std::string 一位小数(uint64_t a, uint64_t unit) {
    char buf[32];
    // Rounds rather than cuts: 19999 over 10000 gives "2.0".
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(a) / static_cast<double>(unit));
    return buf;
}

}  // namespace

NPC::NPC() : 单位核心("NPC", 单位 | 种类::NPC, 2) {
    set_has_life(false);
    set_can_be_hit(false);
    // A starting value for the contact shape made below; _ready replaces both when there is a
    // grid.
    _缓存碰撞半径 = 28.0;

    auto* picture = add_child(new Sprite("NPC图"));
    picture_ = picture;
    auto* label = add_child(new Label("名称标签"));
    label->set_mouse_filter(MouseFilter::IGNORE);
    label->set_horizontal_alignment(HAlign::CENTER);
    label->set_font_size(16);
    label->set_font_color(Color(1, 0.95, 0.75));
    label->set_outline(3, Color(0, 0, 0, 0.85));
    label->set_size({kLabelWidth, 22});
    label_ = label;
    area_ = 添加碰撞体(_缓存碰撞半径);
    set_process(true);
}

// ---- entering the scene ----------------------------------------------------------------------

void NPC::_ready() {
    // The scene's picture: a figure in the colour of its type, marked with its name.
    if (Sprite* picture = 图片()) {
        // The type can still be empty here, as it is filled from the name only at the end of
        // _ready, so the name steps in as the colour key.
        const std::string_view key = NPC类型.empty() ? std::string_view(NPC名称) : std::string_view(NPC类型);
        picture->set_texture(替身图::贴图(替身图::名称配色(key), 替身图::缩写(NPC名称), 替身图::形状::圆形, kStandInSide));
    }
    // Must come before the scaling below, which measures whichever texture ended up in the
    // picture.
    _加载图片();

    Sprite* picture = 图片();
    if (picture != nullptr && picture->texture() && 网格数据) {
        const Vec2 size = picture->texture()->size();
        const double longer = std::max(size.x, size.y);
        if (longer > 0) {
            // The longer side is fitted to one cell times NPC缩放: a texture twice as long as the
            // cell gets 0.5 at a factor of 1, and its proportions are kept.
            const double s = kCell / longer * NPC缩放;
            picture->set_scale({s, s});
        }
    }
    // Kept as the base that breathing multiplies and the label is placed by.
    _图片原始缩放 = picture != nullptr ? picture->scale() : Vec2{1, 1};
    if (网格数据 && area_ != nullptr && !area_->shapes().empty()) {
        // The cached radius and the shape's own radius are changed together so that they stay
        // equal.
        _缓存碰撞半径 = kCell * 0.4 * NPC缩放;
        area_->shapes()[0].radius = _缓存碰撞半径;
    }
    _刷新名称标签();
    // An NPC given only a name is looked up by that name when touched.
    if (NPC类型.empty()) NPC类型 = NPC名称;
    // The hero counts as near within one and a half cells; without a grid the field keeps its
    // earlier value.
    if (网格数据) _交互距离 = kCell * 1.5;
}

std::string_view NPC::图标替代名(std::string_view 名称) {
    static constexpr std::pair<std::string_view, std::string_view> kMap[] = {
        {"人物天赋大师", "人物天赋"}, {"天赋大师", "地图天赋大师"}, {"地图天赋大师", "地图天赋"},
        {"抽奖大师", "抽奖转盘"},     {"世界Boss大师", "世界boss"}, {"世界Boss", "世界boss"},
        {"Boss", "世界boss"},
    };
    // Names must match exactly: "天赋大师" gives "地图天赋大师", and a name not in the table gives an empty
    // view.
    for (const auto& [from, to] : kMap)
        if (from == 名称) return to;
    return {};
}

void NPC::_加载图片() {
    if (NPC名称.empty()) return;
    std::string path = 图片路径(NPC名称);
    // One step of fallback only: the fallback's own fallback is not followed.
    if (!TextureCache::exists(path)) {
        if (const std::string_view other = 图标替代名(NPC名称); !other.empty()) path = 图片路径(other);
    }
    if (!TextureCache::exists(path)) {
        Log::warning(format("[NPC] 图标文件不存在: %s", path));
        return;
    }
    TextureRef t = TextureCache::load(path);
    if (t && 图片() != nullptr) 图片()->set_texture(t);
}

void NPC::_刷新名称标签() {
    Label* label = 名称标签();
    if (label == nullptr) return;
    const std::string& text = 显示名称.empty() ? NPC名称 : 显示名称;
    label->set_text(text);
    label->set_visible(!text.empty());
    // Centred under the picture.
    double half = kCell * NPC缩放 / 2;
    if (Sprite* picture = 图片(); picture != nullptr && picture->texture()) {
        // Uses the resting scale, not the picture's current one, so a rename in the middle of a
        // breath puts the label at the same height.
        const Vec2 size = picture->texture()->size() * _图片原始缩放;
        half = std::max(size.x, size.y) / 2;
    }
    // The label is 160 wide, so starting at -80 centres it on the NPC.
    label->set_position({-kLabelWidth / 2, half + 2});
}

void NPC::更新显示名称(std::string_view 新名称) {
    显示名称 = std::string(新名称);
    _刷新名称标签();
}

// ---- the grid --------------------------------------------------------------------------------

void NPC::设置到格子(Vec2i 坐标) {
    // The cell is remembered even without a grid, but then the NPC neither moves nor occupies it.
    当前格子 = 坐标;
    if (!网格数据) return;
    set_position(GridData::格子转世界(坐标));
    网格数据->设置占用(坐标, this);
    // Remembered separately so that 清除占用 releases the cell that was really marked, even if 当前格子 is
    // changed later.
    _上一个占用格 = 坐标;
}

void NPC::清除占用() {
    // A negative x stands for no cell marked, so there is nothing to release.
    if (!网格数据 || _上一个占用格.x < 0) return;
    网格数据->清除占用(_上一个占用格);
}

// ---- every frame -----------------------------------------------------------------------------

void NPC::_process(double delta) {
    _呼吸(delta);
    _检测触碰();
}

void NPC::_呼吸(double delta) {
    Sprite* picture = 图片();
    if (picture == nullptr) return;
    _呼吸计时 += delta;
    // Held at 1 so that a long frame cannot push the scale past its end value.
    const double t = std::min(_呼吸计时 / 呼吸半程秒, 1.0);
    // State 0 shrinks from full size to 呼吸最小比例 and state 1 grows back; each half starts where the
    // other ended, so there is no jump.
    const double from = _呼吸状态 == 0 ? 1.0 : 呼吸最小比例;
    const double to = _呼吸状态 == 0 ? 呼吸最小比例 : 1.0;
    // Worked out from the resting scale each time, so rounding does not build up over many
    // breaths.
    picture->set_scale(_图片原始缩放 * (from + (to - from) * t));
    if (_呼吸计时 >= 呼吸半程秒) {
        _呼吸状态 = 1 - _呼吸状态;
        _呼吸计时 = 0.0;
    }
}

void NPC::_检测触碰() {
    // The main screen hides the whole hub behind its other tabs: nothing is touched then. Nor
    // while a screen stands over the hub: one NPC's screen at a time.
    if (!is_visible_in_tree()) return;
    SceneTree* t = tree();
    if (战斗主城::弹框遮挡中(t)) return;
    // Climbs to the nearest hub above this NPC and asks only that one; an NPC outside a hub skips
    // the test.
    for (const Node* n = parent(); n != nullptr; n = n->parent())
        if (const auto* hub = engine::node_cast<战斗主城>(n)) {
            if (hub->被遮挡()) return;
            break;
        }
    auto* hero = t != nullptr ? engine::node_cast<Node2D>(t->first_node_in_group("player")) : nullptr;
    if (hero == nullptr) return;
    const double d = (hero->global_position() - global_position()).length();
    // Fires on the step into range, not while the hero stands there. The early returns above leave
    // _已在范围 as it is, so closing a screen with the hero still near does not open it again; he has
    // to step away first.
    if (d <= _交互距离 && !_已在范围) {
        // Set before the action, so that anything the action sets off already sees the hero as in
        // range.
        _已在范围 = true;
        _触碰触发();
    } else if (d > _交互距离 && _已在范围) {
        _已在范围 = false;
    }
}

void NPC::_触碰触发() {
    for (const 弹框项& s : kScreens) {
        if (s.类型 == NPC类型) {
            打开独立弹框(s.场景, s.名称);
            return;
        }
    }
    // This type returns early, so touching it opens nothing and logs no warning.
    if (NPC类型 == "仓库管理员") return;
    if (NPC类型 == "木桩大师") {
        _进入木桩测试();
        return;
    }
    if (NPC类型 == "世界Boss大师") {
        _进入世界Boss();
        return;
    }
    Log::warning(format("[NPC] 未配置触碰页面: %s", NPC类型));
}

// ---- screens ---------------------------------------------------------------------------------

void NPC::打开独立弹框(std::string_view 场景路径, std::string_view 弹框名) {
    SceneTree* t = tree();
    if (t == nullptr) return;
    // The callback keeps its own copy of the path, as the view passed in may not outlive this
    // call.
    const std::string path(场景路径);
    Popups::open_unique(弹框名, [t, path]() -> Node* {
        Node* screen = t->scenes().instantiate(path);
        if (screen == nullptr) Log::warning(format("[NPC] 弹框场景加载失败: %s", path));
        return screen;
    });
}

void NPC::打开NPC弹框(std::string_view 页面路径) {
    SceneTree* t = tree();
    // The name under the root serves as the lock: while a frame with it exists, a second call does
    // nothing.
    if (t == nullptr || Popups::root_child(NPC交互弹框名) != nullptr) return;
    Node* frame = t->has_scene(NPC交互弹框路径) ? t->scenes().instantiate(NPC交互弹框路径) : nullptr;
    if (frame == nullptr) {
        Log::warning("[NPC] NPC交互弹框场景加载失败");
        return;
    }
    // The frame joins the tree first, so 打开页面 works on a node that is already in place.
    Popups::add_to_root(frame);
    if (auto* entry = frame->as<NPC交互弹框接口>()) entry->打开页面(页面路径);
}

// ---- the two fights --------------------------------------------------------------------------

void NPC::_切换到战斗(std::string_view 提示) {
    if (LoadingScreen* loading = LoadingScreen::instance()) loading->显示(提示);
    // The loading screen gets one frame before the change. The tree is asked for again inside,
    // since the NPC may have left it by then.
    wait_frames(1, [this] {
        if (SceneTree* t = tree()) t->change_scene(战斗场景路径);
    });
}

void NPC::_进入木桩测试() {
    if (GlobalData* gd = GlobalData::instance()) {
        gd->木桩测试模式 = true;
        gd->木桩强度等级 = 0;
        gd->当前关卡序号 = 1;
        // The map with an empty stage list, and the emptied modifiers below, replace whatever the
        // last chosen map left behind.
        gd->当前战斗关卡 = Dictionary{{"名称", "木桩测试场"}, {"阶段", Array()}};
        gd->当前地图修饰器 = Array();
    }
    _切换到战斗("进入木桩测试场...");
}

bool NPC::_世界Boss是否开启() const {
    // Asks the cloud node by what it can do: first the direct boss interface, then the login
    // state, and last a plain player_token entry that must hold some text. Without a cloud node
    // the boss is closed.
    Node* node = cloud::find_node(*this);
    if (node == nullptr) return false;
    if (const auto* access = node->as<cloud::WorldBossAccess>()) return access->世界Boss是否开启();
    // A logged-in account holds a token.
    if (const auto* service = node->as<cloud::CloudSaveService>()) return service->is_logged_in();
    const Variant token = node->get_meta("player_token");
    return !token.is_nil() && !token.to_text().empty();
}

void NPC::打开世界Boss关闭提示() {
    // Two reasons are told apart: no cloud node at all, or one that does not report the boss as
    // open.
    _提示世界Boss(cloud::find_node(*this) == nullptr ? "世界Boss功能未开放（云存档插件未启用）"
                                                   : "世界Boss需要登录账号后才能参与");
}

void NPC::_进入世界Boss() {
    WorldBossManager* service = WorldBossManager::查找(*this);
    if (!_世界Boss是否开启() || service == nullptr) {
        打开世界Boss关闭提示();
        return;
    }
    Log::warning("[世界Boss] 正在拉取世界Boss状态...");
    // Bound to this NPC and fired once: a reply after the hub has gone does nothing.
    wait_signal(service->状态加载完成, [this](bool 成功, Dictionary 数据) { _on_世界Boss状态(成功, 数据); });
    // The request goes out only after the wait is set up, so a reply that comes at once is not
    // missed.
    service->拉取状态();
}

void NPC::_on_世界Boss状态(bool 成功, const Dictionary& 数据) {
    if (!成功) {
        _提示世界Boss("世界Boss状态获取失败，请稍后重试");
        return;
    }
    _显示世界Boss奖励(数据);
}

// Text is not parsed: a string "5" gives the default, while true counts as a number.
int64_t NPC::整数值(const Variant& v, int64_t 默认) {
    // as_int cuts reals toward zero and holds them at the 64-bit ends; NaN takes the default.
    return v.is_number() || v.is_bool() ? v.as_int(默认) : 默认;
}

std::string NPC::世界Boss说明(const Dictionary& 数据, int64_t 当前时间) {
    const Variant& state_v = 数据.get("state");
    // A reply without a proper state falls back to an empty one, so the text still builds with the
    // name "远古巨兽", level 1000 and the event open.
    const Dictionary state = state_v.is_dict() ? state_v.as_dict() : Dictionary();
    const std::string name = state.has("名称") ? state.get("名称").to_text() : std::string("远古巨兽");
    const int64_t level = 整数值(state.get("等级", 1000), 1000);
    const bool open = state.get("活动进行中", true).as_bool(true);
    const int64_t damage = 整数值(数据.get("我的伤害", 0), 0);
    const int64_t rank = 整数值(数据.get("我的排名", 0), 0);
    const int64_t settle = 整数值(数据.get("下次结算时间", 0), 0);
    const Variant& recent_v = 数据.get("最近奖励");
    const Array recent = recent_v.is_array() ? recent_v.as_array() : Array();
    // Both ends are held within 64 bits, so the difference cannot wrap.
    const int64_t left = settle > 当前时间 ? (settle - 当前时间 < 0 ? INT64_MAX : settle - 当前时间) : 0;

    std::string s = format("【%s】\n等级：%d\n\n根据你的伤害排名发放奖励：\n", name, level);
    s += "第1名：500w灵石 + 500经验石\n第2名：450w灵石 + 450经验石\n第3名：400w灵石 + 400经验石\n";
    s += "第4-10名：300w灵石 + 300经验石\n第11-50名：200w灵石 + 200经验石\n";
    s += "第51-100名：150w灵石 + 150经验石\n参与奖：100w灵石 + 100经验石\n";
    s += "\n⚔ Boss打不死，挑战时间2分钟\n⏱ 结算周期：每天自动结算一次\n📬 奖励发放方式：自动发送到邮件\n";
    s += format("⏳ 下次结算倒计时：%s", _格式化剩余时间(left));
    // Without any damage the player has no result this round, so the line with his rank is left
    // out.
    if (damage > 0) s += format("\n\n📊 本轮成绩：\n伤害：%s  排名：第%d名", _格式化数字(damage), rank);
    if (!recent.empty()) {
        s += "\n\n📨 最近奖励记录（已通过邮件发放）：";
        for (const Variant& e : recent.items()) {
            // An entry that is not a dictionary still gets its line, with rank 0, damage 0 and no
            // reward.
            const Dictionary entry = e.is_dict() ? e.as_dict() : Dictionary();
            const Variant& reward_v = entry.get("reward");
            const Dictionary reward = reward_v.is_dict() ? reward_v.as_dict() : Dictionary();
            std::string text;
            if (reward.has("灵石")) text += _格式化数字(整数值(reward.get("灵石"), 0)) + "灵石 ";
            if (reward.has("经验石")) text += _格式化数字(整数值(reward.get("经验石"), 0)) + "经验石";
            s += format("\n  第%d名 | 伤害：%s | 奖励：%s", 整数值(entry.get("rank", 0), 0),
                        _格式化数字(整数值(entry.get("damage", 0), 0)), text);
        }
    }
    if (!open) s += "\n\n⏰ 活动当前未开放，请稍后再来。";
    return s;
}

void NPC::_显示世界Boss奖励(const Dictionary& 数据) {
    // Both older dialogs go first, so that a repeated reply does not stack windows and the new one
    // can take the name.
    _移除(世界Boss奖励确认框());
    _移除(世界Boss提示弹框());
    const Variant& state_v = 数据.get("state");
    // Uses the same default as the description, a missing flag meaning open, so the button and the
    // text agree.
    const bool open = state_v.is_dict() ? state_v.as_dict().get("活动进行中", true).as_bool(true) : true;

    auto* dialog = new ConfirmationDialog("世界Boss奖励确认框");
    dialog->set_title("世界Boss挑战");
    dialog->set_text(世界Boss说明(数据, Clock::unix_time_int()));
    dialog->set_ok_button_text("进入挑战");
    dialog->set_cancel_button_text("关闭");
    dialog->set_dialog_size({560, 500});
    dialog->text_label()->set_autowrap(true);
    // With the event closed the dialog can still be read and closed, but not confirmed.
    dialog->ok_button()->set_disabled(!open);
    // Confirming or cancelling frees the dialog itself; the entry is bound to this NPC.
    dialog->confirmed.connect(Callable(this, "_申请进入世界Boss", [this] { _申请进入世界Boss(); }));
    Popups::add_to_root(dialog);
    dialog->popup_centered();
    _世界Boss奖励确认框 = dialog;
}

void NPC::_申请进入世界Boss() {
    WorldBossManager* service = WorldBossManager::查找(*this);
    // Looked up again because the dialog may have stood open for a long time since the first
    // check.
    if (service == nullptr) return;
    Log::warning("[世界Boss] 正在申请进入世界Boss...");
    // Waits before asking, as with the state request. The arguments come by value, so the handler
    // does not depend on the sender's own data.
    wait_signal(service->进入申请完成, [this](bool 成功, Dictionary 数据, std::string 错误) {
        _on_进入申请(成功, 数据, 错误);
    });
    service->申请进入();
}

void NPC::_on_进入申请(bool 成功, const Dictionary& 数据, const std::string& 错误) {
    if (!成功) {
        // The service's own message is preferred; the general one appears only when it is empty.
        _提示世界Boss(错误.empty() ? std::string("进入世界Boss失败") : 错误);
        return;
    }
    if (GlobalData* gd = GlobalData::instance()) {
        // Missing values read as no attempts left and a daily limit of 3.
        gd->世界Boss剩余挑战次数 = 整数值(数据.get("剩余次数", 0), 0);
        gd->世界Boss每日挑战上限 = 整数值(数据.get("每日上限", 3), 3);
        // The dummy test's flag is cleared as the boss flag is set, so the fight does not start
        // with both on.
        gd->木桩测试模式 = false;
        gd->世界Boss模式 = true;
        gd->当前世界Boss配置 = Dictionary();
    }
    _切换到战斗("进入世界Boss战...");
}

void NPC::_移除(Node* 旧弹框) {
    if (旧弹框 == nullptr) return;
    // Out of the tree at once, so the new one takes the name; freed at the end of the frame.
    if (Node* p = 旧弹框->parent()) p->remove_child(旧弹框);
    旧弹框->queue_free();
}

void NPC::_提示世界Boss(std::string_view 文本) {
    Log::warning(format("[世界Boss] %s", 文本));
    _移除(世界Boss提示弹框());
    auto* notice = new AcceptDialog("世界Boss提示弹框");
    notice->set_title("提示");
    notice->set_text(文本);
    notice->set_ok_button_text("知道了");
    notice->set_dialog_size({520, 0});
    notice->text_label()->set_autowrap(true);
    Popups::add_to_root(notice);
    notice->popup_centered();
    _世界Boss提示弹框 = notice;
}

// ---- formats ---------------------------------------------------------------------------------

std::string NPC::_格式化剩余时间(int64_t 秒) {
    if (秒 <= 0) return "即将结算";
    // 3725 seconds give "1时02分05秒" and 125 give "2分05秒"; the leading part is not padded.
    const int64_t h = 秒 / 3600, m = (秒 % 3600) / 60, r = 秒 % 60;
    return h > 0 ? format("%d时%02d分%02d秒", h, m, r) : format("%d分%02d秒", m, r);
}

std::string NPC::_格式化数字(int64_t 值) {
    // The magnitude unsigned, so the most negative value has one too.
    const uint64_t a = 值 < 0 ? uint64_t(0) - static_cast<uint64_t>(值) : static_cast<uint64_t>(值);
    const char* sign = 值 < 0 ? "-" : "";
    static constexpr std::pair<uint64_t, const char*> kUnits[] = {
        {100000000000ULL, "千亿"}, {100000000ULL, "亿"}, {10000000ULL, "千万"}, {10000ULL, "万"}};
    // Runs from the largest unit down, so the first fit wins: 23000000 gives "2.3千万" and not
    // "2300.0万". -15000 gives "-1.5万", and 9999 stays a plain number.
    for (const auto& [unit, word] : kUnits)
        if (a >= unit) return format("%s%s%s", sign, 一位小数(a, unit), word);
    return format("%d", 值);
}
