/*
 * Builds and runs the popup that edits the gems of one equipped skill. The constructor lays out
 * the card and a hidden picker without any data; 展示功法 then fills them from a skill record and its
 * slot. The working state is _宝石装备, two entries in which an empty dictionary means an empty
 * socket, and _选择插槽, the socket the picker is filling or -1. A pick passes through _镶嵌宝石 to _记入装备,
 * which copies the sockets into GlobalData, while _保存修改 also saves, notifies the bus and closes.
 * Closing frees the popup, so it is not meant to be shown again.
 */
#include "game/主界面/功法修改弹框.h"

#include <cmath>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/HSeparator.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/Popups.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/功法外观.h"
#include "game/宝石规则.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/弹框外观.h"
#include "game/通用/替身图.h"
#include "platform/RemoteConfig.h"

using engine::Array;
using engine::Button;
using engine::Callable;
using engine::Color;
using engine::Dictionary;
using engine::Label;
using engine::Log;
using engine::Variant;
using engine::format;
using C = engine::UiColors;

namespace {

constexpr Color kMuted(0.604, 0.549, 0.478);

constexpr auto* 文字 = &功法外观::文字;

engine::StyleBoxFlatRef 插槽样式(bool 已镶嵌) {
    auto s = 已镶嵌 ? engine::StyleBoxFlat::make_rounded(Color(0.1, 0.17, 0.28), 10, 2, Color(0.788, 0.655, 0.361, 0.8))
                    : engine::StyleBoxFlat::make_rounded(Color(0.06, 0.09, 0.18), 10, 1, Color(0.545, 0.451, 0.251, 0.4));
    s->set_content_margin_all(10);
    return s;
}

std::string 类型(const Dictionary& gem) {
    std::string t = gem.get_string("类型");
    // A gem without a type counts as "辅助", so that its colour and its label in the picker always
    // have a value to work with.
    return t.empty() ? "辅助" : t;
}

void 清空(engine::Node* n) {
    // Walks a copy of the child list, because remove_child changes the real one during the loop.
    // Detaching takes the old rows out at once, while queue_free deletes them later.
    for (engine::Node* c : std::vector<engine::Node*>(n->children())) {
        n->remove_child(c);
        c->queue_free();
    }
}

// Slot 1 with the id "abc" gives "1_abc", so the same skill remembers its gems separately for each
// slot it is worn in.
std::string 记忆键(int64_t slot, std::string_view id) { return format("%d_%s", slot, id); }

}  // namespace

void 功法修改弹框::注册场景() {
    // The registry receives a factory, so a showing gets a fresh instance; the popup later frees
    // itself in _关闭.
    engine::SceneRegistry::global().add(场景路径, [] { return new 功法修改弹框(); });
}

功法修改弹框::功法修改弹框() : Control(节点名) {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    // The full-screen root takes no mouse input itself; presses are left to the backdrop, the card
    // and the picker.
    set_mouse_filter(MouseFilter::IGNORE);

    const 功法外观::框架 frame = 功法外观::弹框框架(this, {640, 0}, [this] { _关闭(); });
    PanelContainer* panel = frame.面板;
    auto* body = panel->add_child(new VBoxContainer("内容"));
    body->set_separation(14);
    关闭按钮 = frame.关闭按钮;

    auto* head = body->add_child(new HBoxContainer("功法行"));
    head->set_separation(18);
    icon_ = head->add_child(new 替身图标("功法图标"));
    icon_->set_custom_minimum_size({96, 96});
    icon_->set_v_size_flags(SIZE_SHRINK_CENTER);
    auto* facts = head->add_child(new VBoxContainer("功法信息"));
    facts->set_separation(4);
    facts->set_h_size_flags(SIZE_EXPAND_FILL);
    name_ = 文字(facts, "功法名称", "", 30, C::GOLD);
    quality_ = 文字(facts, "功法品质", "", 20, C::TEXT);
    level_ = 文字(facts, "功法等级", "", 20, C::TEXT);
    desc_ = 文字(body, "功法描述", "", 20, C::TEXT_DIM);
    desc_->set_autowrap(true);
    body->add_child(new HSeparator("分隔线"));

    gem_title_ = 文字(body, "宝石标题", "辅助宝石", 24, C::GOLD_MUTED);
    auto* row = body->add_child(new HBoxContainer("宝石槽行"));
    row->set_separation(16);
    // Kept as a member so that 展示功法 can hide the whole row for a skill that takes no gems.
    socket_row_ = row;
    for (int64_t i = 0; i < 2; ++i) {
        // The index in sockets_ is the same as in _宝石装备; only the node name counts from 1.
        插槽节点& s = sockets_[static_cast<size_t>(i)];
        s.面板 = row->add_child(new PanelContainer(format("宝石槽%d", i + 1)));
        s.面板->set_h_size_flags(SIZE_EXPAND_FILL);
        s.面板->set_custom_minimum_size({0, 132});
        s.面板->set_default_cursor_shape(CursorShape::POINTING_HAND);
        s.图标 = s.面板->add_child(new 替身图标("图标"));
        // The icon lets the press through to the panel behind it, which holds the handler.
        s.图标->set_mouse_filter(MouseFilter::IGNORE);
        s.图标->set_custom_minimum_size({64, 64});
        s.图标->set_h_size_flags(SIZE_SHRINK_CENTER);
        s.图标->set_v_size_flags(SIZE_SHRINK_BEGIN);
        s.名称 = 文字(s.面板, "名称", "空", 20, kMuted);
        s.名称->set_horizontal_alignment(HAlign::CENTER);
        s.名称->set_text_overrun(TextOverrun::ELLIPSIS);
        s.名称->set_v_size_flags(SIZE_SHRINK_END);
        // i is captured by value, so each panel opens the picker for its own socket. The press is
        // accepted first so that it goes no further.
        s.面板->add_gui_input_handler(this, [this, i](const InputEvent& e) {
            if (!e.is_left_press()) return;
            accept_event();
            _打开宝石选择(i);
        });
    }
    summary_ = 文字(body, "加成汇总", "当前加成效果: 无", 20, C::TEXT);
    summary_->set_autowrap(true);

    auto* buttons = body->add_child(new HBoxContainer("按钮行"));
    buttons->set_alignment(BoxAlign::CENTER);
    buttons->set_separation(14);
    auto button = [buttons](std::string_view name, std::string_view caption) {
        auto* b = buttons->add_child(new Button(name, caption));
        b->set_font_size(22);
        b->set_custom_minimum_size({168, 64});
        return b;
    };
    // This button gets its handler in _读取宝石表, not with the other two at the end of the
    // constructor.
    卸下宝石按钮 = button("卸下宝石按钮", "卸下宝石");
    卸下按钮 = button("卸下按钮", "卸下功法");
    保存按钮 = button("保存按钮", "保存");
    保存按钮->set_font_color(C::GOLD);

    // The picker: an overlay of its own over the card, hidden until a socket is pressed.
    picker_ = add_child(new Control("宝石选择"));
    picker_->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    picker_->set_mouse_filter(MouseFilter::IGNORE);
    // A tap on this second dim closes the picker only; the card below stays open with its sockets
    // unchanged.
    功法外观::遮罩(picker_, "选择遮罩", [this] { _关闭宝石选择(); });
    PanelContainer* pick_panel = 弹框外观::居中面板(picker_, {600, 0});
    auto* pick_body = pick_panel->add_child(new VBoxContainer("内容"));
    pick_body->set_separation(12);
    // A way out besides a tap on the dim: the shared title bar with its cross.
    Button* pick_close = 弹框外观::标题栏(pick_body, "选择辅助宝石", 28);
    pick_close->pressed.connect(Callable(this, "_关闭宝石选择", [this] { _关闭宝石选择(); }));
    picker_scroll_ = pick_body->add_child(new ScrollContainer("宝石滚动"));
    picker_scroll_->set_horizontal_mode(ScrollMode::DISABLED);
    picker_scroll_->set_vertical_mode(ScrollMode::AUTO);
    // The height is fixed and the list scrolls inside it, so the picker keeps its size however
    // many gems are offered.
    picker_scroll_->set_custom_minimum_size({0, 640});
    picker_list_ = picker_scroll_->add_child(new VBoxContainer("宝石列表"));
    picker_list_->set_separation(10);
    picker_->hide();
    // Escape takes away the open picker alone (it hears the key before the popup does); a
    // second one closes the popup.
    Popups::close_on_escape(picker_, [this] { _关闭宝石选择(); });

    // The cross stays above the content added after it.
    panel->move_child(关闭按钮, -1);
    保存按钮->pressed.connect(Callable(this, "_保存修改", [this] { _保存修改(); }));
    卸下按钮->pressed.connect(Callable(this, "_卸下功法", [this] { _卸下功法(); }));
}

void 功法修改弹框::_enter_tree() { _读取宝石表(); }

void 功法修改弹框::_读取宝石表() {
    // Once per popup, on entering the tree (or on a showing that comes first).
    if (_已读宝石表) return;
    // Set before the work starts, so _enter_tree and 展示功法 can both call this in either order. A
    // second run would connect the button again, and one press would then remove the gems and save
    // twice.
    _已读宝石表 = true;
    _宝石定义 = 宝石规则::宝石列表(宝石规则::读取宝石表());
    卸下宝石按钮->pressed.connect(Callable(this, "_on_卸下宝石", [this] { _on_卸下宝石(); }));
}

std::string 功法修改弹框::_获取宝石图标(const std::string& 编号) {
    // An empty path counts as a hit too. Without that, a gem with no icon would ask for the file
    // again on each opening of the picker.
    if (const Variant* hit = _图标缓存.find(编号)) return hit->as_string("");
    std::string path;
    if (RemoteConfig* rc = RemoteConfig::instance()) {
        ++_图标查询次数;
        const Variant items = rc->读取JSON(宝石规则::掉落物品路径);
        if (items.is_array()) {
            for (const Variant& v : items.array_ref()) {
                if (v.is_dict() && v.dict_ref().get_string("编号") == 编号) {
                    path = v.dict_ref().get_string("图标");
                    // The first entry with this number wins, even if its icon is empty.
                    break;
                }
            }
        }
    }
    // Stored on every outcome, including when there is no remote configuration, so a number is
    // looked up once in the life of the popup.
    _图标缓存.set(编号, path);
    return path;
}

Dictionary 功法修改弹框::_补全宝石装备数据(const Dictionary& 宝石) {
    Dictionary gem = 宝石.duplicate(true);
    const std::string code = gem.has("编号") ? gem.get_string("编号") : gem.get_string("id");
    const Dictionary* def = 宝石规则::查找定义(_宝石定义, code);
    // A gem the table does not know is returned as the plain copy, without an icon lookup.
    if (def == nullptr) return gem;
    宝石规则::补全(gem, *def);
    // Tested after the completion, so the remote file is asked only when neither the gem nor its
    // definition supplied an icon.
    if (gem.get_string("icon").empty()) {
        const std::string icon = _获取宝石图标(code);
        if (!icon.empty()) gem.set("icon", icon);
    }
    return gem;
}

void 功法修改弹框::展示功法(Dictionary 功法, int64_t 槽位) {
    // The popup may be filled before it enters the tree, and completing the gems below needs the
    // table.
    _读取宝石表();
    _功法数据 = 功法;
    _槽位索引 = 槽位;
    _宝石装备 = Array();
    // Anything that is not a filled dictionary becomes an empty one, and the list is then padded
    // to two. One saved gem gives [gem, {}], so the refresh and the picker can index both sockets
    // without checking the size.
    for (const Variant& g : _功法数据.get_array("gems"))
        _宝石装备.push_back(g.is_dict() && !g.dict_ref().empty() ? Variant(_补全宝石装备数据(g.dict_ref())) : Variant(Dictionary()));
    while (_宝石装备.size() < 2) _宝石装备.push_back(Dictionary());

    const std::string name = _功法数据.get_string("name", "?");
    const std::string quality = _功法数据.get_string("quality", "普通");
    name_->set_text(name);
    name_->set_font_color(功法外观::品质颜色(quality));
    quality_->set_text(format("品质: %s", quality));
    quality_->set_font_color(功法外观::品质颜色(quality));
    level_->set_text(format("等级: %d / %d", _功法数据.get_int("level", 1), _功法数据.get_int("max_level", 10)));
    desc_->set_text(_功法数据.get_string("desc"));
    icon_->设置(_功法数据.get_string("icon"), 功法外观::槽位颜色(槽位).边框.with_alpha(1).lerp(Color(0.1, 0.1, 0.12), 0.45),
                替身图::缩写(name));
    卸下按钮->set_disabled(false);

    _刷新插槽();
    _刷新加成效果汇总();
    // A skill without this key takes gems. When it is false, the sockets, the summary and the
    // remove button all disappear, and only the skill itself can be managed.
    const bool gems = _功法数据.get_bool("can_use_gem", true);
    gem_title_->set_visible(gems);
    socket_row_->set_visible(gems);
    summary_->set_visible(gems);
    卸下宝石按钮->set_visible(gems);
    set_visible(true);
}

void 功法修改弹框::_刷新插槽() {
    for (size_t i = 0; i < sockets_.size(); ++i) {
        插槽节点& s = sockets_[i];
        const Variant& v = _宝石装备.get(i);
        const bool filled = v.is_dict() && !v.dict_ref().empty();
        // The frame is set on each refresh, because a socket can change between empty and filled
        // while the popup is open.
        s.面板->set_style(插槽样式(filled));
        if (!filled) {
            s.名称->set_text("空");
            s.名称->set_font_color(kMuted);
            s.图标->set_visibility(engine::Visibility::HIDDEN);
            continue;
        }
        const Dictionary& gem = v.dict_ref();
        const std::string name = 宝石规则::名称(gem);
        const Color colour = 宝石规则::类型颜色(类型(gem));
        s.名称->set_text(format("%s Lv.%d", name, 宝石规则::等级(gem)));
        s.名称->set_font_color(colour);
        s.图标->设置(gem.get_string("icon"), colour.lerp(Color(0.08, 0.08, 0.1), 0.5), 替身图::缩写(name), 替身图::形状::圆形);
        s.图标->set_visibility(engine::Visibility::VISIBLE);
    }
}

void 功法修改弹框::_刷新加成效果汇总() {
    // Always computed afresh from both sockets and the gem table, so it has to be called after
    // each change to _宝石装备.
    summary_->set_text(宝石规则::汇总文本(宝石规则::加成汇总(_宝石装备, _宝石定义)));
}

// Rebuilds the list from the current bag on each opening, so it reflects what the bag holds now.
// Expects 0 or 1, and 展示功法 must have run so that both sockets exist.
void 功法修改弹框::_打开宝石选择(int64_t 插槽) {
    _选择插槽 = 插槽;
    std::string other;
    // 1 - 插槽 is the other socket: 0 gives 1 and 1 gives 0. Its catalogue id goes into the fit
    // check; it stays empty when that socket is empty.
    const Variant& o = _宝石装备.get(static_cast<size_t>(1 - 插槽));
    if (o.is_dict() && !o.dict_ref().empty()) other = 宝石规则::目录ID(o.dict_ref());

    清空(picker_list_);
    GlobalData* gd = GlobalData::instance();
    Array gems;
    if (gd != nullptr)
        for (const Variant& v : gd->背包物品)
            if (v.is_dict() && 宝石规则::是宝石(v.dict_ref())) gems.push_back(v);
    Log::print(format("[宝石选择] 槽位=%d, 另一个槽宝石编号=%s", 插槽, other));
    Log::print(format("[宝石选择] 背包宝石列表数量=%d", static_cast<int64_t>(gems.size())));

    int offered = 0;
    for (const Variant& v : gems) {
        // A deep copy, because the icon and the table values are written into it and must not end
        // up in the bag entry.
        Dictionary gem = v.dict_ref().duplicate(true);
        const std::string code = 宝石规则::目录ID(gem);
        if (gem.get_string("icon").empty()) {
            const std::string icon = _获取宝石图标(code);
            if (!icon.empty()) gem.set("icon", icon);
        }
        // Completed before the fit check, so that the check sees the values from the table as well
        // as those stored in the bag.
        if (const Dictionary* def = 宝石规则::查找定义(_宝石定义, code)) 宝石规则::补全(gem, *def);
        Log::print(format("[宝石选择] 检查宝石: 编号=%s, name=%s", code, gem.get_string("name")));
        const 宝石规则::适配 fit = 宝石规则::检查适配(gem, _功法数据, other);
        Log::print(std::string(宝石规则::适配日志(fit)));
        if (fit != 宝石规则::适配::通过) continue;
        _添加选择项(gem);
        ++offered;
    }
    // Covers an empty bag, a missing GlobalData and a bag in which no gem fits, so the picker does
    // not open blank.
    if (offered == 0) {
        auto* none = 文字(picker_list_, "无宝石", "没有符合条件的宝石", 22, kMuted);
        none->set_horizontal_alignment(engine::HAlign::CENTER);
        none->set_custom_minimum_size({0, 120});
        none->set_vertical_alignment(engine::VAlign::CENTER);
    }
    // The scroll container is reused between openings and would otherwise keep the position of the
    // previous list.
    picker_scroll_->set_scroll_vertical(0);
    picker_->show();
}

void 功法修改弹框::_添加选择项(const Dictionary& 宝石) {
    using namespace engine;
    auto* entry = picker_list_->add_child(new Button("宝石项"));
    entry->set_custom_minimum_size({0, 108});
    entry->set_all_styles(StyleBoxFlat::make_rounded(Color(0.08, 0.11, 0.18), 10, 1, Color(0.545, 0.451, 0.251, 0.5)));
    auto* row = entry->add_child(new HBoxContainer("行"));
    row->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT, LayoutPresetMode::MINSIZE, 12);
    // The row and its containers ignore the mouse, so that a press on them reaches the button
    // underneath.
    row->set_mouse_filter(MouseFilter::IGNORE);
    row->set_separation(14);

    // Takes the first name that is not empty, ending with the id, so that an incomplete gem can
    // still be told apart in the list.
    std::string name = 宝石.get_string("name");
    if (name.empty()) name = 宝石.get_string("名称");
    if (name.empty()) name = 宝石.get_string("编号");
    if (name.empty()) name = 宝石.get_string("id");
    const std::string type = 类型(宝石);
    const Color colour = 宝石规则::类型颜色(type);
    auto* icon = row->add_child(new 替身图标("图标"));
    icon->set_mouse_filter(MouseFilter::IGNORE);
    icon->set_custom_minimum_size({64, 64});
    icon->set_v_size_flags(SIZE_SHRINK_CENTER);
    icon->设置(宝石.get_string("icon"), colour.lerp(Color(0.08, 0.08, 0.1), 0.5), 替身图::缩写(name), 替身图::形状::圆形);

    auto* text = row->add_child(new VBoxContainer("文字"));
    text->set_mouse_filter(MouseFilter::IGNORE);
    text->set_h_size_flags(SIZE_EXPAND_FILL);
    text->set_v_size_flags(SIZE_SHRINK_CENTER);
    auto* top = text->add_child(new HBoxContainer("标题行"));
    top->set_mouse_filter(MouseFilter::IGNORE);
    top->set_separation(10);
    文字(top, "名称", name, 22, C::TEXT);
    文字(top, "等级", format("Lv.%d", 宝石规则::等级(宝石)), 20, C::GOLD_MUTED);
    文字(top, "类型", format("【%s】", type), 20, colour);
    auto* effects = text->add_child(new HBoxContainer("效果行"));
    effects->set_mouse_filter(MouseFilter::IGNORE);
    effects->set_separation(12);
    const Dictionary effect = 宝石规则::实际效果(宝石);
    for (const auto& [k, v] : effect) {
        const double value = v.as_float();
        // A size below 1 is read as a share and anything else as a flat amount: 0.15 shows as
        // "+15%", 12 as "+12", and exactly 1 as "+1".
        const std::string line = std::fabs(value) < 1 ? format("+%.0f%% %s", value * 100, k) : format("+%.0f %s", value, k);
        文字(effects, "效果", line, 18, Color(0.361, 0.878, 0.478));
    }
    if (effect.empty()) 文字(effects, "效果", "（无具体效果数据）", 18, kMuted);

    // The handler holds its own Dictionary, because the parameter refers to a loop variable of
    // _打开宝石选择 that is gone by the time of the press.
    const Dictionary gem = 宝石;
    entry->pressed.connect(Callable(this, "_镶嵌宝石", [this, gem] { _镶嵌宝石(gem); }));
}

void 功法修改弹框::_关闭宝石选择() {
    picker_->hide();
    // With -1 a late call of _镶嵌宝石 does nothing. The rows stay until the next opening clears them.
    _选择插槽 = -1;
}

// Writes the sockets to three places: the popup's own skill record, the live loadout entry and the
// gem memory. It does not save; _保存修改 does that afterwards. The flag only controls the log line.
void 功法修改弹框::_记入装备(bool 日志) {
    // Done before the GlobalData check, so the record sent with the events carries the new gems in
    // any case.
    _功法数据.set("gems", _宝石装备);
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    // A slot outside the loadout, or an entry that is not a dictionary, skips the live update; the
    // gem memory below is still written if the skill has an id.
    if (_槽位索引 >= 0 && static_cast<size_t>(_槽位索引) < gd->已装备功法.size()) {
        Variant& entry = gd->已装备功法[static_cast<size_t>(_槽位索引)];
        if (entry.is_dict()) {
            entry.dict_ref().set("gems", _宝石装备);
            if (日志) Log::print(format("[镶嵌宝石] 已同步到 GlobalData.已装备功法[%d]", _槽位索引));
        }
    }
    const std::string id = _功法数据.get_string("id");
    // A deep copy, so that later changes to the sockets do not reach the remembered gems until
    // this runs again.
    if (!id.empty()) gd->槽位宝石记忆.set(记忆键(_槽位索引, id), _宝石装备.duplicate(true));
}

void 功法修改弹框::_镶嵌宝石(const Dictionary& 宝石) {
    // Read before _关闭宝石选择 resets it to -1 at the end.
    const int64_t s = _选择插槽;
    if (s < 0 || static_cast<size_t>(s) >= _宝石装备.size()) return;
    Log::print(format("[镶嵌宝石] 槽位=%d, 宝石id=%s, name=%s", s, 宝石.get_string("id"), 宝石.get_string("name")));
    // Replaces whatever the socket held; the old gem needs no return, since sockets hold copies
    // only.
    _宝石装备[static_cast<size_t>(s)] = 宝石.duplicate(true);
    _记入装备(true);
    _刷新插槽();
    _刷新加成效果汇总();
    _关闭宝石选择();
}

void 功法修改弹框::_on_卸下宝石() {
    // Two empty dictionaries rather than an empty list, which keeps the rule of two sockets.
    _宝石装备 = Array{Dictionary(), Dictionary()};
    // Records the empty sockets, saves and closes. The popup is only queued for deletion there, so
    // the log line after it still runs on a live object.
    _保存修改();
    Log::print("[功法修改] 卸下所有宝石");
}

void 功法修改弹框::_卸下功法() {
    if (_槽位索引 < 0 || _功法数据.empty()) return;
    // The skill leaves its slot before the save, so the saved state already has it taken off.
    if (GlobalData* gd = GlobalData::instance()) gd->卸下功法(_槽位索引);
    if (SaveManager* s = SaveManager::instance()) s->保存全部(SaveManager::当前槽位);
    // The same event as after a save, here carrying the skill that was just removed.
    if (EventBus* bus = EventBus::instance()) bus->emit("功法已装备", _功法数据);
    Log::print(format("[功法修改] 卸下槽位%d的功法: %s", _槽位索引, _功法数据.get_string("name", "?")));
    _关闭();
}

void 功法修改弹框::_保存修改() {
    // Has to come before the save, otherwise the sockets in GlobalData could still be the old
    // ones.
    _记入装备(false);
    if (SaveManager* s = SaveManager::instance()) s->保存全部(SaveManager::当前槽位);
    if (EventBus* bus = EventBus::instance()) {
        bus->emit("功法已装备", _功法数据);
        bus->emit("物品更新", Dictionary());
    }
    Log::print(format("[功法修改] 保存修改: %s", _功法数据.get_string("name", "?")));
    _关闭();
}

void 功法修改弹框::_关闭() {
    // Hides at once, while queue_free puts off the deletion, so the button handler that led here
    // can finish first.
    set_visible(false);
    queue_free();
}
