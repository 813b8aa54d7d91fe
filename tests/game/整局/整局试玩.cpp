/*
 * Plays the first legs of the game through the driver and reads back what a run shows and saves. A
 * leg taps nodes by path and waits for the scene, node or text that should follow, then leaves the
 * same game running for the next leg. The file helpers turn a user folder into a map of path to
 * text with the changing parts masked, so two runs can be compared; pending writes must have
 * landed first, as after 退出 or 运行日志.
 */
#include "game/整局/整局试玩.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/CanvasItem.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/BaseButton.h"
#include "game/主界面/主场景.h"
#include "game/主界面/隐私政策.h"
#include "game/战斗/战斗场景.h"

namespace test {

// A failed ASSERT returns from this function only, so a caller has to check HasFatalFailure()
// before it plays on.
void 整局试玩Test::首次启动(试玩驱动& g, bool 截图) {
    g.启动();
    ASSERT_TRUE(g.等待场景(隐私政策::场景路径));
    if (截图) g.截图("1_隐私政策");
    ASSERT_TRUE(g.点击("页面/内容/按钮区/同意按钮"));
    ASSERT_TRUE(g.等待场景(主场景::场景路径));
    // The guide comes once the loading screen has gone; "next" through every page.
    ASSERT_NE(g.等待节点("新手引导弹框/卡片/下一步按钮"), nullptr);
    if (截图) g.截图("1_新手引导");
    // At 20 taps the loop gives up on a guide that never closes, and the wait below reports it.
    for (int page = 0; page < 20 && g.节点("新手引导弹框") != nullptr; ++page) {
        ASSERT_TRUE(g.点击("新手引导弹框/卡片/下一步按钮"));
    }
    ASSERT_TRUE(g.等待消失("新手引导弹框"));
    if (截图) g.截图("1_主城");
    // The hero's tab shows the six starter pieces in their slots.
    ASSERT_TRUE(g.点击("底部导航/标签容器_1/按钮_1"));
    for (const char* piece : {"新手木剑", "新手布衣", "新手草鞋", "新手护符", "新手布帽", "新手布手"}) {
        ASSERT_NE(g.等待文本(piece, 60), nullptr);
    }
    if (截图) g.截图("1_人物");
}

// ASSERT macros need a void function, so a step that fails here ends the leg with 0 instead.
int 整局试玩Test::第一战(试玩驱动& g, bool 截图) {
    if (!g.点击("底部导航/标签容器_2/按钮_2") || !g.走到("传送门大师", 1200)) return 0;
    if (!g.点击("战斗面板/背景板/战斗按钮区/进入游戏按钮") || !g.等待场景(战斗场景::场景路径)) return 0;
    // The loading screen takes taps until it has faded (at most 800 ms after the fight loaded).
    g.帧(120);
    constexpr std::string_view 功能区 = "UI层/中区/功能区";
    for (const char* box : {"自动战斗按钮", "自动技能按钮"}) {
        const std::string path = std::string(功能区) + "/功能面板/" + box;
        if (g.节点(path) == nullptr) {
            ADD_FAILURE() << "no switch " << path << " in the fight:\n" << g.画面();
            return 0;
        }
        // In a folded panel the switch exists but is hidden, so the panel is opened before the
        // tap.
        if (!显示中的(g, path)) {
            g.点击(std::string(功能区) + "/展开按钮");
        }
        auto* c = dynamic_cast<engine::BaseButton*>(g.节点(path));
        // A switch that is already on is left alone, as a tap could turn it off.
        if (c != nullptr && !c->is_pressed()) g.点击(path);
    }
    if (截图) g.截图("2_第一战");
    // Five stages, each a new fight scene, then the main screen again. A fall is answered
    // as a player would: the failure popup's revive, counted.
    constexpr std::string_view 复活按钮 = "UI层/战斗失败弹框/面板/布局/复活按钮";
    for (int frames = 0; frames < 60 * 60 * 30 && g.场景路径() != 主场景::场景路径; frames += 30) {
        g.帧(30);
        if (显示中的(g, std::string(复活按钮))) {
            if (++复活次数 > 20) {
                ADD_FAILURE() << "the hero fell more than 20 times:\n" << g.画面();
                break;
            }
            g.点击(复活按钮);
        }
    }
    // Each stage logs one start. Back on the main screen, all of them count as won; anywhere else
    // the last one is still open. Five starts and the main screen give 5, three starts and a fight
    // still on screen give 2.
    return int(g.日志().count("[战斗管理器] 战斗开始")) - (g.场景路径() == 主场景::场景路径 ? 0 : 1);
}

std::vector<std::string> 整局试玩Test::意外错误(const 试玩驱动& g) {
    std::vector<std::string> out;
    // 启动 fills the registry, so ask only after a start. With the hub scene registered, its load
    // failure counts as an error like any other.
    const bool hub = engine::SceneRegistry::global().has(主城场景);
    for (const std::string& line : g.错误行()) {
        if (!hub && line.find(std::string("场景加载失败 ") + std::string(主城场景)) != std::string::npos) continue;
        out.push_back(line);
    }
    return out;
}

std::map<std::string, std::string> 整局试玩Test::文件(const std::string& root) {
    std::map<std::string, std::string> out;
    std::string device;
    {
        std::ifstream in(std::filesystem::path(root) / "device_uuid.txt", std::ios::binary);
        std::getline(in, device);
    }
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        // The empty check matters when there is no id file: an empty string is found at 0 every
        // time, and the loop would never end.
        for (size_t at; !device.empty() && (at = text.find(device)) != std::string::npos;)
            text.replace(at, device.size(), "<device>");
        out[std::filesystem::relative(e.path(), root).string()] = text;
    }
    return out;
}

std::string 整局试玩Test::去时间戳(std::string text) {
    static constexpr std::string_view 时间键[] = {"updated_at", "created_at", "last_login", "last_login_date",
                                                "create_time", "daily_reset_time", "last_claim_date", "时间"};
    auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::string_view key : 时间键) {
        // The quotes are part of the search, so "last_login" does not match inside
        // "last_login_date".
        const std::string quoted = "\"" + std::string(key) + "\"";
        for (size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + 1)) {
            size_t v = at + quoted.size();
            while (v < text.size() && text[v] == ' ') ++v;
            if (v >= text.size() || text[v] != ':') continue;  // a value, not a key
            for (++v; v < text.size() && text[v] == ' ';) ++v;
            if (v >= text.size()) break;
            size_t end = v;
            if (text[v] == '"') {
                end = text.find('"', v + 1);
                if (end == std::string::npos) break;
                ++end;
            } else {
                while (end < text.size() && (is_digit(text[end]) || text[end] == '.' || text[end] == '-')) ++end;
            }
            // Only text after the key changes, so the search can go on from at + 1. For example,
            // "updated_at": 1735689600.5 becomes "updated_at": <time>, and a quoted date loses its
            // quotes too.
            text.replace(v, end - v, "<time>");
        }
    }
    for (size_t at = text.find("_inst_"); at != std::string::npos; at = text.find("_inst_", at + 1)) {
        size_t end = at + 6;
        while (end < text.size() && is_digit(text[end])) ++end;
        text.replace(at + 6, end - at - 6, "<time>");
    }
    // "[2025-01-01T00:00:31] ..."
    for (size_t line = 0;;) {
        // The stamp has 19 characters, so the closing bracket sits 20 after the opening one. After
        // a final line break, line equals the text's size, which compare still accepts.
        if (text.compare(line, 1, "[") == 0 && line + 20 < text.size() && text[line + 20] == ']' &&
            is_digit(text[line + 1]))
            text.replace(line + 1, 19, "<time>");
        line = text.find('\n', line);
        if (line == std::string::npos) break;
        ++line;
    }
    return text;
}

std::map<std::string, std::string> 整局试玩Test::文件_不计时间(const std::string& root) {
    std::map<std::string, std::string> out = 文件(root);
    for (auto& [name, text] : out) text = 去时间戳(std::move(text));
    return out;
}

std::string 整局试玩Test::首个不同行(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string l, r;
    while (true) {
        // Both sides are read in every round to stay in step. A missing last line break makes no
        // difference; "a\nb" against "a" gives "b | <end>".
        const bool more_l = bool(std::getline(x, l)), more_r = bool(std::getline(y, r));
        if (!more_l && !more_r) return "";
        if (!more_l) l = "<end>";
        if (!more_r) r = "<end>";
        if (l != r) return l + " | " + r;
    }
}

std::map<std::string, std::string> 整局试玩Test::属性表(试玩驱动& g) {
    std::map<std::string, std::string> out;
    if (!g.点击("底部导航/标签容器_1/按钮_1") || !g.点击("内容容器/修炼面板/边距/内容/按钮区/属性按钮")) return out;
    constexpr std::string_view 网格 = "人物属性弹框/居中/面板/内容/属性详情网格";
    if (g.等待节点(网格) == nullptr) return out;
    for (const char* row : {"生命", "灵力", "攻击", "防御"}) {
        const std::vector<std::string> t = g.可见文本(std::string(网格) + "/" + row);
        out[row] = t.empty() ? "" : t.front();
    }
    g.点击("人物属性弹框/居中/面板/内容/顶栏/关闭按钮");
    return out;
}

int64_t 整局试玩Test::数(const std::string& text) {
    // Signs and separators are not understood: "-5" reads 5 and "1,234" reads 1. A number too
    // large for stoll throws.
    size_t at = text.find_first_of("0123456789");
    return at == std::string::npos ? -1 : std::stoll(text.substr(at));
}

bool 整局试玩Test::显示中的(const 试玩驱动& g, const std::string& path) {
    // A missing node casts to null and counts as hidden, and so does a node that is no CanvasItem.
    const auto* c = dynamic_cast<const engine::CanvasItem*>(g.节点(path));
    return c != nullptr && c->is_visible_in_tree();
}

}  // namespace test
