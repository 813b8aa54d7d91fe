#include "game/主界面/主场景.h"

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Camera2D.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/Node2D.h"
#include "engine/render/SubView.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/AcceptDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/MarginContainer.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/启动背景.h"
#include "game/主界面/启动页面外观.h"
#include "game/主界面/新手引导弹框.h"
#include "game/主界面/标签面板接口.h"
#include "game/主界面/选择大区页面.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/存档不可写提示.h"
#include "game/通用/浮动提示.h"
#include "platform/CloudSaveService.h"
#include "platform/LeaderboardManager.h"

using namespace engine;

namespace {

constexpr double 导航高度 = 128.0;
constexpr std::array<std::string_view, 主场景::标签数> 标签图标 = {"📜", "🧘", "🏯", "🎒", "🏮"};

// The six starter pieces, built anew for each hero so no two slots share a record.
Dictionary 新手装备(std::string_view 部位) {
    struct 件 {
        std::string_view 部位, 名称, 图标;
        std::string_view 属性1;
        double 值1;
        std::string_view 属性2;
        double 值2;
    };
    static constexpr 件 表[] = {
        {"武器", "新手木剑", "资源/装备图标/武器/武器1.png", "攻击力", 10, "攻击速度", 1.5},
        {"衣服", "新手布衣", "资源/装备图标/衣服/衣服1.png", "防御力", 20, "生命值", 10},
        {"鞋子", "新手草鞋", "资源/装备图标/鞋子/鞋子1.png", "生命值", 20, "灵力值", 20},
        {"饰品", "新手护符", "资源/装备图标/饰品/饰品1.png", "生命值", 20, "灵力值", 20},
        {"头盔", "新手布帽", "资源/装备图标/头盔/通用.png", "防御力", 10, "生命值", 10},
        {"护手", "新手布手", "资源/装备图标/护手/通用.png", "攻击力", 5, "攻击速度", 0.5},
    };
    // Whole values stay integers in the record, as the data tables write them.
    auto value = [](double v) { return v == double(int64_t(v)) ? Variant(int64_t(v)) : Variant(v); };
    for (const 件& p : 表) {
        if (p.部位 != 部位) continue;
        Array 词条;
        if (p.部位 == "武器") {
            词条.push_back(Dictionary{{"id", "newbie_atk"},
                                      {"name", "锋芒初露"},
                                      {"desc", "攻击力+50"},
                                      {"final_stats", Dictionary{{"攻击力_固定", 50}}}});
            词条.push_back(Dictionary{{"id", "newbie_hp"},
                                      {"name", "生命增幅"},
                                      {"desc", "生命值+20"},
                                      {"final_stats", Dictionary{{"生命值_固定", 20}}}});
        }
        Dictionary d{{"name", p.名称},
                     {"quality", "白色"},
                     {"等级", 1},
                     {"icon", p.图标},
                     {"base_stats", Dictionary{{p.属性1, value(p.值1)}, {p.属性2, value(p.值2)}}},
                     {"词条", 词条},
                     {"部位", p.部位}};
        if (p.部位 == "武器") d.set("攻击类型", "物理");
        return d;
    }
    return {};
}

constexpr std::array<std::string_view, 6> 新手部位 = {"武器", "衣服", "鞋子", "饰品", "头盔", "护手"};

bool 槽位有装备(const Dictionary& 已装备栏, std::string_view 部位) {
    const Variant& v = 已装备栏.get(部位);
    return v.is_dict() && !v.as_dict().empty();
}

StyleBoxFlatRef 标签样式(bool 选中) {
    auto s = StyleBoxFlat::make_rounded(选中 ? 主场景::金色 : Color(0, 0, 0, 0), 8);
    return s;
}

std::string 区域状态文本(std::string_view 状态) {
    if (状态 == "维护") return "当前大区正在维护中，部分功能可能不可用，建议稍后再试";
    if (状态 == "关闭") return "当前大区已关闭，请联系管理员";
    return format("当前大区已进入「%s」状态，请退出或联系管理员", 状态);
}

}  // namespace

主场景::主场景() : Control("主场景") {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    add_child(new 启动背景());

    auto* content = add_child(new Control("内容容器"));
    content->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    content->set_offset(SIDE_BOTTOM, -导航高度);
    content->set_mouse_filter(MouseFilter::IGNORE);
    内容容器_ = content;

    auto* world = content->add_child(new Control("世界容器"));
    world->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    world->set_mouse_filter(MouseFilter::IGNORE);
    world->set_clip_contents(true);
    world->hide();
    世界容器_ = world;
    auto* view = world->add_child(new SubView("世界视口"));
    view->set_clear_color(Color::rgba8(0x14, 0x1C, 0x18));
    世界视口_ = view;
    // Keeps the view the size of its container whenever the layout changes it.
    world->resized.connect(Callable(this, "_同步视口大小", [this] { _同步视口大小(); }));

    // Shown over a tab whose panel failed to build: an honest card instead of a blank area.
    auto* empty = content->add_child(new Control("空面板提示"));
    empty->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    empty->set_mouse_filter(MouseFilter::IGNORE);
    empty->hide();
    auto* card = empty->add_child(new PanelContainer("卡片"));
    auto card_style = 启动页面外观::卡片样式();
    card_style->set_content_margin_all(36);
    card->set_style(card_style);
    card->set_anchors_and_offsets_preset(LayoutPreset::CENTER);
    card->set_h_grow_direction(GrowDirection::BOTH);
    card->set_v_grow_direction(GrowDirection::BOTH);
    card->set_custom_minimum_size({520, 0});
    card->set_mouse_filter(MouseFilter::IGNORE);
    Label* note = 启动页面外观::文字(card, "文字", "", 28, 启动页面外观::正文);
    note->set_horizontal_alignment(HAlign::CENTER);
    note->set_autowrap(true);
    空面板提示_ = empty;
    空面板文字_ = note;

    _建立底部导航();
}

void 主场景::_建立底部导航() {
    auto* base = add_child(new Panel("导航底板"));
    base->set_anchors_and_offsets_preset(LayoutPreset::BOTTOM_WIDE);
    base->set_offset(SIDE_TOP, -导航高度);
    auto base_style = StyleBoxFlat::make(Color::rgba8(0x12, 0x12, 0x18, 0xF2));
    base_style->set_border_width(SIDE_TOP, 2);
    base_style->set_border_color(启动页面外观::暗金);
    base->set_style(base_style);
    base->set_mouse_filter(MouseFilter::STOP);

    auto* nav = add_child(new HBoxContainer("底部导航"));
    nav->set_anchors_and_offsets_preset(LayoutPreset::BOTTOM_WIDE);
    nav->set_offset(SIDE_TOP, -导航高度);
    nav->set_separation(0);
    nav->set_mouse_filter(MouseFilter::IGNORE);
    for (int i = 0; i < 标签数; ++i) {
        auto* slot = nav->add_child(new MarginContainer(format("标签容器_%d", i)));
        slot->set_margins(8, 12, 8, 12);
        slot->set_h_size_flags(SIZE_EXPAND_FILL);
        slot->set_mouse_filter(MouseFilter::IGNORE);
        auto* button = slot->add_child(new Button(format("按钮_%d", i)));
        button->set_all_styles(标签样式(false));
        button->set_focus_mode(FocusMode::NONE);
        auto* inner = button->add_child(new VBoxContainer("内容容器"));
        inner->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
        inner->set_alignment(BoxAlign::CENTER);
        inner->set_separation(2);
        inner->set_mouse_filter(MouseFilter::IGNORE);
        auto* icon = inner->add_child(new Label("图标", 标签图标[size_t(i)]));
        icon->set_font_size(34);
        icon->set_horizontal_alignment(HAlign::CENTER);
        icon->set_mouse_filter(MouseFilter::IGNORE);
        auto* text = inner->add_child(new Label("文字", 标签文字[size_t(i)]));
        text->set_font_size(24);
        text->set_font_color(文字色);
        text->set_horizontal_alignment(HAlign::CENTER);
        text->set_mouse_filter(MouseFilter::IGNORE);
        标签文字组_[size_t(i)] = text;
    }
}

void 主场景::_ready() {
    Log::print("[启动流程] 主场景 _ready：初始化主界面");
    // Buttons, world container and sub-view are looked up by their paths, so a layout that
    // moves them keeps working as long as the names stay.
    for (int i = 0; i < 标签数; ++i) {
        auto* b = get_node_as<Button>(format("底部导航/标签容器_%d/按钮_%d", i, i));
        标签按钮组_[size_t(i)] = b;
        if (b == nullptr) continue;
        b->pressed.connect(Callable(this, "切换标签", [this, i] { 切换标签(i); }));
    }
    世界容器_ = get_node_as<Control>("内容容器/世界容器");
    世界视口_ = get_node_as<SubView>("内容容器/世界容器/世界视口");
    面板实例组_ = {};
    面板已加载_ = {};
    _连接云存档信号();
    if (EventBus* bus = EventBus::instance()) {
        bus->on("提示信息", Callable(this, "_on_提示信息", [this](Variant d) { _on_提示信息(d); }));
    }
    set_process(true);

    GlobalData* gd = GlobalData::instance();
    if (gd != nullptr && !gd->_已初始化) {
        // The first frame shows the screen; the load comes at its end.
        call_deferred([this] { _加载存档(); });
    } else if (LoadingScreen* ls = LoadingScreen::instance(); ls != nullptr && ls->是否显示中()) {
        _分步启动(*ls);
    } else {
        _完成启动();
    }
}

void 主场景::_exit_tree() {
    if (EventBus* bus = EventBus::instance()) {
        bus->off("提示信息", Callable(this, "_on_提示信息", [](Variant) {}));
    }
}

void 主场景::_连接云存档信号() {
    cloud::CloudSaveService* svc = cloud::find_service(*this);
    if (svc == nullptr) return;
    svc->account_refresh_completed.connect(Callable(
        this, "_on_账号数据刷新完成",
        [this](bool ok, std::string msg, Dictionary account) { _on_账号数据刷新完成(ok, msg, account); }));
    svc->大区状态变化.connect(
        Callable(this, "_on_大区状态变化", [this](std::string state) { _on_大区状态变化(state); }));
    svc->账号异常.connect(Callable(this, "_on_账号异常", [this](std::string reason) { _on_账号异常(reason); }));
}

// Back from a fight the screen is built behind the loading overlay, a part a frame, so that
// no frame carries the fight's end, the hub's build and the first drawing of everything at
// once. This frame builds the screen, hidden; the next builds the hub; then, a frame each,
// the screen shows, the hub's view with its buttons and map, its top bar, and its world.
// The overlay waits for the last step. Each step shows what the screen itself would show.
void 主场景::_分步启动(LoadingScreen& 加载界面) {
    _分步启动中 = true;
    hide();
    加载界面.等待完成(this, [this] { return !_分步启动中; });
    auto hub_part = [this](std::string_view path) {
        Node* hub = 面板(主城标签);
        return Weak<CanvasItem>(hub != nullptr ? dynamic_cast<CanvasItem*>(hub->get_node(path)) : nullptr);
    };
    auto steps = std::make_shared<std::vector<std::function<void()>>>();
    steps->push_back([this, hub_part] {
        _完成启动();
        if (Control* world = 世界容器_.get()) world->hide();
        for (std::string_view path : {"UI层/顶部信息区", "中间区域"})
            if (CanvasItem* part = hub_part(path).get()) part->hide();
    });
    steps->push_back([this] { show(); });
    steps->push_back([this] {
        if (Control* world = 世界容器_.get()) world->set_visible(_显示世界());
    });
    for (std::string_view path : {"UI层/顶部信息区", "中间区域"})
        steps->push_back([hub_part, path] {
            if (CanvasItem* part = hub_part(path).get()) part->show();
        });
    _下一步启动(std::move(steps), 0);
}

void 主场景::_下一步启动(std::shared_ptr<std::vector<std::function<void()>>> 步骤, size_t 第) {
    wait_frames(1, [this, 步骤, 第] {
        (*步骤)[第]();
        if (第 + 1 < 步骤->size()) _下一步启动(步骤, 第 + 1);
        else _分步启动中 = false;
    });
}

bool 主场景::_显示世界() const { return 当前标签_ == 主城标签 && 面板(主城标签) != nullptr; }

bool 主场景::_首次加载存档() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr || gd->_已初始化) return false;
    Log::print(format("[启动流程] 主场景：开始加载存档（槽位=%d）", SaveManager::当前槽位));
    if (SaveManager* sm = SaveManager::instance()) sm->加载全部(SaveManager::当前槽位);
    gd->_已初始化 = true;
    return true;
}

void 主场景::_加载存档() {
    _是首次启动 = _首次加载存档();
    _完成启动();
    if (_是首次启动) Log::print("[启动流程] 主场景：存档加载完成，主界面初始化完成");
}

void 主场景::_完成启动() {
    GlobalData* gd = GlobalData::instance();
    // Starter gear first: the hero then starts at the maximum his worn pieces give.
    if (_是首次启动) _检查新手装备();
    if (gd != nullptr) {
        gd->设置当前生命(gd->最大生命());
        gd->设置当前灵力(gd->最大灵力());
    }
    切换标签(主城标签);
    if (LoadingScreen* ls = LoadingScreen::instance()) ls->隐藏();
    // Saves that cannot land are told before the player invests anything.
    存档不可写提示::尝试显示(this);
    if (LeaderboardManager* board = LeaderboardManager::查找(*this)) board->提交一次();
    if (_是首次启动 && gd != nullptr && !gd->新手引导已完成) {
        _待开引导 = true;
        // Without a loading screen the guide opens at the end of this frame.
        call_deferred([this] { _尝试打开新手引导(); });
    }
    cloud::CloudSaveService* svc = cloud::find_service(*this);
    if (svc != nullptr && svc->is_logged_in()) {
        svc->refresh_account();
        Log::print("[主场景] 自动刷新账号数据中...");
    }
    _检查并自动上传新档();
}

void 主场景::_process(double) { _尝试打开新手引导(); }

void 主场景::_尝试打开新手引导() {
    if (!_待开引导) return;
    // The guide waits out the loading screen (its shortest display included), so the
    // player first sees it on its first page, not under the overlay.
    if (LoadingScreen* ls = LoadingScreen::instance(); ls != nullptr && ls->是否显示中()) return;
    // Nor does it cover the message that progress cannot be saved.
    if (Node* told = get_node(存档不可写提示::节点名); told != nullptr && !told->is_queued_for_deletion()) return;
    _待开引导 = false;
    GlobalData* gd = GlobalData::instance();
    if (gd != nullptr && gd->新手引导已完成) return;
    add_child(new 新手引导弹框());
}

void 主场景::_检查新手装备() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    if (槽位有装备(gd->已装备栏, "武器") || gd->等级() > 1 || gd->当前经验() > 0) return;
    // Only empty slots: a piece the hero already wears is never replaced.
    for (std::string_view 部位 : 新手部位) {
        if (槽位有装备(gd->已装备栏, 部位)) continue;
        gd->已装备栏.set(部位, 新手装备(部位));
    }
}

void 主场景::切换标签(int64_t 索引) {
    if (索引 < 0 || 索引 >= 标签数) return;
    当前标签_ = int(索引);
    if (!面板已加载_[size_t(索引)]) _加载面板(int(索引));
    _刷新标签样式();
    _刷新面板显示();
    _刷新主城视图();
    if (索引 == 集市标签) {
        if (Node* market = 面板(集市标签)) {
            if (auto* m = market->as<灵石刷新接口>()) m->刷新灵石();
        }
    }
}

void 主场景::_加载面板(int 索引) {
    const std::string_view path = 面板场景[size_t(索引)];
    SceneTree* t = tree();
    Node* panel = (t != nullptr && t->has_scene(path)) ? t->scenes().instantiate(path) : nullptr;
    if (panel == nullptr) {
        Log::error(format("[主场景] _加载面板：场景加载失败 %s", path));
        return;
    }
    if (auto* item = dynamic_cast<CanvasItem*>(panel)) item->hide();
    if (dynamic_cast<Node2D*>(panel) != nullptr && 世界视口_) {
        _同步视口大小();
        世界视口_->add_child(panel);
    } else if (内容容器_) {
        // Under the empty-tab card's siblings but above the world container.
        内容容器_->add_child(panel);
    } else {
        panel->free();
        return;
    }
    面板实例组_[size_t(索引)] = panel;
    面板已加载_[size_t(索引)] = true;
}

void 主场景::_刷新标签样式() {
    for (int i = 0; i < 标签数; ++i) {
        Button* b = 标签按钮组_[size_t(i)].get();
        if (b == nullptr) continue;
        const bool on = i == 当前标签_;
        b->set_all_styles(标签样式(on));
        if (auto* text = b->get_node_as<Label>("内容容器/文字")) text->set_font_color(on ? Color(1, 1, 1, 1) : 文字色);
    }
}

void 主场景::_刷新面板显示() {
    for (int i = 0; i < 标签数; ++i) {
        auto* item = dynamic_cast<CanvasItem*>(面板实例组_[size_t(i)].get());
        if (item != nullptr) item->set_visible(i == 当前标签_);
    }
    Control* empty = 空面板提示_.get();
    if (empty == nullptr) return;
    const bool none = 面板(当前标签_) == nullptr;
    empty->set_visible(none);
    // Every tab has its panel: one missing is a failure (logged where it was built), said
    // as one, not as a screen still to come.
    if (Label* note = 空面板文字_.get(); note != nullptr && none)
        note->set_text(format("「%s」打开失败", 标签文字[size_t(当前标签_)]));
}

void 主场景::_同步视口大小() {
    Control* world = 世界容器_.get();
    SubView* view = 世界视口_.get();
    if (world == nullptr || view == nullptr) return;
    const Vec2 s = world->size();
    if (s.x <= 0 || s.y <= 0) return;
    const Vec2i want{int(s.x), int(s.y)};
    if (view->size() != want) view->set_size(want);
}

void 主场景::_刷新主城视图() {
    const bool on_hub = 当前标签_ == 主城标签;
    if (Control* world = 世界容器_.get()) world->set_visible(_显示世界());
    if (on_hub) _同步视口大小();
    Node* hub = 面板(主城标签);
    if (hub == nullptr) return;
    if (auto* ui = dynamic_cast<CanvasLayer*>(hub->get_node("UI层"))) {
        ui->show();
        if (auto* top = dynamic_cast<CanvasItem*>(ui->get_node("顶部信息区"))) top->show();
        if (auto* bottom = dynamic_cast<CanvasItem*>(ui->get_node("底部区域"))) bottom->hide();
    }
    if (auto* cam = dynamic_cast<Camera2D*>(hub->get_node("中间区域/相机"))) {
        cam->set_enabled(on_hub);
        if (on_hub) cam->make_current();
    }
    if (on_hub) {
        if (auto* fit = hub->as<主城相机接口>(); fit != nullptr && fit->网格数据已设置()) fit->重新适配相机();
    }
}

Node* 主场景::面板(int 索引) const {
    if (索引 < 0 || 索引 >= 标签数) return nullptr;
    Node* n = 面板实例组_[size_t(索引)].get();
    return (n != nullptr && !n->is_queued_for_deletion()) ? n : nullptr;
}

bool 主场景::面板已加载(int 索引) const { return 索引 >= 0 && 索引 < 标签数 && 面板已加载_[size_t(索引)]; }

Button* 主场景::标签按钮(int 索引) const {
    return (索引 >= 0 && 索引 < 标签数) ? 标签按钮组_[size_t(索引)].get() : nullptr;
}

void 主场景::_刷新修炼面板() {
    if (Node* panel = 面板(1)) {
        if (auto* r = panel->as<面板刷新接口>()) r->_刷新面板();
    }
}

void 主场景::_on_账号数据刷新完成(bool 成功, const std::string& 消息, const Dictionary& 账号) {
    if (!成功) {
        Log::print(format("[主场景] 账号数据刷新失败：%s", 消息));
        return;
    }
    if (账号.empty()) return;
    if (GlobalData* gd = GlobalData::instance()) gd->同步账号数据(账号);
}

void 主场景::_on_大区状态变化(const std::string& 状态) {
    if (状态 == "开放") return;
    Log::print(format("[主场景] ⚠ 当前大区状态变更为：%s", 状态));
    // One dialog per change: the player sees every change, none is folded into another.
    auto* dialog = add_child(new AcceptDialog("大区状态提醒"));
    dialog->set_title("大区状态提醒");
    dialog->set_text(区域状态文本(状态));
    dialog->set_ok_button_text("我知道了");
    if (Label* text = dialog->text_label()) text->set_autowrap(true);
    dialog->popup_centered({560, 0});
}

void 主场景::_on_账号异常(const std::string& 原因) {
    Log::print(format("[主场景] ⚠ 账号异常：%s，强制退出游戏", 原因));
    if (SceneTree* t = tree()) t->quit();
}

void 主场景::_on_提示信息(const Variant& 数据) {
    if (!数据.is_dict()) return;
    const std::string text = 数据.as_dict().get_string("text");
    if (text.empty()) return;
    // One message at a time on this screen: a new one replaces the one on show.
    if (Node* old = 提示_.get()) old->queue_free();
    浮动提示::选项 o;
    o.绘制层 = 提示层;
    提示_ = 浮动提示::显示(this, text, o);
}

void 主场景::_检查并自动上传新档() {
    if (!选择大区页面::待自动上传) return;
    选择大区页面::待自动上传 = false;
    const int64_t slot = SaveManager::当前槽位;
    cloud::CloudSaveService* svc = cloud::find_service(*this);
    if (svc == nullptr || !svc->is_logged_in()) {
        Log::print("[主场景] 新档自动上传跳过：云存档未登录");
        return;
    }
    SaveManager* sm = SaveManager::instance();
    if (sm == nullptr || !sm->存档是否存在(slot)) {
        Log::print(format("[主场景] 新档自动上传跳过：本地槽位 %d 无存档", slot));
        return;
    }
    Log::print(format("[主场景] 新大区首次进入，自动上传初始存档（槽位 %d）", slot));
    // The slot may hold only the shards written so far (a new character has its bag and meta
    // only); writing every shard first makes the region's first save a whole one.
    sm->保存全部(slot);
    svc->upload_save(slot, sm->导出存档(slot));
}
