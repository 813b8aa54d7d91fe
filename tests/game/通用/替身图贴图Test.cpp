#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "game/通用/替身图.h"

using engine::Color;

TEST(替身图贴图Test, BakedOncePerLookWithTheFaceColourAndClearCorners) {
    const Color face(0.3, 0.6, 0.4);
    engine::TextureRef a = 替身图::贴图(face, "狼", 替身图::形状::圆形, 64);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width(), 64);
    EXPECT_EQ(替身图::贴图(face, "狼", 替身图::形状::圆形, 64), a);
    EXPECT_NE(替身图::贴图(face, "虎", 替身图::形状::圆形, 64), a);
    EXPECT_NE(替身图::贴图(Color(0.9, 0.2, 0.2), "狼", 替身图::形状::圆形, 64), a);
    const engine::Image& img = a->image();
    EXPECT_EQ(img.get_pixel(0, 0).a8(), 0);            // outside the disc
    EXPECT_EQ(img.get_pixel(50, 50).to_rgba32(), face.to_rgba32());  // the face, below the label
    EXPECT_EQ(img.get_pixel(32, 1).a8(), 255);         // the rim at the top
    engine::TextureRef square = 替身图::贴图(face, "", 替身图::形状::方块, 32);
    EXPECT_EQ(square->image().get_pixel(16, 28).to_rgba32(), face.to_rgba32());
    EXPECT_LT(square->image().get_pixel(0, 0).a8(), 128);  // the rounded corner
}

TEST(替身图贴图Test, AnIconDrawsTheBakedPictureWhenAsked) {
    替身图标 icon("图标");
    icon.set_size({40, 40});
    icon.设置("", Color(0.5, 0.5, 0.9), "兽", 替身图::形状::圆形);
    icon.update_draw();
    EXPECT_EQ(icon.draw_list().count(engine::DrawOp::TEXTURE), 0u);
    icon.设置预渲染(true);
    icon.update_draw();
    ASSERT_EQ(icon.draw_list().size(), 1u);
    EXPECT_EQ(icon.draw_list()[0].op, engine::DrawOp::TEXTURE);
    EXPECT_EQ(icon.draw_list()[0].texture, 替身图::贴图(Color(0.5, 0.5, 0.9), "兽", 替身图::形状::圆形));
}
