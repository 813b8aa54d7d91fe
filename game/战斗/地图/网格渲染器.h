#pragma once
// Draws a grid map's floor and walls. Handed a grid, it bakes the whole map once into one
// image (68 x 68 pixels per cell: speckled floor, stained and scratched walls, rims where wall
// meets floor, black outlines round the wall masses, soft shadows on the floor), runs the
// cave-floor effect over it and shows the result as the child layer "地形层", 10 below itself.
// On top it draws a faint dot at every cell corner, as one small strip texture repeated per row.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Node2D.h"
#include "engine/render/Texture.h"
#include "game/战斗/地图/洞穴地面.h"

class GridData;
namespace engine {
class Sprite;
}

class 网格渲染器 : public engine::Node2D {
public:
    struct 配色 {
        std::string_view 名称;
        engine::Color 地板中, 地板浅, 墙壁深, 墙壁中, 墙壁缘, 墙壁纹暗, 墙壁纹亮;
        engine::Color 网点, 阴影;
        洞穴地面::参数 着色器参数;
    };
    static constexpr std::string_view 默认地形 = "地穴";
    static constexpr std::string_view 地形层名 = "地形层";
    // What shows through the bake's translucent strips: the shown image is laid over it.
    static constexpr engine::Color 底色{0.05, 0.05, 0.06, 1.0};
    // The palette of a terrain name; the "地穴" one for a name the table lacks.
    static const 配色& 查找配色(std::string_view 名称);
    // The terrain names, in table order.
    static int 地形数量();
    static const 配色& 配色表(int i);

    网格渲染器();
    explicit 网格渲染器(std::string_view name);
    ~网格渲染器() override;
    std::string_view class_name() const override { return "网格渲染器"; }

    // Applies a palette and redraws the dots; the image keeps the palette it was baked with,
    // while the floor effect takes the new parameters at once. The current name does nothing.
    void 设置地形(std::string_view 名称);
    // Stores the grid, bakes it with the current palette and shows it. Each call bakes anew.
    void 设置网格数据(std::shared_ptr<GridData> 网格);
    // The same picture, made in short steps, one per frame (even while the fight is held
    // still): for a map built behind the loading overlay. The old picture goes at once and the
    // new one shows after the last step. Out of the tree it bakes at once. A later call of
    // either setter starts anew.
    void 分步设置网格数据(std::shared_ptr<GridData> 网格);
    // Behind the loading overlay (shown, and this in the tree) the picture is made in steps
    // and the overlay waits for the last one; otherwise it is made at once.
    void 加载界面后设置网格数据(std::shared_ptr<GridData> 网格);
    bool 烘焙中() const;
    void 烘焙一步();
    // Runs the remaining steps now.
    void 完成烘焙();
    // A step's share: cells drawn, effect pixels.
    static constexpr int 每步格数 = 320;
    static constexpr int 每步像素 = 1 << 20;

    std::shared_ptr<GridData> 网格数据;
    std::string 当前地形{默认地形};
    engine::Color 地板中, 地板浅, 墙壁深, 墙壁中, 墙壁缘, 墙壁纹暗, 墙壁纹亮;
    engine::Color 网点颜色;
    engine::Color 墙角阴影;
    洞穴地面::参数 着色器参数;

    engine::Sprite* 地形层() const { return layer_; }
    // The bake before the floor effect, and what the layer shows.
    const engine::Image& 烘焙图() const { return bake_; }
    const engine::Image& 显示图() const;

    // The bake alone, with the given palette (benchmarks and tests).
    static void 烘焙(const GridData& 网格, const 配色& 色, engine::Image& 图);
    // The bake in parts: sizes and clears the image (false for a grid not yet made), then
    // paints pass 遍 (0 to 烘焙遍数 - 1) of the columns [列起, 列止); all passes over all
    // columns, in order, give 烘焙's image.
    static constexpr int 烘焙遍数 = 4;
    static bool 准备烘焙图(const GridData& 网格, engine::Image& 图);
    static void 烘焙列(const GridData& 网格, const 配色& 色, engine::Image& 图, int 遍, int 列起, int 列止);
    // Noise of the bake, from cell coordinates: each lies strictly between -1 and 1.
    static double h2(int x, int y);
    static double h3(int x, int y, int k);

    void _process(double delta) override;

protected:
    void _draw() override;

private:
    struct 分步烘焙;
    void apply_palette(std::string_view name);
    void show();
    void make_dots();
    配色 当前配色() const;
    void _停止分步();

    std::unique_ptr<分步烘焙> _分步;
    engine::Sprite* layer_ = nullptr;
    engine::Image bake_;
    engine::TextureRef texture_;
    engine::TextureRef dots_;  // one row of corner dots, white, tinted when drawn
};
