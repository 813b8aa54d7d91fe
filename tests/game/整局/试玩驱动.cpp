/*
 * Runs the whole game inside a test process and plays it as a user would, with a fixed seed and a
 * fake clock. 启动 builds the tree and the main loop, 帧 moves the clock and the loop together, and
 * 退出 saves and tears down, so a second 启动 on the same folder is a restart from the files. Input
 * goes into the engine's event queue and is handed out during the next frame, which is why the
 * input methods run frames themselves. The waits step frame by frame until their condition holds,
 * and add a test failure when the frames run out.
 */
#include "game/整局/试玩驱动.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/app/CommandLine.h"
#include "engine/backend/Backend.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/input/InputRouter.h"
#include "engine/io/WriterThread.h"
#include "engine/render/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/UiLayout.h"
#include "game/主界面/启动场景.h"
#include "game/主界面/系统测试.h"
#include "game/全部场景注册.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗主城.h"
#include "engine/render/Node2D.h"
#include "engine/ui/ItemList.h"
#include "game/演示/命令行场景.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/启动流程.h"

namespace test {

namespace {

// A node that is no CanvasItem has no visibility of its own and counts as shown, so the tree walks
// below go on into its children.
bool 显示中(const engine::Node* n) {
    if (n == nullptr) return false;
    const auto* c = dynamic_cast<const engine::CanvasItem*>(n);
    return c == nullptr || c->is_visible_in_tree();
}

std::string 控件文本(const engine::Node* n) {
    if (const auto* l = dynamic_cast<const engine::Label*>(n)) return l->text();
    if (const auto* b = dynamic_cast<const engine::Button*>(n)) return b->text();
    if (const auto* r = dynamic_cast<const engine::RichTextLabel*>(n)) return r->parsed_text();
    return {};
}

}  // namespace

// Log capture begins here, before any start, and the same capture stays in use across restarts.
// The game itself does not run until 启动.
试玩驱动::试玩驱动(std::string 用户目录, uint64_t 种子)
    : user_dir_(std::move(用户目录)), seed_(种子), logs_(std::make_unique<engine::LogCapture>(false)) {
    // Without this variable shot_dir_ stays empty and 截图 does nothing.
    if (const char* dir = std::getenv("ZELVORAN_SHOT_DIR"); dir != nullptr && *dir != '\0') shot_dir_ = dir;
}

试玩驱动::~试玩驱动() {
    // Quitting comes first, so that the last saves are still stamped by the fake clock. The clock
    // is cleared only if this driver set it; one set by the test stays.
    if (运行中()) 退出();
    if (owns_clock_) engine::Clock::clear_fake();
}

void 试玩驱动::启动(std::string_view 场景, int64_t 战斗) {
    if (运行中()) 退出();
    // What the game's own main does, with the options a headless seeded run is given.
    const std::string seed = engine::format("%u", seed_);
    std::vector<std::string> args = {"zelvoran", "--headless", "--user-dir", user_dir_, "--seed", seed};
    if (战斗 > 0) {
        args.push_back("--fight");
        args.push_back(engine::format("%d", 战斗));
    }
    // argv points into the strings of args, so args must not grow or change once this loop has
    // run.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    engine::CommandLine options = engine::CommandLine::parse(int(argv.size()), argv.data());
    options.apply();
    // A replay sees the same dates: the wall clock stands in for a fixed one.
    if (!engine::Clock::is_fake()) {
        // A clock that is already fake is kept. A restart therefore goes on from the moment the
        // last run reached, and a time set by 拨钟 before the start survives.
        engine::Clock::set_fake(开始时间, 0, 0);
        owns_clock_ = true;
    }
    engine::Canvas::set_screen_size({720, 1280});
    engine::InputRouter::shared().reset();

    tree_ = std::make_unique<engine::SceneTree>();
    启动流程::运行(*tree_);
    注册全部场景();
    启动场景::准备运行模式(*tree_);
    // The command line scene opens when no fight was asked for, and also when the fight could not
    // be opened.
    if (options.fight <= 0 || !战斗场景::打开命令行战斗(*tree_, options.fight)) 命令行场景::打开(*tree_, 场景);
    loop_ = std::make_unique<engine::MainLoop>(*tree_);
    // The headless presenter's input step, without a device to poll.
    loop_->input_hook = [this] { engine::InputRouter::shared().dispatch_pending(*tree_); };
    step_ = engine::MainLoopOptions{};
}

void 试玩驱动::退出() {
    if (!运行中()) return;
    // As the game quits: the tree is asked to (the game saves the slot in play), everything
    // pending is written, then the tree goes.
    tree_->quit(0);
    // The save that quit asks for has to reach the disk while the tree still exists.
    engine::WriterThread::flush();
    // The loop was built on the tree, so it goes first.
    loop_.reset();
    tree_.reset();
    // Tearing down the tree may queue more writes; they are flushed before the writer stops.
    engine::WriterThread::flush();
    engine::WriterThread::stop();
    // The seeded command line made the writes' outcomes keep frame time; a test after this one
    // in the same process expects them as soon as they land.
    engine::WriterThread::set_lockstep(false);
    // This state belongs to the process, not the tree, so a later run would otherwise inherit it.
    技能特效系统::释放进程状态();
    engine::InputRouter::shared().reset();
}

// Shifts the wall time by 秒 and passes the tick count back unchanged, so the dates jump but the
// running time does not. With no fake clock yet, the shift counts from 开始时间.
void 试玩驱动::拨钟(double 秒) {
    if (!engine::Clock::is_fake()) {
        engine::Clock::set_fake(开始时间, 0, 0);
        owns_clock_ = true;
    }
    engine::Clock::set_fake(engine::Clock::unix_time() + 秒, engine::Clock::ticks_msec(), 0);
}

double 试玩驱动::现在() { return engine::Clock::unix_time(); }

void 试玩驱动::帧(int n) {
    if (!运行中()) {
        ADD_FAILURE() << "frames asked of a game that is not running";
        return;
    }
    for (int i = 0; i < n; ++i) {
        // The clock moves before the loop runs, by the same step, so code that asks for the time
        // and code that is given the step agree.
        engine::Clock::advance(step_.step_seconds);
        loop_->iteration(step_.step_seconds);
        ++frames_;
        // Read after every single frame, because lines can leave the top of the panel before the
        // caller looks.
        _记录战斗日志();
    }
    // Layout is settled here so that positions read after the call match the last frame.
    engine::UiLayout::flush();
}

void 试玩驱动::_记录战斗日志() {
    auto* fight = dynamic_cast<战斗场景*>(tree_ ? tree_->current_scene() : nullptr);
    auto* panel = fight != nullptr ? fight->get_node_as<engine::RichTextLabel>("UI层/上区/日志区域/日志内容") : nullptr;
    if (panel == nullptr) return;
    // Another id means the panel of another fight. Forgetting the old lines makes everything in
    // the new panel count as new, even where the texts are alike.
    if (!(panel->id() == battle_panel_)) {
        battle_panel_ = panel->id();
        battle_shown_.clear();
    }
    std::vector<std::string> now;
    for (const engine::RichTextParagraph& p : panel->paragraphs()) now.push_back(p.plain());
    while (!now.empty() && now.back().empty()) now.pop_back();  // after the last line's break
    if (now == battle_shown_) return;
    // Lines leave at the top and come at the bottom: the longest tail of what was shown that
    // begins what is shown now stayed; the rest is new.
    size_t kept = std::min(battle_shown_.size(), now.size());
    for (; kept > 0; --kept)
        if (std::equal(battle_shown_.end() - long(kept), battle_shown_.end(), now.begin())) break;
    battle_log_.insert(battle_log_.end(), now.begin() + long(kept), now.end());
    battle_shown_ = std::move(now);
}

// The current scene is searched before the root, so a path that exists in both gives the scene's
// node. The tree can free the node in a later frame, so look it up again rather than keep it.
engine::Node* 试玩驱动::节点(std::string_view 路径) const {
    if (!tree_) return nullptr;
    if (engine::Node* scene = tree_->current_scene()) {
        if (engine::Node* n = scene->get_node(路径)) return n;
    }
    return tree_->root()->get_node(路径);
}

std::string 试玩驱动::场景路径() const { return tree_ ? tree_->current_scene_path() : std::string(); }

engine::Control* 试玩驱动::_显示中的控件(std::string_view 路径) const {
    auto* c = dynamic_cast<engine::Control*>(节点(路径));
    return 显示中(c) ? c : nullptr;
}

// Looks before the first frame and once more after the last: 3 frames mean up to 4 looks, and a
// node already shown costs no frame. The other waits count the same way.
engine::Node* 试玩驱动::等待节点(std::string_view 路径, int 最多帧) {
    for (int i = 0;; ++i) {
        engine::Node* n = 节点(路径);
        if (显示中(n)) return n;
        if (i >= 最多帧) break;
        帧();
    }
    ADD_FAILURE() << "waited " << 最多帧 << " frames for node \"" << 路径 << "\" on scene \"" << 场景路径()
                  << "\"; it never showed";
    return nullptr;
}

// Goes depth first and returns the first control whose text contains 文本. A hidden node ends the
// search of its whole branch.
engine::Control* 试玩驱动::_找文本(engine::Node* n, std::string_view 文本) const {
    if (n == nullptr || !显示中(n)) return nullptr;
    if (auto* c = dynamic_cast<engine::Control*>(n); c != nullptr && 控件文本(c).find(文本) != std::string::npos)
        return c;
    for (engine::Node* child : n->children())
        if (engine::Control* hit = _找文本(child, 文本)) return hit;
    return nullptr;
}

// Texts come in tree order, parent before children, so two lists from the same screen can be
// compared directly.
void 试玩驱动::_收集文本(const engine::Node* n, std::vector<std::string>& out) const {
    if (!显示中(n)) return;
    if (std::string t = 控件文本(n); !t.empty()) out.push_back(std::move(t));
    for (const engine::Node* child : n->children()) _收集文本(child, out);
}

namespace {
void 列出(const engine::Node* n, const std::string& path, std::string& out) {
    if (!显示中(n)) return;
    if (std::string t = 控件文本(n); !t.empty()) out += path + ": " + t + "\n";
    // The root's own name is left out, so a listed path can be handed straight to 节点.
    for (const engine::Node* child : n->children()) 列出(child, path.empty() ? child->name() : path + "/" + child->name(), out);
}
}  // namespace

std::string 试玩驱动::画面() const {
    std::string out;
    if (tree_) 列出(tree_->root(), "", out);
    return out;
}

std::vector<std::string> 试玩驱动::可见文本(std::string_view 路径) const {
    std::vector<std::string> out;
    // A path that is not there gives an empty list and no failure, so callers that depend on the
    // texts check the size.
    if (const engine::Node* n = 节点(路径)) _收集文本(n, out);
    return out;
}

engine::Control* 试玩驱动::等待文本(std::string_view 文本, int 最多帧) {
    for (int i = 0;; ++i) {
        // Searches from the root, so popups outside the current scene are found too. The game must
        // have been started.
        if (engine::Control* c = _找文本(tree_->root(), 文本)) return c;
        if (i >= 最多帧) break;
        帧();
    }
    ADD_FAILURE() << "waited " << 最多帧 << " frames for the text \"" << 文本 << "\" on scene \"" << 场景路径()
                  << "\"; no shown label has it";
    return nullptr;
}

bool 试玩驱动::等待场景(std::string_view 路径, int 最多帧) {
    for (int i = 0;; ++i) {
        if (场景路径() == 路径) return true;
        if (i >= 最多帧) break;
        帧();
    }
    ADD_FAILURE() << "waited " << 最多帧 << " frames for the scene \"" << 路径 << "\"; still on \"" << 场景路径()
                  << "\"";
    return false;
}

bool 试玩驱动::等待消失(std::string_view 路径, int 最多帧) {
    for (int i = 0;; ++i) {
        // Hidden counts as gone, and so does a node that never existed. Wait for it to show first
        // where that difference matters.
        if (!显示中(节点(路径))) return true;
        if (i >= 最多帧) break;
        帧();
    }
    ADD_FAILURE() << "waited " << 最多帧 << " frames for node \"" << 路径 << "\" to go; it is still shown";
    return false;
}

bool 试玩驱动::点击(std::string_view 路径, int 最多帧) {
    auto* c = dynamic_cast<engine::Control*>(等待节点(路径, 最多帧));
    if (c == nullptr) return false;
    // The frame that showed the node may have left its layout pending, and the tap needs the final
    // rectangle. True means that the tap was sent, not that the control reacted.
    engine::UiLayout::flush();
    点击位置(c->screen_rect().center());
    return true;
}

bool 试玩驱动::打开开发者面板() {
    if (tree_ == nullptr) return false;
    // Added to the root, beside the current scene, where the second lookup in 节点 finds it.
    tree_->root()->add_child(new 系统测试());
    return 等待节点("系统测试/面板/功能列表") != nullptr;
}

// Move, press and release are queued together and handled in one frame. The move comes first so
// that the pointer is already at p when the button goes down.
void 试玩驱动::点击位置(engine::Vec2 p) {
    engine::Input::push_event(engine::InputEvent::mouse_motion(p, {0, 0}, 0));
    engine::Input::push_event(engine::InputEvent::mouse_button(p, engine::MouseButton::LEFT, true));
    engine::Input::push_event(engine::InputEvent::mouse_button(p, engine::MouseButton::LEFT, false));
    帧();
}

// The release needs a frame of its own to be handled, so holding for 10 frames takes 11. A count
// of 0 or less still holds for one frame.
void 试玩驱动::按住(engine::Key k, int 帧数) {
    engine::Input::push_event(engine::InputEvent::key_event(k, true));
    帧(帧数 > 0 ? 帧数 : 1);
    engine::Input::push_event(engine::InputEvent::key_event(k, false));
    帧();
}

void 试玩驱动::按住(std::initializer_list<engine::Key> keys, int 帧数) {
    for (engine::Key k : keys) engine::Input::push_event(engine::InputEvent::key_event(k, true));
    帧(帧数 > 0 ? 帧数 : 1);
    for (engine::Key k : keys) engine::Input::push_event(engine::InputEvent::key_event(k, false));
    帧();
}

// Walks with the direction keys in short steps and measures the way again after each. True means
// that the hero is in reach of the NPC, or that the hub has gone because the NPC's screen replaced
// it.
bool 试玩驱动::走到(std::string_view NPC名称, int 最多帧) {
    constexpr std::string_view 角色层 = "内容容器/世界容器/世界视口/战斗主城/中间区域/角色层";
    constexpr double 到达 = 90.0;  // inside the NPC's reach of one and a half cells (102 px)
    constexpr double 伸手 = 102.5;  // the reach itself, where the screen opens
    constexpr int 每步帧数 = 4;
    constexpr double 旁道 = 136.0;  // two cells, beyond every NPC's reach
    constexpr double 半格 = 34.0;
    if (等待节点(角色层, 最多帧) == nullptr) return false;
    // Looked up again after every step: an NPC whose screen is a fight (the dummy ground)
    // frees the hub under the walk.
    engine::Node2D* hero = nullptr;
    engine::Node2D* npc = nullptr;
    auto find = [&] {
        hero = npc = nullptr;
        engine::Node* layer = 节点(角色层);
        if (layer == nullptr) return false;
        hero = dynamic_cast<engine::Node2D*>(layer->get_node("主角"));
        // A tag that reads the name exactly wins over one that only holds it ("天赋大师" is
        // also inside "人物天赋大师").
        for (engine::Node* c : layer->children()) {
            const auto* tag = dynamic_cast<const engine::Label*>(c->get_node("名称标签"));
            if (tag == nullptr || tag->text().find(NPC名称) == std::string::npos) continue;
            if (npc == nullptr || tag->text() == NPC名称) npc = dynamic_cast<engine::Node2D*>(c);
            if (tag->text() == NPC名称) break;
        }
        return hero != nullptr && npc != nullptr;
    };
    if (!find()) {
        ADD_FAILURE() << "no hero or no NPC tagged \"" << NPC名称 << "\" in the hub";
        return false;
    }
    // A start far outside the map keeps the first step from looking stuck.
    engine::Vec2 last{1e9, 1e9};
    int stuck = 0;
    for (int used = 0; used < 最多帧;) {
        // The hub gone: the NPC's screen took its place.
        if (!find()) break;
        const engine::Vec2 at = hero->global_position();
        const engine::Vec2 d = npc->global_position() - at;
        // Within reach the NPC's screen opens, and the hub holds the hero where he stands.
        if (d.length() <= 到达 || (d.length() <= 伸手 && 战斗主城::弹框遮挡中(tree_.get()))) return true;
        std::vector<engine::Key> keys;
        int frames = 每步帧数;
        // Less than one pixel since the last step means that the hero is blocked.
        if ((at - last).length() < 1.0) {
            // Something stands in the straight line (another NPC): a step aside, to either
            // side in turn, as a player goes round.
            const bool side = (stuck++ % 2) == 0;
            // The step aside runs across the longer part of the way: left or right when the target
            // is mainly above or below, otherwise up or down. The count is never reset, so the
            // sides keep alternating.
            if (std::abs(d.y) >= std::abs(d.x)) keys.push_back(side ? engine::Key::A : engine::Key::D);
            else keys.push_back(side ? engine::Key::W : engine::Key::S);
            frames = 每步帧数 * 4;
        } else if (std::abs(d.y) > 半格 && std::abs(d.x) < 旁道) {
            // NPCs stand in columns: the way runs along the row to a lane two cells off the
            // target's column, down or up that lane, and the last step is a sideways one, so
            // it passes no other NPC's reach.
            keys.push_back(d.x >= 0 ? engine::Key::A : engine::Key::D);
        } else if (std::abs(d.y) > 半格 && std::abs(d.x) > 旁道 + 半格) {
            // The lane is 136 to 170 px from the target's column. At d.x = 300 the hero walks
            // towards the column until 170, at d.x = 100 the branch above walks him away until
            // 136, and in between he goes up or down.
            keys.push_back(d.x > 0 ? engine::Key::D : engine::Key::A);
        } else if (std::abs(d.y) > 半格) {
            keys.push_back(d.y > 0 ? engine::Key::S : engine::Key::W);
        } else {
            // On the target's row two keys may be held for a diagonal. Offsets up to 8 px are
            // ignored, so he does not swing around the line.
            if (d.x > 8) keys.push_back(engine::Key::D);
            if (d.x < -8) keys.push_back(engine::Key::A);
            if (d.y > 8) keys.push_back(engine::Key::S);
            if (d.y < -8) keys.push_back(engine::Key::W);
        }
        last = at;
        for (engine::Key k : keys) engine::Input::push_event(engine::InputEvent::key_event(k, true));
        帧(frames);
        for (engine::Key k : keys) engine::Input::push_event(engine::InputEvent::key_event(k, false));
        帧();
        // The release frame counts too: a plain step uses 5 frames and a step aside 17, so the
        // walk can end slightly over 最多帧.
        used += frames + 1;
    }
    if (!find()) {
        // No layer means that the NPC's screen took the hub's place, which is an arrival. With the
        // layer still there, a missing hero or NPC is a failure.
        if (节点(角色层) == nullptr) return true;
        ADD_FAILURE() << "the hero or the NPC tagged \"" << NPC名称 << "\" left the hub";
        return false;
    }
    ADD_FAILURE() << "walked " << 最多帧 << " frames towards \"" << NPC名称 << "\" and is still "
                  << (npc->global_position() - hero->global_position()).length() << " px away";
    return false;
}

bool 试玩驱动::点击列表项(std::string_view 路径, std::string_view 文本, int 最多帧) {
    auto* list = dynamic_cast<engine::ItemList*>(等待节点(路径, 最多帧));
    if (list == nullptr) return false;
    for (int i = 0; i < list->item_count(); ++i) {
        if (list->item_text(i) != 文本) continue;
        engine::UiLayout::flush();
        // item_rect is relative to the list, so the list's place on the screen is added.
        点击位置(list->screen_rect().position + list->item_rect(i).center());
        return true;
    }
    ADD_FAILURE() << "the list \"" << 路径 << "\" has no entry \"" << 文本 << "\"";
    return false;
}

void 试玩驱动::拖动(engine::Vec2 从, engine::Vec2 到, int 步数) {
    // With no step at all the finger would go down and lift without a move being sent.
    if (步数 < 1) 步数 = 1;
    engine::Input::push_event(engine::InputEvent::touch(0, 从, true));
    帧();
    engine::Vec2 at = 从;
    for (int i = 1; i <= 步数; ++i) {
        // Each point is computed from the start, so rounding does not add up and the last one
        // lands on 到. From 0 to 100 in 4 steps gives 25, 50, 75 and 100, each with a move of 25.
        const engine::Vec2 next = 从 + (到 - 从) * (double(i) / 步数);
        engine::Input::push_event(engine::InputEvent::drag(0, next, next - at));
        at = next;
        帧();
    }
    engine::Input::push_event(engine::InputEvent::touch(0, 到, false));
    帧();
}

// ---- touch only ----

void 试玩驱动::手指按下(engine::Vec2 p, int 指) {
    // The mask keeps the index within 0 to 3, so finger 4 would share a slot with finger 0. The
    // event still carries the full number.
    fingers_[指 & 3] = p;
    engine::Input::push_event(engine::InputEvent::touch(指, p, true));
    帧();
}

void 试玩驱动::手指移到(engine::Vec2 p, int 指) {
    // The move is measured from the finger's last place, so the event is built before that place
    // is updated. 手指按下 has to come first to set it.
    engine::Input::push_event(engine::InputEvent::drag(指, p, p - fingers_[指 & 3]));
    fingers_[指 & 3] = p;
    帧();
}

void 试玩驱动::手指抬起(int 指) {
    engine::Input::push_event(engine::InputEvent::touch(指, fingers_[指 & 3], false));
    帧();
}

// The touch counterpart of 走到: one finger goes down in the middle of the world view and is held
// off centre towards the NPC. It steers in a straight line, without lanes or steps aside.
bool 试玩驱动::拖到(std::string_view NPC名称, int 最多帧) {
    constexpr std::string_view 世界容器 = "内容容器/世界容器";
    constexpr std::string_view 角色层 = "内容容器/世界容器/世界视口/战斗主城/中间区域/角色层";
    constexpr double 到达 = 90.0;  // as 走到: inside the NPC's reach
    constexpr double 伸手 = 102.5;
    constexpr double 偏移 = 60.0;  // past the stick's dead zone, short of its full 80 px
    auto* view = dynamic_cast<engine::Control*>(等待节点(世界容器, 最多帧));
    engine::Node* layer = 等待节点(角色层, 最多帧);
    if (view == nullptr || layer == nullptr) {
        ADD_FAILURE() << "no hub on the screen to steer in";
        return false;
    }
    auto* hero = dynamic_cast<engine::Node2D*>(layer->get_node("主角"));
    engine::Node2D* npc = nullptr;
    for (engine::Node* c : layer->children()) {
        const auto* tag = dynamic_cast<const engine::Label*>(c->get_node("名称标签"));
        if (tag != nullptr && tag->text().find(NPC名称) != std::string::npos) npc = dynamic_cast<engine::Node2D*>(c);
    }
    if (hero == nullptr || npc == nullptr) {
        ADD_FAILURE() << "no hero or no NPC tagged \"" << NPC名称 << "\" in the hub";
        return false;
    }
    engine::UiLayout::flush();
    const engine::Vec2 start = view->screen_rect().center();
    手指按下(start);
    // Each round takes two frames, one inside 手指移到 and one after it.
    for (int used = 0; used < 最多帧; used += 2) {
        const engine::Vec2 d = npc->global_position() - hero->global_position();
        if (d.length() <= 到达 || (d.length() <= 伸手 && 战斗主城::弹框遮挡中(tree_.get()))) {
            手指抬起();
            return true;
        }
        // Only the direction counts, not the distance: d = (300, 400) puts the finger at (36, 48)
        // from the start.
        手指移到(start + d.normalized() * 偏移);
        帧();
    }
    // The finger is lifted on this way out as well, so that no held touch leaks into the next
    // step.
    手指抬起();
    ADD_FAILURE() << "steered " << 最多帧 << " frames towards \"" << NPC名称 << "\" and is still "
                  << (npc->global_position() - hero->global_position()).length() << " px away";
    return false;
}

void 试玩驱动::滚轮(engine::Vec2 p, bool 向上) {
    engine::Input::push_event(engine::InputEvent::mouse_motion(p, {0, 0}, 0));
    engine::Input::push_event(engine::InputEvent::mouse_wheel(p, {0, 向上 ? 1.0 : -1.0}));
    帧();
}

std::string 试玩驱动::截图(std::string_view 名称) {
    if (shot_dir_.empty() || !运行中()) return {};
    // The backend is opened at the first picture and kept for later ones. If opening fails it is
    // dropped again, so the next call makes a new attempt.
    if (!backend_) {
        backend_ = std::make_unique<engine::Backend>();
        engine::BackendOptions o;
        o.headless = true;
        if (!backend_->open(o)) {
            backend_.reset();
            ADD_FAILURE() << "no headless backend for the screenshot " << 名称;
            return {};
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(shot_dir_, ec);
    // Draws the tree as it stands without running a frame, so a picture does not change the course
    // of the game.
    backend_->render(tree_->root());
    const std::string path = shot_dir_ + "/" + std::string(名称) + ".png";
    backend_->save_screenshot(path);
    return path;
}

std::vector<std::string> 试玩驱动::错误行() const { return logs_->texts(engine::LogChannel::ERROR); }

std::string 试玩驱动::运行日志() const {
    // Queued log lines must be on disk before the file is read. The flush covers other pending
    // writes too, so tests also call this before they read saves. A file that is not there reads
    // as empty text.
    engine::WriterThread::flush();
    std::ifstream in(std::filesystem::path(user_dir_) / std::string(GlobalData::运行日志文件名), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace test
