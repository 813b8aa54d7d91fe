#include "game/主界面/主场景.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/CenterContainer.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/HSeparator.h"
#include "engine/ui/MarginContainer.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/启动背景.h"
#include "game/主界面/启动页面外观.h"
#include "game/主界面/选择大区页面.h"
#include "game/通用/数字格式.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "game/自动加载/存档管理器.h"
#include "platform/CloudSaveService.h"

using namespace engine;

主场景::主场景() : Control("主场景") {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    add_child(new 启动背景());

    auto* margin = add_child(new MarginContainer("页面"));
    margin->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    margin->set_margins(36, 40, 36, 40);
    auto* page = margin->add_child(new VBoxContainer("内容"));
    page->set_separation(20);

    // Top bar: the game's name and the region.
    auto* bar = page->add_child(new PanelContainer("顶栏"));
    auto bar_style = StyleBoxFlat::make_rounded(Color(0.05, 0.05, 0.08, 0.75), 14, 1, 启动页面外观::暗金.with_alpha(0.6));
    bar_style->set_content_margin(SIDE_LEFT, 22);
    bar_style->set_content_margin(SIDE_RIGHT, 22);
    bar_style->set_content_margin(SIDE_TOP, 10);
    bar_style->set_content_margin(SIDE_BOTTOM, 10);
    bar->set_style(bar_style);
    auto* bar_row = bar->add_child(new HBoxContainer("顶栏行"));
    Label* game = 启动页面外观::文字(bar_row, "游戏名", "Zelvoran", 36, 启动页面外观::金色);
    game->set_outline(2, Color(0.2, 0.1, 0, 1));
    game->set_h_size_flags(SIZE_EXPAND_FILL);
    region_ = 启动页面外观::文字(bar_row, "大区", "", 22, 启动页面外观::正文);
    region_->set_v_size_flags(SIZE_SHRINK_CENTER);

    page->add_child(new Control("上留白"))->set_v_size_flags(SIZE_EXPAND_FILL);

    // The player's card.
    auto* card = page->add_child(new PanelContainer("角色卡片"));
    auto card_style = 启动页面外观::卡片样式();
    card_style->set_content_margin_all(34);
    card->set_style(card_style);
    auto* info = card->add_child(new VBoxContainer("角色信息"));
    info->set_separation(14);

    auto* avatar_box = info->add_child(new CenterContainer("头像区"));
    auto* avatar = avatar_box->add_child(new PanelContainer("头像"));
    auto avatar_style = StyleBoxFlat::make_rounded(Color::rgba8(0x2A, 0x22, 0x12), 64, 3, 启动页面外观::金色);
    avatar->set_style(avatar_style);
    avatar->set_custom_minimum_size({128, 128});
    avatar_ = avatar->add_child(new Label("头像字", ""));
    avatar_->set_font_size(60);
    avatar_->set_font_color(启动页面外观::金色);
    avatar_->set_horizontal_alignment(HAlign::CENTER);
    avatar_->set_vertical_alignment(VAlign::CENTER);

    name_ = 启动页面外观::文字(info, "昵称", "", 40, 启动页面外观::正文);
    name_->set_horizontal_alignment(HAlign::CENTER);
    level_ = 启动页面外观::文字(info, "等级", "", 26, 启动页面外观::金色);
    level_->set_horizontal_alignment(HAlign::CENTER);
    info->add_child(new HSeparator());
    stones_ = 启动页面外观::文字(info, "灵石", "", 24, 启动页面外观::正文);
    stones_->set_horizontal_alignment(HAlign::CENTER);

    page->add_child(new Control("中留白"))->set_custom_minimum_size({0, 20});

    Label* soon = 启动页面外观::文字(page, "筹备提示", "主城正在筑建中，即将开放", 30, 启动页面外观::金色);
    soon->set_horizontal_alignment(HAlign::CENTER);
    Label* detail = 启动页面外观::文字(page, "筹备说明", "功法 · 修炼 · 主城 · 背包 · 集市，敬请期待", 22,
                                       启动页面外观::次要文字);
    detail->set_horizontal_alignment(HAlign::CENTER);

    page->add_child(new Control("下留白"))->set_v_size_flags(SIZE_EXPAND_FILL);
    启动页面外观::版本脚注(page);
}

void 主场景::_ready() {
    _首次加载存档();
    _刷新信息();
    _隐藏加载界面();
    _刷新账号数据();
    _检查并自动上传新档();
}

void 主场景::_首次加载存档() {
    GlobalData* gd = GlobalData::instance();
    SaveManager* sm = SaveManager::instance();
    if (gd == nullptr || gd->_已初始化) return;
    if (sm != nullptr) {
        Log::print(format("[主场景] 加载存档（槽位 %d）", SaveManager::当前槽位));
        sm->加载全部(SaveManager::当前槽位);
    }
    gd->设置当前生命(gd->最大生命());
    gd->设置当前灵力(gd->最大灵力());
    gd->_已初始化 = true;
}

void 主场景::_刷新信息() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) {
        name_->set_text(std::string(SaveManager::默认角色名));
        level_->set_text("1级");
        avatar_->set_text(str::utf8_substr(SaveManager::默认角色名, 0, 1));
        stones_->set_text("灵石 0");
        region_->set_text("本地大区");
        return;
    }
    const std::string& name = gd->玩家.玩家名称;
    name_->set_text(name);
    avatar_->set_text(str::utf8_substr(name, 0, 1));
    level_->set_text(format("%s · %s", gd->获取当前称号(gd->等级()), GlobalData::格式化等级显示(gd->等级())));
    stones_->set_text(format("灵石  %s", 数字格式::千分位(gd->获取灵石())));
    const std::string region = gd->账号数据.get_string("当前大区名称");
    region_->set_text(region.empty() ? (gd->单机模式() ? "单机模式" : "本地大区") : region);
}

void 主场景::_隐藏加载界面() {
    if (LoadingScreen* ls = LoadingScreen::instance()) ls->隐藏();
}

void 主场景::_刷新账号数据() {
    cloud::CloudSaveService* svc = cloud::find_service(*this);
    if (svc == nullptr || !svc->is_logged_in()) return;
    svc->account_refresh_completed.connect(
        Callable(this, "_on_账号刷新完成",
                 [this](bool ok, std::string msg, Dictionary account) { _on_账号刷新完成(ok, msg, account); }),
        CONNECT_ONE_SHOT);
    svc->refresh_account();
}

void 主场景::_on_账号刷新完成(bool 成功, const std::string& 消息, const Dictionary& 账号) {
    if (!成功) {
        Log::print(format("[主场景] 账号数据刷新失败：%s", 消息));
        return;
    }
    if (账号.empty()) return;
    if (GlobalData* gd = GlobalData::instance()) gd->同步账号数据(账号);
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
