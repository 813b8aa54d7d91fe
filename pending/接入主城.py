import re, shutil
root='/work/wt/special/'
shutil.copy(root+'pending/战斗主城_顶部信息.cpp', root+'game/战斗/战斗主城_顶部信息.cpp')
shutil.copy(root+'pending/战斗主城顶部信息Test.cpp', root+'tests/game/战斗/战斗主城顶部信息Test.cpp')
p=root+'game/战斗/战斗主城.h'
s=open(p).read()
s=s.replace('#include "game/主界面/标签面板接口.h"\n','#include "game/主界面/标签面板接口.h"\n#include "game/战斗/UI/主城小地图.h"\n',1)
s=s.replace('class 战斗主城 : public engine::Node2D, public 主城相机接口 {','class 战斗主城 : public engine::Node2D, public 主城相机接口, public 主城小地图数据 {',1)
s=s.replace("""    void _ready() override;""","""    // ---- What the minimap reads
    const GridData* 小地图网格() const override { return 网格数据.get(); }
    void 小地图NPC(std::vector<NPC点>& 出) const override;
    const 单位核心* 小地图主角() const override;

    // ---- The top bar (战斗主城_顶部信息.cpp)
    static constexpr std::string_view 世界难度弹框场景 = "场景/主界面/世界难度弹框";
    static constexpr std::string_view 称号列表场景 = "场景/主界面/称号列表";
    // The version label's second line.
    static constexpr std::string_view 版本第二行 = "意见反馈：主城 · 游戏说明";
    // A tier's colour; tiers below 0 and above 6 take the nearest end's.
    static engine::Color 难度颜色(int64_t 档位);
    void _初始化顶部UI();
    void _刷新顶部玩家信息栏();
    void _刷新顶部难度();
    void _刷新顶部大区名称();
    void _刷新顶部称号();
    void _on_难度面板点击(const engine::InputEvent& e);
    void _on_称号面板点击(const engine::InputEvent& e);

    void _ready() override;""",1)
s=s.replace("""    void _断开总线();""","""    void _断开总线();
    void _建立顶部信息栏(engine::Control& 顶部);
    void _断开顶部信号();""",1)
open(p,'w').write(s)
p=root+'game/战斗/战斗主城.cpp'
s=open(p).read()
old="""    auto* minimap = ui->add_child(new Control("小地图面板"));
    minimap->set_mouse_filter(MouseFilter::IGNORE);
    auto* menu = ui->add_child(new Control("按钮容器"));
    menu->set_mouse_filter(MouseFilter::IGNORE);"""
assert old in s
new="""    // The minimap at the right under the info buttons; the function menu down the left.
    auto* minimap = ui->add_child(new 主城小地图("小地图面板"));
    minimap->set_position({720 - kMargin - 228, kMargin + kTipsHeight + 10 + 2 * kSideButtonHeight + 20});
    minimap->set_size({228, 248});
    auto* menu = ui->add_child(new VBoxContainer("按钮容器"));
    menu->set_position({kMargin, kMargin + kTipsHeight + 10 + 2 * kSideButtonHeight + 20});
    menu->set_size({kSideButtonWidth, 480});
    menu->add_theme_constant_override("separation", 6);
    menu->set_mouse_filter(MouseFilter::IGNORE);
    主城小地图::建立按钮(*menu, *minimap);
    _建立顶部信息栏(*top);"""
s=s.replace(old,new,1)
s=s.replace('#include "engine/ui/Button.h"\n','#include "engine/ui/Button.h"\n#include "engine/ui/VBoxContainer.h"\n',1)
s=s.replace("""    _连接总线();
""","""    _连接总线();
    _初始化顶部UI();
""",1)
s=s.replace("""    bus_connected_ = false;
""","""    bus_connected_ = false;
    _断开顶部信号();
""",1)
s+="""
void 战斗主城::小地图NPC(std::vector<NPC点>& 出) const {
    出.clear();
    for (const auto& w : NPC列表) {
        const NPC* npc = w.get();
        if (npc == nullptr) continue;
        出.push_back({npc->当前格子, npc->is_visible(), npc->显示名称, npc->简称, npc->NPC名称});
    }
}

const 单位核心* 战斗主城::小地图主角() const { return 主角.get(); }
"""
open(p,'w').write(s)
