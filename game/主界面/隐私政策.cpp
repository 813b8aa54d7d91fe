/*
 * Shows the privacy policy at start-up, stores the player's agreement and moves on to the next
 * screen. _ready decides the path: with a stored agreement it leaves at once, otherwise it fills
 * the page and connects the two buttons. The text travels from the packaged file or the built-in
 * fallback through a line-by-line conversion to markup and into the rich text label. Both ways out
 * share leaving_, so only the first of them takes effect.
 */
#include "game/主界面/隐私政策.h"

#include <array>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/io/ConfigFile.h"
#include "engine/io/Resources.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/MarginContainer.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/启动背景.h"
#include "game/主界面/启动页面外观.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/启动流程.h"

using namespace engine;

namespace {

// These two sentences serve the built-in text and the comparison in 转换政策行. A packaged policy must
// contain them word for word to have them centred; otherwise they are styled as body text.
constexpr std::string_view kGreeting = "感谢您选择《Zelvoran》！";
constexpr std::string_view kReadRequest = "在您使用本游戏前，请仔细阅读本隐私政策。";
// A heading is recognised by its numeral together with the mark after it. The list reaches eight
// although the built-in text has six sections, so a longer packaged policy is styled too.
constexpr std::array<std::string_view, 8> kHeadings = {"一、", "二、", "三、", "四、", "五、", "六、", "七、", "八、"};

}  // namespace

const std::string& 隐私政策::内置政策文本() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::string text = [] {
        const std::string divider = [] {
            std::string d;
            // The rule character takes several bytes in UTF-8, so it is appended as a string 27
            // times; the count constructor of std::string repeats a single char only.
            for (int i = 0; i < 27; ++i) d += "━";
            return d;
        }();
        struct Section {
            const char* heading;
            const char* lines;
        };
        const Section sections[] = {
            {"一、信息收集", "本游戏不收集您的姓名、手机号等任何个人身份信息，您的游戏数据仅保存在您自己的设备上。"},
            {"二、信息使用", "游戏数据仅用于本游戏自身的功能，不会上传至任何服务器，也不会用于广告推送或用户画像。"},
            {"三、权限说明", "存储权限：用于读写游戏存档；网络权限（可选）：仅用于获取游戏资源更新。"},
            {"四、数据安全",
             "您的游戏数据以文件形式保存在本地设备中，我们不会以任何形式获取。\n"
             "建议您定期备份存档，以免在更换设备或清理数据时丢失进度。"},
            {"五、未成年人保护", "未成年人应在监护人的陪同与指导下使用本游戏，并合理安排游戏时间。"},
            {"六、政策更新", "本政策如有更新，更新后的内容将在游戏启动时重新向您展示。"},
        };
        std::string t;
        t += std::string(kGreeting) + "\n\n" + std::string(kReadRequest) + "\n\n" + divider + "\n\n";
        // Section bodies may contain line breaks, as the fourth one does. The blank lines and
        // dividers added here end up as lines of their own, which is what the later line-by-line
        // styling relies on.
        for (const Section& s : sections) t += std::string(s.heading) + "\n\n" + s.lines + "\n\n" + divider + "\n\n";
        t += "点击“同意并继续”，即表示您已阅读并同意本隐私政策的全部内容。";
        return t;
    }();
    return text;
}

std::string 隐私政策::转换政策行(std::string_view 行) {
    const std::string line = str::trim(行);
    // Every test below works on the trimmed line, so indentation neither hides a heading nor
    // reaches the page. A blank line gives an empty string and keeps its place as a gap between
    // paragraphs.
    if (line.empty()) return {};
    if (str::begins_with(line, "━") || str::begins_with(line, "──")) return format("[color=#8B732A]%s[/color]", line);
    for (std::string_view h : kHeadings)
        if (str::begins_with(line, h)) return format("[color=#C9A73C][b]%s[/b][/color]", line);
    // The greeting and the reading request must match in full, while the closing sentence is
    // recognised by its first word alone.
    if (line == kGreeting || line == kReadRequest || str::begins_with(line, "点击"))
        return format("[center][color=#E0D5C2]%s[/color][/center]", line);
    return format("[color=#CCC5B5]%s[/color]", line);
}

std::string 隐私政策::生成政策标记(std::string_view 文本) {
    std::string out;
    // Only a first guess at the size, to spare reallocations while the tags are added; the string
    // still grows if the markup needs more.
    out.reserve(文本.size() * 2);
    size_t start = 0;
    while (true) {
        // Splitting at the line-break byte cannot cut a character, since no byte of a multi-byte
        // UTF-8 sequence has that value. "a\n\nb" gives three pieces with an empty middle one, and
        // an empty text passes through once and yields an empty result.
        const size_t end = 文本.find('\n', start);
        out += 转换政策行(文本.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

std::string 隐私政策::读取政策文本() {
    std::string text;
    if (Resources::read(政策文件, text) != ReadStatus::OK) return 内置政策文本();
    if (str::begins_with(text, "\xEF\xBB\xBF")) text.erase(0, 3);  // a byte-order mark from an editor
    // A file holding nothing but whitespace counts as empty. Trimming serves only this test; the
    // text itself is returned untrimmed.
    if (!str::trim(text).empty()) return text;
    return 内置政策文本();
}

bool 隐私政策::读取同意状态() {
    ConfigFile cfg;
    if (cfg.load(设置文件) != ReadStatus::OK) return false;
    return cfg.get_bool("privacy", "agreed", false);
}

bool 隐私政策::保存同意状态() {
    ConfigFile cfg;
    cfg.set("privacy", "agreed", true);
    return cfg.save(设置文件);
}

// ---------------------------------------------------------------------------------------------

隐私政策::隐私政策() : Control("隐私政策") {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    add_child(new 启动背景());

    auto* margin = add_child(new MarginContainer("页面"));
    margin->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    margin->set_margins(36, 64, 36, 40);
    // Shown only when the policy is to be read; an agreed start passes with the bare backdrop.
    margin->set_visibility(Visibility::HIDDEN);
    auto* page = margin->add_child(new VBoxContainer("内容"));
    page->set_separation(18);

    启动页面外观::标题区(page, "隐私政策");

    auto* card = page->add_child(new PanelContainer("政策卡片"));
    card->set_style(启动页面外观::卡片样式());
    card->set_v_size_flags(SIZE_EXPAND_FILL);
    scroll_ = card->add_child(new ScrollContainer("滚动区"));
    scroll_->set_horizontal_mode(ScrollMode::DISABLED);
    content_ = scroll_->add_child(new RichTextLabel("政策内容"));
    // The label takes the full height of its text, which leaves the scrolling to the container
    // around it.
    content_->set_fit_content(true);
    content_->set_font_size(23);
    content_->set_h_size_flags(SIZE_EXPAND_FILL);
    content_->add_theme_constant_override("line_separation", 6);

    Label* hint = 启动页面外观::文字(page, "提示", "请阅读并同意隐私政策后开始游戏", 20, 启动页面外观::次要文字);
    hint->set_horizontal_alignment(HAlign::CENTER);

    auto* buttons = page->add_child(new HBoxContainer("按钮区"));
    buttons->set_separation(20);
    decline_ = buttons->add_child(new Button("拒绝按钮", "不同意"));
    启动页面外观::次按钮(decline_);
    decline_->set_h_size_flags(SIZE_EXPAND_FILL);
    agree_ = buttons->add_child(new Button("同意按钮", "同意并继续"));
    启动页面外观::主按钮(agree_);
    agree_->set_h_size_flags(SIZE_EXPAND_FILL);
    agree_->set_stretch_ratio(1.6);

    启动页面外观::版本脚注(page);
}

void 隐私政策::_ready() {
    Log::print("[启动流程] 主场景-隐私政策：页面打开");
    if (读取同意状态()) {
        Log::print("[启动流程] 主场景-隐私政策：已同意政策，跳转登录页面");
        // Deferred so that the scene change runs after _ready has returned, not while this page is
        // still being set up. The page stays hidden and its buttons unconnected on this path.
        call_deferred([this] { 跳转登录页面(); });
        return;
    }
    Log::print("[启动流程] 主场景-隐私政策：未同意政策，显示政策内容");
    _填充政策内容();
    agree_->pressed.connect(Callable(this, "_on_同意按下", [this] { _on_同意按下(); }));
    decline_->pressed.connect(Callable(this, "_on_拒绝按下", [this] { _on_拒绝按下(); }));
}

void 隐私政策::_填充政策内容() {
    if (content_ == nullptr) return;
    content_->set_text(生成政策标记(读取政策文本()));
    // The name must match the margin container created in the constructor. If it did not, the text
    // would be set but the page would remain hidden.
    if (auto* page = get_node_as<Control>("页面")) page->set_visibility(Visibility::VISIBLE);
    shown_ = true;
}

void 隐私政策::_on_同意按下() {
    // leaving_ is tested here but not set: 跳转登录页面 sets it itself and would return at once if it
    // were already true. The decline handler does not go through that method, so it sets the flag
    // on its own.
    if (leaving_) return;
    // A failed write only means the policy shows again next time.
    if (!保存同意状态()) Log::warning("[启动流程] 主场景-隐私政策：同意状态未能写入 settings.cfg");
    // What start-up held back until now is written first, then the next page opens.
    if (SceneTree* t = tree()) 启动流程::隐私已同意(*t);
    跳转登录页面();
}

void 隐私政策::_on_拒绝按下() {
    if (leaving_) return;
    leaving_ = true;
    Log::print("[启动流程] 主场景-隐私政策：未同意政策，退出游戏");
    if (SceneTree* t = tree()) t->quit(0);
}

void 隐私政策::跳转登录页面() {
    if (leaving_) return;
    leaving_ = true;
    const GlobalData* gd = GlobalData::instance();
    // Without a global data instance the game counts as offline and goes to the main screen. The
    // null test has to stand first, because the second operand dereferences the pointer.
    const bool offline = gd == nullptr || gd->单机模式();
    Log::print(format("[启动流程] 跳转登录页面：单机模式=%s", offline));
    SceneTree* t = tree();
    if (t == nullptr) return;
    if (offline) {
        Log::print("[启动流程] 单机模式，直接进入主场景");
        t->change_scene(主场景路径);
    } else if (!t->has_scene(登录页面路径)) {
        Log::print("[启动流程] 登录页面不存在，直接进入主场景");
        t->change_scene(主场景路径);
    } else {
        Log::print("[启动流程] 进入登录页面");
        t->change_scene(登录页面路径);
    }
}
