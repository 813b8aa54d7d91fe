#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "game/通用/替身图.h"

using engine::Color;

TEST(替身图贴图Test, BakedOncePerLookWithTheFaceColourAndClearCorners) {
    const Color face(0.3, 0.6, 0.4);
    engine::TextureRef a = 替身图::贴图(face, "狼", 替身图::形状::圆形, 64);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width(), 64);
    // Compares the references, not the pixels: an equal look must return the very same texture,
    // while another label or another colour alone must give a different one.
    EXPECT_EQ(替身图::贴图(face, "狼", 替身图::形状::圆形, 64), a);
    EXPECT_NE(替身图::贴图(face, "虎", 替身图::形状::圆形, 64), a);
    EXPECT_NE(替身图::贴图(Color(0.9, 0.2, 0.2), "狼", 替身图::形状::圆形, 64), a);
    const engine::Image& img = a->image();
    // The corner lies about 45 pixels from the centre, beyond the disc's radius of at most 32; the
    // point (50, 50) is only about 25 away.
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
    // No size is passed here, so the icon shares this texture by baking at the default size, not
    // at its own 40 by 40.
    EXPECT_EQ(icon.draw_list()[0].texture, 替身图::贴图(Color(0.5, 0.5, 0.9), "兽", 替身图::形状::圆形));
}

TEST(替身图贴图Test, MotifsAreBakedOnceWithClearCornersAndTheirOwnColours) {
    using 图案 = 替身图::图案;
    // The empty motif gives null, not a blank picture.
    EXPECT_EQ(替身图::图案贴图(图案::无), nullptr);
    engine::TextureRef chest = 替身图::图案贴图(图案::宝箱, 64);
    engine::TextureRef gem = 替身图::图案贴图(图案::宝石, 64);
    engine::TextureRef portal = 替身图::图案贴图(图案::漩涡, 64);
    ASSERT_TRUE(chest && gem && portal);
    EXPECT_EQ(替身图::图案贴图(图案::宝箱, 64), chest);
    // The size is part of what the cache looks up, so the same motif at 32 is another texture.
    EXPECT_NE(替身图::图案贴图(图案::宝箱, 32), chest);
    for (const engine::TextureRef& t : {chest, gem, portal}) {
        EXPECT_EQ(t->width(), 64);
        EXPECT_EQ(t->image().get_pixel(0, 0).a8(), 0);
        EXPECT_EQ(t->image().get_pixel(63, 63).a8(), 0);
    }
    // The chest's gold lock sits at the centre, on brown wood; the gem is cyan; the swirl's
    // eye is a pale violet.
    const Color lock = chest->image().get_pixel(35, 28);
    EXPECT_GT(lock.r, 0.9);
    EXPECT_GT(lock.g, 0.7);
    EXPECT_LT(lock.b, 0.4);
    const Color wood = chest->image().get_pixel(14, 50);
    // Brown shows as red over green over blue; comparing channels leaves the exact shade free.
    EXPECT_GT(wood.r, wood.g);
    EXPECT_GT(wood.g, wood.b);
    const Color facet = gem->image().get_pixel(32, 40);
    EXPECT_GT(facet.b, facet.r + 0.3);
    EXPECT_GT(facet.g, facet.r + 0.3);
    const Color eye = portal->image().get_pixel(32, 32);
    EXPECT_GT(eye.b, 0.9);
    EXPECT_GT(eye.r, 0.8);
}

TEST(替身图贴图Test, AnIconDrawsItsMotifUntilAPictureShows) {
    替身图标 icon("图标");
    icon.set_size({40, 40});
    // The motif wins over the colour, label and shape set next, and needs no prerendering to be
    // drawn as a texture.
    icon.设置图案(替身图::图案::宝石);
    icon.设置("", Color(0.5, 0.5, 0.9), "兽", 替身图::形状::圆形);
    icon.update_draw();
    ASSERT_EQ(icon.draw_list().size(), 1u);
    EXPECT_EQ(icon.draw_list()[0].texture, 替身图::图案贴图(替身图::图案::宝石));
    icon.设置图案(替身图::图案::无);
    icon.update_draw();
    EXPECT_EQ(icon.draw_list().count(engine::DrawOp::TEXTURE), 0u);
}

TEST(替身图贴图Test, ClearingTheCacheBakesAnewTheSamePicture) {
    const Color face(0.2, 0.5, 0.8);
    // Holding both textures across the clearing also keeps their addresses in use, so a new bake
    // cannot land on the same one and pass for the old.
    engine::TextureRef kept = 替身图::贴图(face, "鹤", 替身图::形状::圆形, 48);
    engine::TextureRef chest = 替身图::图案贴图(替身图::图案::宝箱, 48);
    ASSERT_TRUE(kept && chest);
    替身图::清空缓存();
    engine::TextureRef again = 替身图::贴图(face, "鹤", 替身图::形状::圆形, 48);
    engine::TextureRef chest_again = 替身图::图案贴图(替身图::图案::宝箱, 48);
    ASSERT_TRUE(again && chest_again);
    EXPECT_NE(again, kept);
    EXPECT_NE(chest_again, chest);
    // What a holder kept is still whole, and the new bake paints the very same pixels.
    ASSERT_EQ(kept->width(), again->width());
    EXPECT_EQ(kept->image().get_pixel(24, 24).to_rgba32(), again->image().get_pixel(24, 24).to_rgba32());
    EXPECT_EQ(kept->image().get_pixel(24, 1).to_rgba32(), again->image().get_pixel(24, 1).to_rgba32());
    EXPECT_EQ(chest->image().get_pixel(20, 24).to_rgba32(), chest_again->image().get_pixel(20, 24).to_rgba32());
    // The cache works again after clearing: the second request finds the new bake.
    EXPECT_EQ(替身图::贴图(face, "鹤", 替身图::形状::圆形, 48), again);
}
