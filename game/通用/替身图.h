#pragma once
// The one stand-in picture for art the game does not ship: a tile (or disc) in the given colour
// with a darker rim, a soft highlight on top and a short label centred on it. Units, drops,
// portals, NPCs, skill and item icons all draw this, so missing art looks deliberate.
#include <span>
#include <string>
#include <string_view>
#include "engine/render/CanvasItem.h"
#include "engine/render/Color.h"
#include "engine/render/Rect2.h"
#include "engine/ui/Control.h"

class 替身图 {
public:
    enum class 形状 { 方块, 圆形 };
    // Pictures that must say what a thing is, not just whose it is: a treasure chest, a cut
    // gem, a swirling portal, a wooden training post. Each is baked once per size.
    enum class 图案 { 无, 宝箱, 宝石, 漩涡, 木桩 };
    // Records the picture into the item's draw list (call it from _draw or a draw callback).
    // An empty label draws the tile alone.
    static void 绘制(engine::CanvasItem& 画布, const engine::Rect2& 区域, engine::Color 颜色,
                     std::string_view 标签, 形状 形 = 形状::方块);
    // The label a name gets: its first ideograph, or its first two characters otherwise.
    static std::string 缩写(std::string_view 名称);
    // A steady colour for a name (same name, same colour): a hue from the name's hash, at a
    // saturation and value that read well under a white or dark label.
    static engine::Color 名称配色(std::string_view 名称);
    // The same picture baked once into a texture of 边长 pixels (round or square), cached per
    // colour, label, shape and size: a crowd of units then costs one textured quad each.
    static engine::TextureRef 贴图(engine::Color 颜色, std::string_view 标签, 形状 形 = 形状::圆形, int 边长 = 64);
    // The motif baked into a square texture of 边长 pixels with a clear background, cached;
    // null for 图案::无.
    static engine::TextureRef 图案贴图(图案 图, int 边长 = 64);
    // A round glowing ball (spells, bolts) baked once per colour and size: a white-hot core, the
    // colour, and a soft halo fading out to the edge. The body fills 1 / 光晕比 of the side.
    static constexpr double 光晕比 = 1.7;
    static engine::TextureRef 光球贴图(engine::Color 颜色, int 边长 = 48);
    // Records a glowing ball of body radius 半径 centred on 中心, with a short trail of fainter,
    // smaller balls toward 拖尾方向 (a unit vector; zero for none). Drawn before the ball.
    static void 绘制光球(engine::CanvasItem& 画布, engine::Vec2 中心, double 半径, engine::Color 颜色,
                         engine::Vec2 拖尾方向 = {});
    // Records a lightning bolt along the points (already zigzagged by the caller): a wide glow in
    // the colour, a crackling body of the given width and a white-hot core, and a flash where it
    // lands (the last point). Deterministic: the crackle comes from the points themselves.
    static void 绘制闪电(engine::CanvasItem& 画布, std::span<const engine::Vec2> 点, engine::Color 颜色, double 宽度);
    // Drops every baked picture and motif; the next call bakes anew. Pictures in use stay
    // alive with their holders.
    static void 清空缓存();
};

// A control showing the packaged picture at a path when that file exists, and the stand-in
// picture otherwise. Screens use it for icons so that every missing icon looks the same.
class 替身图标 : public engine::Control {
public:
    explicit 替身图标(std::string_view name = {});
    std::string_view class_name() const override { return "替身图标"; }
    // path may be empty; label is shown only on the stand-in.
    void 设置(std::string_view 图片路径, engine::Color 颜色, std::string_view 标签,
              替身图::形状 形 = 替身图::形状::方块);
    // Draws the stand-in from its baked texture (替身图::贴图) instead of shapes: for units,
    // drawn by the hundred every frame. Off by default.
    void 设置预渲染(bool on);
    // A motif drawn in place of the tile and label while no packaged picture shows.
    void 设置图案(替身图::图案 图);
    替身图::图案 图案() const { return motif_; }
    // Whether the packaged picture is shown (false: the stand-in).
    bool 有图片() const { return static_cast<bool>(texture_); }
    const std::string& 标签() const { return label_; }

protected:
    void _draw() override;

private:
    void rebake();
    engine::TextureRef texture_;
    engine::TextureRef baked_;
    bool prerender_ = false;
    替身图::图案 motif_ = 替身图::图案::无;
    engine::Color color_ = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
    std::string label_;
    替身图::形状 shape_ = 替身图::形状::方块;
};
