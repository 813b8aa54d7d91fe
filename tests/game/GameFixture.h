#pragma once
// The common fixture of game tests: a headless scene tree with the singletons in their
// start-up order under the root, a fresh user folder, a fixed clock and random seed, frame
// stepping, time advancing, node lookup and captured log lines.
//
// A test may swap a singleton for a test double by overriding its factory.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "support/TempUserDir.h"

class GlobalData;
class EventBus;
class AudioManager;
class LoadingScreen;
class RemoteConfig;
class SaveManager;
class CloudSaveManager;
class TapSdk;
class QuestManager;

namespace test {

class GameFixture : public ::testing::Test {
public:
    // 2025-01-01T00:00:00, local time equal to UTC.
    static constexpr double kStartUnixTime = 1735689600.0;
    static constexpr uint64_t kSeed = 20250101;
    static constexpr double kFrame = 1.0 / 60.0;

protected:
    void SetUp() override;
    void TearDown() override;

    // Factories of the singletons; override one to use a test double.
    virtual RemoteConfig* make_remote_config();
    virtual EventBus* make_event_bus();
    virtual GlobalData* make_global_data();
    virtual SaveManager* make_save_manager();
    virtual CloudSaveManager* make_cloud_save_manager();
    // The store SDK's node; none by default, as on a desktop. A test double goes under the
    // root before the singletons start.
    virtual TapSdk* make_tap_sdk();
    virtual QuestManager* make_quest_manager();
    // True: SetUp runs the game's own start-up (every singleton in its start-up order, with
    // GlobalData's tables and newbie start) through the factories above, instead of only
    // adding the bare singletons.
    virtual bool full_start_up() const { return false; }
    // With full_start_up: false starts as a first launch before the privacy agreement, with
    // every write to the user folder held until 启动流程::隐私已同意.
    virtual bool privacy_agreed() const { return true; }
    // A second launch on the same user folder: the pending writes land (a clean quit), the tree
    // and its singletons go, new ones are built as SetUp builds them. Recorded events start
    // afresh. TearDown, too, waits for every pending write.
    void restart();
    virtual AudioManager* make_audio_manager();
    virtual LoadingScreen* make_loading_screen();

    engine::SceneTree& tree() { return *tree_; }
    engine::Node* root() { return tree_->root(); }
    GlobalData& gd() { return *gd_; }
    EventBus& bus() { return *bus_; }
    RemoteConfig& remote() { return *remote_; }
    SaveManager& save() { return *save_; }
    CloudSaveManager& cloud() { return *cloud_; }
    TapSdk* tap_sdk() { return sdk_; }
    QuestManager& quests() { return *quests_; }
    AudioManager& audio() { return *audio_; }
    LoadingScreen& loading() { return *loading_; }

    // Runs frames of dt real seconds each; the fake clock moves along.
    void step(int frames = 1, double dt = kFrame);
    // Runs frames until the given real seconds have passed.
    void advance(double seconds, double dt = kFrame);

    engine::Node* node(std::string_view path) { return root()->get_node(path); }
    template <class T>
    T* node_as(std::string_view path) {
        return root()->get_node_as<T>(path);
    }

    engine::LogCapture& logs() { return *logs_; }
    const std::string& user_dir() const { return user_->path(); }

    // Records every payload of an EventBus event from now on, in order.
    void record_events(std::string_view event);
    const std::vector<engine::Variant>& events(std::string_view event) const;
    size_t event_count(std::string_view event) const { return events(event).size(); }

private:
    void build_tree();
    static void clear_input();
    std::unique_ptr<engine::Object> recorder_;
    std::map<std::string, std::vector<engine::Variant>, std::less<>> recorded_;
    std::unique_ptr<TempUserDir> user_;
    std::unique_ptr<engine::LogCapture> logs_;
    std::unique_ptr<engine::SceneTree> tree_;
    RemoteConfig* remote_ = nullptr;
    EventBus* bus_ = nullptr;
    GlobalData* gd_ = nullptr;
    SaveManager* save_ = nullptr;
    CloudSaveManager* cloud_ = nullptr;
    TapSdk* sdk_ = nullptr;
    QuestManager* quests_ = nullptr;
    AudioManager* audio_ = nullptr;
    LoadingScreen* loading_ = nullptr;
};

}  // namespace test
