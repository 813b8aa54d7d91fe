#pragma once
// A started game for the targets that feed files to the save code: every singleton in its
// start-up order on a headless tree, a user folder of its own (in memory where the system has
// one), a fixed clock and seed, and a quiet log. Built on first use and kept for the process;
// reset() brings it back to the state right after start-up before each input.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"

class GlobalData;
class SaveManager;

namespace fuzz {

class FuzzGame {
public:
    static FuzzGame& get();

    GlobalData& gd() { return *gd_; }
    SaveManager& save() { return *save_; }
    engine::Node* root() { return tree_->root(); }

    // The slot folder and the account as the start-up wrote them, loaded again.
    void reset();
    // One frame of no time, so that calls deferred by a load land.
    void flush();
    // Every file of slot 0 and the account file, by path, as text.
    std::map<std::string, std::string> files() const;
    // The properties every load must keep: after a save each file is a JSON object, and a
    // second load and save of those files writes the same text.
    void check_save_round_trip();

    // The loaded slot played: map 1's fight with auto battle for some frames, then the map
    // and the character talent trees opened and closed. Checks that each tree's canvas stays
    // within a few screens.
    void play_fight_and_trees(int frames);
    // A resource root of its own (the packaged tables copied, the art linked), made on first
    // use, where a target may replace tables; restore_table puts a packaged one back.
    const std::string& data_root();
    void write_table(std::string_view rel, std::string_view text);
    void restore_table(std::string_view rel);

private:
    FuzzGame();
    void write_files(const std::map<std::string, std::string>& files);

    std::unique_ptr<engine::LogCapture> quiet_;
    std::unique_ptr<engine::SceneTree> tree_;
    GlobalData* gd_ = nullptr;
    SaveManager* save_ = nullptr;
    std::string user_dir_;
    std::string data_root_;
    std::map<std::string, std::string> start_files_;
};

}  // namespace fuzz
