#include "FuzzGame.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/io/UserDir.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/启动流程.h"
#include "game/自动加载/存档管理器.h"
#include "platform/RemoteConfig.h"

using engine::UserDir;

namespace fuzz {

namespace {

constexpr std::string_view kSlot = "save_0";

// Millions of inputs write files: a folder in memory where there is one.
std::string make_user_dir() {
    std::string base = "/tmp";
    if (access("/dev/shm", W_OK) == 0) base = "/dev/shm";
    std::string tmpl = base + "/zelvoran-fuzz-XXXXXX";
    if (!mkdtemp(tmpl.data())) fail("cannot make a user folder", tmpl);
    return tmpl;
}

std::string first_difference(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const size_t from = a.rfind('\n', i) == std::string::npos ? 0 : a.rfind('\n', i) + 1;
    auto line = [from](const std::string& s) { return s.substr(from, s.find('\n', from) - from); };
    return "first save:  " + line(a) + "\nsecond save: " + line(b);
}

}  // namespace

FuzzGame& FuzzGame::get() {
    static FuzzGame* game = new FuzzGame();  // kept to the end: no teardown order to get wrong
    return *game;
}

FuzzGame::FuzzGame() {
    setenv("ZELVORAN_RES_DIR", ZELVORAN_SOURCE_DIR, 0);
    quiet_ = std::make_unique<engine::LogCapture>(false);
    user_dir_ = make_user_dir();
    UserDir::set_root(user_dir_);
    // ZELVORAN_FUZZ_KEEP=1 keeps the folder to look at (it names it); seeds are made so.
    if (const char* keep = std::getenv("ZELVORAN_FUZZ_KEEP"); keep && *keep == '1') {
        std::fprintf(stderr, "fuzz user folder kept: %s\n", user_dir_.c_str());
    } else {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(UserDir::root(), ec);
        });
    }
    engine::Clock::set_fake(1735689600.0, 0, 0);  // 2025-01-01T00:00:00
    engine::Random::seed(20250101);

    tree_ = std::make_unique<engine::SceneTree>();
    tree_->add_singleton(new RemoteConfig(), RemoteConfig::节点名);
    tree_->add_singleton(new EventBus(), EventBus::节点名);
    启动流程::运行(*tree_);
    gd_ = tree_->singleton_as<GlobalData>(GlobalData::节点名);
    save_ = tree_->singleton_as<SaveManager>(SaveManager::节点名);
    check(gd_ != nullptr && save_ != nullptr, "the start-up makes GlobalData and SaveManager");
    check(save_->保存全部(0), "the started game saves");
    flush();
    start_files_ = files();
    check(start_files_.size() >= 7, "the start-up save writes every shard");
    quiet_->clear();
}

void FuzzGame::write_files(const std::map<std::string, std::string>& files) {
    UserDir::make_dir(kSlot);
    for (const auto& [path, text] : files) check(UserDir::write_atomic(path, text), "cannot write", path);
}

void FuzzGame::reset() {
    quiet_->clear();
    UserDir::remove_dir(kSlot);
    for (const std::string& name : UserDir::list_files())
        if (name != SaveManager::设备UUID文件) UserDir::remove_file(name);
    write_files(start_files_);
    save_->加载全部(0);
    save_->_加载_账号();
    flush();
}

void FuzzGame::flush() {
    tree_->advance_frame(0.0);  // no time passes: play time and timers stay as saved
    quiet_->clear();
}

std::map<std::string, std::string> FuzzGame::files() const {
    std::map<std::string, std::string> out;
    for (const std::string& name : UserDir::list_files(kSlot)) {
        if (!engine::str::ends_with(name, ".json")) continue;  // files kept aside stay as they are
        const std::string path = std::string(kSlot) + "/" + name;
        out[path] = UserDir::read_text(path);
    }
    if (UserDir::is_file(SaveManager::账号文件路径))
        out[std::string(SaveManager::账号文件路径)] = UserDir::read_text(SaveManager::账号文件路径);
    return out;
}

void FuzzGame::check_save_round_trip() {
    check(save_->保存全部(0), "the save after a load writes every shard");
    const std::map<std::string, std::string> first = files();
    for (const auto& [path, text] : first) {
        const engine::JsonParseResult r = engine::Json::parse(text);
        check(r.ok && r.value.is_dict(), "a saved file reads back as a JSON object", path + ": " + r.message);
    }
    save_->加载全部(0);
    save_->_加载_账号();
    flush();
    check(save_->保存全部(0), "the second save writes every shard");
    const std::map<std::string, std::string> second = files();
    for (const auto& [path, text] : first) {
        auto it = second.find(path);
        check(it != second.end(), "a file of the first save is gone after the second", path);
        check(it->second == text, "save, load and save again changed a file", path + "\n" + first_difference(text, it->second));
    }
    check(first.size() == second.size(), "the second save wrote other files than the first");
}

}  // namespace fuzz
