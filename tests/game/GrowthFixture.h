#pragma once
// The game fixture with a private resource folder for small data files, a record of every
// shard save the growth groups ask for, and bag helpers.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/io/Resources.h"
#include "game/GameFixture.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/成长外部操作.h"
#include "support/TempUserDir.h"

namespace test {

class GrowthFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        res_dir_ = make_temp_dir("res");
        std::filesystem::create_directories(res_dir_ + "/数据");
        engine::Resources::set_root(res_dir_);
        成长外部操作::设置保存监听([this](std::string_view shard) { saves_.emplace_back(shard); });
    }
    void TearDown() override {
        成长外部操作::设置保存监听(nullptr);
        engine::Resources::reset_root();
        std::error_code ec;
        std::filesystem::remove_all(res_dir_, ec);
        GameFixture::TearDown();
    }

    // Writes a packaged data file ("数据/x.json").
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(res_dir_ + "/" + rel) << text;
    }

    const std::vector<std::string>& saves() const { return saves_; }
    size_t save_count(std::string_view shard) const {
        size_t n = 0;
        for (const std::string& s : saves_) n += s == shard ? 1 : 0;
        return n;
    }
    void clear_saves() { saves_.clear(); }

    // A stack entry in the bag.
    void give(std::string_view id, int64_t count, std::string_view type = "材料") {
        gd().背包物品.push_back(engine::Dictionary{{"id", id}, {"name", id}, {"count", count}, {"type", type}});
    }
    int64_t held(std::string_view id) { return gd().获取物品数量(id); }

private:
    std::string res_dir_;
    std::vector<std::string> saves_;
};

}  // namespace test
