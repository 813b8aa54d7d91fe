/*
 * Runs the real game without a window so that fuzz targets can feed it save files and data tables.
 * One instance serves the whole process: it starts the game once, keeps a snapshot of the files
 * that start-up saved, and puts that snapshot back on reset instead of starting again. Clock and
 * random seed are fixed, so an input can be replayed. Saves go to a temporary user folder, and
 * rewritten tables go to a separate copy of the data made on first use. The checks abort through
 * FuzzCheck when a property breaks.
 */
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
#include "engine/io/FileSystem.h"
#include "engine/io/Resources.h"
#include "game/主界面/人物天赋场景.h"
#include "game/主界面/地图天赋场景.h"
#include "game/主界面/战斗面板.h"
#include "game/主界面/画布.h"
#include "game/战斗/战斗场景.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/启动流程.h"
#include "game/自动加载/存档管理器.h"
#include "engine/core/Format.h"
#include "platform/RemoteConfig.h"

using engine::UserDir;

namespace fuzz {

namespace {

// The folder for slot 0, which is the slot number passed to the save and load calls below.
constexpr std::string_view kSlot = "save_0";

// Millions of inputs write files: a folder in memory where there is one.
std::string make_user_dir() {
    std::string base = "/tmp";
    if (access("/dev/shm", W_OK) == 0) base = "/dev/shm";
    std::string tmpl = base + "/zelvoran-fuzz-XXXXXX";
    // mkdtemp replaces the X characters in place, so afterwards the string holds the name of the
    // folder that was made.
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
    // The last argument 0 keeps a value that is already in the environment.
    setenv("ZELVORAN_RES_DIR", ZELVORAN_SOURCE_DIR, 0);
    quiet_ = std::make_unique<engine::LogCapture>(false);
    user_dir_ = make_user_dir();
    // Has to come before the game starts, because start-up reads and writes under this root.
    UserDir::set_root(user_dir_);
    // ZELVORAN_FUZZ_KEEP=1 keeps the folder to look at (it names it); seeds are made so.
    if (const char* keep = std::getenv("ZELVORAN_FUZZ_KEEP"); keep && *keep == '1') {
        std::fprintf(stderr, "fuzz user folder kept: %s\n", user_dir_.c_str());
    } else {
        // The data folder may be created long after this is registered, so its path is looked up
        // at exit. That works because the instance is never destroyed.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(UserDir::root(), ec);
            if (!get().data_root_.empty()) std::filesystem::remove_all(get().data_root_, ec);
        });
    }
    engine::Clock::set_fake(1735689600.0, 0, 0);  // 2025-01-01T00:00:00
    engine::Random::seed(20250101);

    tree_ = std::make_unique<engine::SceneTree>();
    // These two are in the tree before start-up runs; GlobalData and SaveManager are made by
    // start-up itself and fetched afterwards.
    tree_->add_singleton(new RemoteConfig(), RemoteConfig::节点名);
    tree_->add_singleton(new EventBus(), EventBus::节点名);
    启动流程::运行(*tree_);
    gd_ = tree_->singleton_as<GlobalData>(GlobalData::节点名);
    save_ = tree_->singleton_as<SaveManager>(SaveManager::节点名);
    check(gd_ != nullptr && save_ != nullptr, "the start-up makes GlobalData and SaveManager");
    check(save_->保存全部(0), "the started game saves");
    flush();
    // This snapshot is what reset writes back, so it is taken right after start-up, before any
    // input has touched the game.
    start_files_ = files();
    check(start_files_.size() >= 7, "the start-up save writes every shard");
    quiet_->clear();
}

void FuzzGame::write_files(const std::map<std::string, std::string>& files) {
    // Paths are relative to the user folder, and reset has just removed the slot folder, so it
    // must exist again before the writes.
    UserDir::make_dir(kSlot);
    for (const auto& [path, text] : files) check(UserDir::write_atomic(path, text), "cannot write", path);
}

// Puts the game back to its state after start-up. The order matters: leftovers of the last input
// go first, then the snapshot is written, and only then is it loaded into the running game.
void FuzzGame::reset() {
    quiet_->clear();
    engine::Random::seed(20250101);  // each input plays the same from its own start
    UserDir::remove_dir(kSlot);
    // The device UUID file is spared, so the identity stays the same from one input to the next.
    for (const std::string& name : UserDir::list_files())
        if (name != SaveManager::设备UUID文件) UserDir::remove_file(name);
    write_files(start_files_);
    save_->加载全部(0);
    // The account file is not in the slot folder and has a load of its own; without this call the
    // account data of the last input would stay in memory.
    save_->_加载_账号();
    flush();
}

void FuzzGame::flush() {
    tree_->advance_frame(0.0);  // no time passes: play time and timers stay as saved
    // Log lines are captured in memory, so they are dropped here before they pile up over many
    // inputs.
    quiet_->clear();
}

std::map<std::string, std::string> FuzzGame::files() const {
    std::map<std::string, std::string> out;
    for (const std::string& name : UserDir::list_files(kSlot)) {
        if (!engine::str::ends_with(name, ".json")) continue;  // files kept aside stay as they are
        const std::string path = std::string(kSlot) + "/" + name;
        out[path] = UserDir::read_text(path);
    }
    // The account file sits outside the slot folder, so the loop above does not find it. It is
    // added only if it exists.
    if (UserDir::is_file(SaveManager::账号文件路径))
        out[std::string(SaveManager::账号文件路径)] = UserDir::read_text(SaveManager::账号文件路径);
    return out;
}

// Checks that saving settles: what the game writes, it must read back and write again byte for
// byte. The reference is the first save, not the input, since loading may already have changed or
// dropped parts of a damaged input.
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
    // The loop has shown that each first file is also in the second set, so equal counts mean that
    // no extra file appeared.
    check(first.size() == second.size(), "the second save wrote other files than the first");
}

void FuzzGame::play_fight_and_trees(int frames) {
    GlobalData& g = gd();
    g.自动战斗开关 = true;
    g.自动技能开关 = true;
    g.倍速档位 = 3;
    g.木桩测试模式 = false;
    g.世界Boss模式 = false;
    const engine::Variant stages = RemoteConfig::instance()->读取JSON(战斗面板::关卡JSON路径);
    // The stage table may itself be fuzzed input. If it has no usable first entry the fight is
    // skipped, but the talent trees are still opened.
    if (stages.is_array() && !stages.array_ref().empty() && stages.array_ref()[0].is_dict()) {
        g.当前战斗关卡 = 战斗面板::构建地图记录(stages.array_ref()[0].dict_ref());
        g.当前关卡序号 = 1;
        tree_->set_current_scene(new 战斗场景());
        for (int i = 0; i < frames; ++i) tree_->advance_frame(1.0 / 60.0);
        if (engine::Node* fight = tree_->current_scene()) fight->queue_free();
        // queue_free only marks the scene; this frame of zero length lets the tree delete it
        // before the next screen opens.
        tree_->advance_frame(0.0);
    }
    auto open = [this](engine::Node* screen, double most) {
        tree_->root()->add_child(screen);
        // The screen needs frames to build and lay out its canvas before the size means anything.
        tree_->advance_frame(1.0 / 60.0);
        tree_->advance_frame(1.0 / 60.0);
        if (auto* t = dynamic_cast<天赋树界面*>(screen); t != nullptr && t->网格画布 != nullptr) {
            const engine::Vec2 size = t->网格画布->size();
            // The canvas size comes from the table's contents, so a stray coordinate could make it
            // enormous. Each screen brings its own limit.
            check(size.x <= most && size.y <= most, "a talent tree's canvas stays within a few screens",
                  engine::format("%s: %.0f x %.0f", std::string(screen->name()), size.x, size.y));
        }
        screen->queue_free();
        tree_->advance_frame(0.0);
    };
    open(new 地图天赋场景(), 地图天赋场景::最大画布边);
    open(new 人物天赋场景(), 人物天赋场景::最大画布边);
    quiet_->clear();
}

// Makes the copy on the first call and returns the same folder afterwards, so targets that leave
// the tables alone do not pay for it.
const std::string& FuzzGame::data_root() {
    if (!data_root_.empty()) return data_root_;
    namespace fs = std::filesystem;
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string tmpl = base + "/zelvoran-fuzz-res-XXXXXX";
    if (!mkdtemp(tmpl.data())) fail("cannot make a resource folder", tmpl);
    const fs::path from = engine::Resources::root();
    std::error_code ec;
    fs::copy(from / "数据", fs::path(tmpl) / "数据", fs::copy_options::recursive, ec);
    check(!ec, "cannot copy the tables", ec.message());
    // Only 数据 is a real copy. 资源 is a link into the source folder, so a path given to write_table
    // should stay under 数据.
    fs::create_directory_symlink(from / "资源", fs::path(tmpl) / "资源", ec);
    data_root_ = tmpl;
    // From here on the game reads its resources through the copy, which is how a rewritten table
    // reaches it.
    engine::Resources::set_root(data_root_);
    return data_root_;
}

void FuzzGame::write_table(std::string_view rel, std::string_view text) {
    check(engine::FileSystem::write_atomic(data_root() + "/" + std::string(rel), text), "cannot write a table", rel);
}

void FuzzGame::restore_table(std::string_view rel) {
    std::string text;
    // Reads from the source folder, not the current resource root, because that root may already
    // be the copy holding the altered table.
    const std::string source = std::string(ZELVORAN_SOURCE_DIR) + "/" + std::string(rel);
    check(engine::FileSystem::read(source, text) == engine::ReadStatus::OK, "cannot read the packaged table", source);
    write_table(rel, text);
}

}  // namespace fuzz
