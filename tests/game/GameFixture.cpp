#include "game/GameFixture.h"

#include "engine/core/Callable.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/io/WriterThread.h"
#include "game/任务/任务管理器.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/云存档管理器.h"
#include "game/自动加载/启动流程.h"
#include "game/自动加载/加载界面.h"
#include "game/自动加载/存档管理器.h"
#include "game/自动加载/音频管理.h"
#include "platform/RemoteConfig.h"
#include "platform/TapSdk.h"

namespace test {

RemoteConfig* GameFixture::make_remote_config() { return new RemoteConfig(); }
EventBus* GameFixture::make_event_bus() { return new EventBus(); }
GlobalData* GameFixture::make_global_data() { return new GlobalData(); }
SaveManager* GameFixture::make_save_manager() { return new SaveManager(); }
CloudSaveManager* GameFixture::make_cloud_save_manager() { return new CloudSaveManager(); }
TapSdk* GameFixture::make_tap_sdk() { return nullptr; }
QuestManager* GameFixture::make_quest_manager() { return new QuestManager(); }
AudioManager* GameFixture::make_audio_manager() { return new AudioManager(); }
LoadingScreen* GameFixture::make_loading_screen() { return new LoadingScreen(); }

void GameFixture::SetUp() {
    user_ = std::make_unique<TempUserDir>();
    logs_ = std::make_unique<engine::LogCapture>(false);
    engine::Clock::set_fake(kStartUnixTime, 0, 0);
    engine::Random::seed(kSeed);
    clear_input();
    build_tree();
}

void GameFixture::build_tree() {
    tree_ = std::make_unique<engine::SceneTree>();

    // The remote configuration is present before GlobalData starts; the bus has no step
    // of its own. Later singletons follow GlobalData in their start-up order.
    remote_ = make_remote_config();
    tree_->add_singleton(remote_, RemoteConfig::节点名);
    sdk_ = make_tap_sdk();
    if (sdk_) tree_->add_singleton(sdk_, TapSdk::节点名);
    bus_ = make_event_bus();
    tree_->add_singleton(bus_, EventBus::节点名);
    // Every singleton exists with its defaults before the first start-up step runs:
    // GlobalData's newbie start already saves through SaveManager.
    if (full_start_up()) {
        std::vector<启动流程::步骤> steps = 启动流程::默认步骤();
        启动流程::替换(steps, GlobalData::节点名, [this] { return make_global_data(); });
        启动流程::替换(steps, AudioManager::节点名, [this] { return make_audio_manager(); });
        启动流程::替换(steps, LoadingScreen::节点名, [this] { return make_loading_screen(); });
        启动流程::替换(steps, SaveManager::节点名, [this] { return make_save_manager(); });
        启动流程::替换(steps, QuestManager::节点名, [this] { return make_quest_manager(); });
        启动流程::替换(steps, CloudSaveManager::节点名, [this] { return make_cloud_save_manager(); });
        启动流程::运行(*tree_, std::move(steps), !privacy_agreed());
        gd_ = tree_->singleton_as<GlobalData>(GlobalData::节点名);
        audio_ = tree_->singleton_as<AudioManager>(AudioManager::节点名);
        loading_ = tree_->singleton_as<LoadingScreen>(LoadingScreen::节点名);
        save_ = tree_->singleton_as<SaveManager>(SaveManager::节点名);
        quests_ = tree_->singleton_as<QuestManager>(QuestManager::节点名);
        cloud_ = tree_->singleton_as<CloudSaveManager>(CloudSaveManager::节点名);
        return;
    }
    save_ = make_save_manager();
    audio_ = make_audio_manager();
    loading_ = make_loading_screen();
    gd_ = make_global_data();
    tree_->add_singleton(gd_, GlobalData::节点名);
    tree_->add_singleton(audio_, AudioManager::节点名);
    tree_->add_singleton(loading_, LoadingScreen::节点名);
    tree_->add_singleton(save_, SaveManager::节点名);
    quests_ = make_quest_manager();
    tree_->add_singleton(quests_, QuestManager::节点名);
    cloud_ = make_cloud_save_manager();
    tree_->add_singleton(cloud_, CloudSaveManager::节点名);
}

void GameFixture::restart() {
    recorder_.reset();
    recorded_.clear();
    // The first launch quits cleanly: its writes land and their outcomes are told.
    engine::WriterThread::flush();
    tree_.reset();
    engine::WriterThread::stop();
    build_tree();
}

// Held keys, touches and queued events are process-wide: a key one test left down would make
// the next test's focused field take its typing for the held key's repeat.
void GameFixture::clear_input() {
    engine::Input::release_all();
    (void)engine::Input::take_events();
}

void GameFixture::TearDown() {
    clear_input();
    recorder_.reset();
    // Every test ends with its writes on disk, before the folder goes.
    engine::WriterThread::flush();
    tree_.reset();
    // Effects keep idle nodes for the whole process; a test is a process's worth of fight.
    技能特效系统::释放进程状态();
    engine::WriterThread::stop();
    remote_ = nullptr;
    bus_ = nullptr;
    gd_ = nullptr;
    save_ = nullptr;
    cloud_ = nullptr;
    sdk_ = nullptr;
    quests_ = nullptr;
    audio_ = nullptr;
    loading_ = nullptr;
    engine::Clock::clear_fake();
    logs_.reset();
    user_.reset();
}

void GameFixture::record_events(std::string_view event) {
    if (!recorder_) recorder_ = std::make_unique<engine::Object>();
    if (recorded_.find(event) != recorded_.end()) return;  // recorded already
    std::vector<engine::Variant>& list = recorded_[std::string(event)];
    bus_->on(event, engine::Callable(recorder_.get(), "record_" + std::string(event),
                                     [&list](const engine::Variant& payload) { list.push_back(payload); }));
}

const std::vector<engine::Variant>& GameFixture::events(std::string_view event) const {
    static const std::vector<engine::Variant> none;
    auto it = recorded_.find(event);
    return it == recorded_.end() ? none : it->second;
}

void GameFixture::step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) {
        engine::Clock::advance(dt);
        tree_->advance_frame(dt);
    }
}

void GameFixture::advance(double seconds, double dt) {
    while (seconds > 1e-9) {
        const double d = seconds < dt ? seconds : dt;
        step(1, d);
        seconds -= d;
    }
}

}  // namespace test
