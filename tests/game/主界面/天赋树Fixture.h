#pragma once
// The screens fixture with what both talent-tree screens need: private talent files (or the
// shipped ones), levels and points set straight into GlobalData, a screen opened under the
// root, and presses and drags on its nodes and viewport.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/input/InputRouter.h"
#include "engine/io/Resources.h"
#include "engine/ui/UiLayout.h"
#include "game/主界面/天赋树界面.h"
#include "game/通用/通用Fixture.h"
#include "game/自动加载/全局数据.h"
#include "support/TempUserDir.h"

namespace test {

class 天赋树Fixture : public 通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        record_events("提示信息");
    }
    void TearDown() override {
        if (!res_dir_.empty()) {
            engine::Resources::reset_root();
            std::error_code ec;
            std::filesystem::remove_all(res_dir_, ec);
        }
        通用Fixture::TearDown();
    }

    // Talent files of the test's own; nullptr leaves a file out. GlobalData loads them too.
    void use_trees(const char* person, const char* map) {
        if (res_dir_.empty()) {
            res_dir_ = make_temp_dir("talent");
            std::filesystem::create_directories(res_dir_ + "/数据");
            engine::Resources::set_root(res_dir_);
        }
        write("数据/人物天赋树.json", person);
        write("数据/地图天赋树.json", map);
        gd()._加载天赋配置();
    }
    void write(const std::string& rel, const char* text) {
        const std::string path = res_dir_ + "/" + rel;
        if (text == nullptr) {
            std::filesystem::remove(path);
            return;
        }
        std::ofstream(path) << text;
    }
    void use_shipped_trees() { gd()._加载天赋配置(); }

    void set_level(std::string_view id, int64_t level) {
        engine::Variant* lv = gd().玩家天赋数据.find("天赋等级");
        if (lv == nullptr || !lv->is_dict()) {
            gd().玩家天赋数据.set("天赋等级", engine::Dictionary());
            lv = gd().玩家天赋数据.find("天赋等级");
        }
        lv->dict_ref().set(id, level);
    }
    void set_person_points(int64_t n) { gd().玩家天赋数据.set("人物天赋点", n); }
    void set_map_points(int64_t n) { gd().玩家天赋数据.set("地图天赋点", n); }

    template <class T>
    T* open() {
        auto* s = root()->add_child(new T());
        frame(2);
        return s;
    }

    engine::Control* widget(天赋树界面* s, const std::string& id) {
        auto it = s->技能按钮字典.find(id);
        return it == s->技能按钮字典.end() ? nullptr : it->second;
    }
    void press(天赋树界面* s, const std::string& id) {
        engine::Control* w = widget(s, id);
        ASSERT_NE(w, nullptr) << id;
        tap(w);
    }
    // Pointer moves over a control (hover) without pressing.
    void hover(const engine::Control* c) {
        engine::UiLayout::flush();
        engine::InputRouter::shared().dispatch(tree(),
                                               engine::InputEvent::mouse_motion(c->screen_rect().center(), {}, 0));
        frame();
    }
    // A drag on the viewport from a screen point by a distance.
    void drag(engine::Vec2 from, engine::Vec2 by) {
        engine::InputRouter& r = engine::InputRouter::shared();
        r.dispatch(tree(), engine::InputEvent::mouse_motion(from, {}, 0));
        r.dispatch(tree(), engine::InputEvent::mouse_button(from, engine::MouseButton::LEFT, true));
        r.dispatch(tree(), engine::InputEvent::mouse_motion(from + by, by, engine::MOUSE_MASK_LEFT));
        r.dispatch(tree(), engine::InputEvent::mouse_button(from + by, engine::MouseButton::LEFT, false, 0));
        frame();
    }
    void wheel(engine::Vec2 at, double dy) {
        engine::InputRouter::shared().dispatch(tree(), engine::InputEvent::mouse_wheel(at, {0, dy}));
        frame();
    }
    // The states of link records, in order.
    static std::vector<std::string> link_states(const engine::Array& links) {
        std::vector<std::string> out;
        for (const engine::Variant& l : links) out.push_back(l.as_dict().get_string("state"));
        return out;
    }

private:
    std::string res_dir_;
};

}  // namespace test
