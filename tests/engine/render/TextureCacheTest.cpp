/*
 * Checks two caches reached through static calls: textures by path, and rendered text by content
 * and style. Their state outlives a test, so the tests clear it, put back the settings they
 * change, or compare counters with a value read beforehand. The first test points the resource
 * root at a temporary directory to control which files exist. The last two run the text cache
 * frame by frame, calling get for each text and then end_frame().
 */
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/TextCache.h"
#include "support/TempUserDir.h"

using namespace engine;

TEST(TextureCache, LoadsPackagedImagesOncePerPath) {
    test::TempUserDir dir;
    std::filesystem::create_directories(dir.path() + "/资源/图标");
    Image img(6, 4, Color(0, 1, 0));
    ASSERT_TRUE(img.save_png(dir.path() + "/资源/图标/绿.png"));
    { FILE* f = std::fopen((dir.path() + "/资源/图标/坏.png").c_str(), "wb"); std::fputs("garbage", f); std::fclose(f); }
    // The paths below are relative to this root, so it has to be set before the first lookup.
    Resources::set_root(dir.path());
    TextureCache::clear();
    EXPECT_TRUE(TextureCache::exists("资源/图标/绿.png"));
    EXPECT_FALSE(TextureCache::exists("资源/图标/无.png"));
    TextureRef t = TextureCache::load("资源/图标/绿.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 6);
    EXPECT_EQ(t->image().get_pixel(1, 1), Color(0, 1, 0));
    EXPECT_EQ(TextureCache::load("资源/图标/绿.png"), t);
    // The prefixed spelling leads to the same entry, which is why the size stays 1.
    EXPECT_EQ(TextureCache::load("res://资源/图标/绿.png"), t);
    EXPECT_EQ(TextureCache::size(), 1u);
    {
        LogCapture cap;
        EXPECT_EQ(TextureCache::load("资源/图标/无.png"), nullptr);
        // Asked for twice but logged once: a repeated failure stays quiet.
        EXPECT_EQ(TextureCache::load("资源/图标/无.png"), nullptr);
        EXPECT_EQ(TextureCache::load("资源/图标/坏.png"), nullptr);
        EXPECT_EQ(cap.count("无.png"), 1u);
        EXPECT_EQ(cap.count("坏.png"), 1u);
    }
    TextureCache::clear();
    // The root is shared by the whole process, and this one goes away with the temporary
    // directory.
    Resources::reset_root();
}

TEST(TextureCache, APutTextureStandsInForThePathHoweverSpelled) {
    TextureCache::clear();
    auto made = std::make_shared<Texture>(Image(3, 2, Color(1, 0, 0)));
    EXPECT_TRUE(TextureCache::put("资源/特效/没有的图.png", made));
    // Equal pointers show that load returns the very texture that was put in.
    EXPECT_EQ(TextureCache::load("资源/特效/没有的图.png"), made);
    EXPECT_EQ(TextureCache::load("res://资源/特效/没有的图.png"), made);
    // A null texture is refused and adds no entry, so the size below is still 1.
    EXPECT_FALSE(TextureCache::put("资源/特效/空.png", nullptr));
    EXPECT_EQ(TextureCache::size(), 1u);
    TextureCache::clear();
}

TEST(TextCache, UnchangedLabelsRenderOnce) {
    if (!Font::shared().has_primary()) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    // The cache is not cleared here, so later counts are taken relative to this one.
    uint64_t before = TextCache::renders();
    const TextSprite& a = TextCache::get("灵石 12345", 20, Color::white());
    const TextSprite& b = TextCache::get("灵石 12345", 20, Color::white());
    // The same address means the second call was answered from the stored entry.
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(TextCache::renders(), before + 1);
    ASSERT_NE(a.texture, nullptr);
    EXPECT_EQ(a.width, Font::shared().text_width("灵石 12345", 20));
    // Another colour, size or outline is another entry.
    TextCache::get("灵石 12345", 20, Color(1, 0, 0));
    TextCache::get("灵石 12345", 21, Color::white());
    TextCache::get("灵石 12345", 20, Color::white(), 2);
    // One render for the first text and one for each of the three variants.
    EXPECT_EQ(TextCache::renders(), before + 4);
    EXPECT_EQ(TextCache::get("", 20, Color::white()).texture, nullptr);
}

// Texts that change every frame (a timer) must not grow the cache past its byte cap, and the
// labels drawn every frame stay cached while the timer's old texts go.
TEST(TextCache, ChangingTextsStayWithinTheByteCapAndKeepTheLabelsInUse) {
    if (!Font::shared().has_primary()) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    TextCache::clear();
    // The cap is shared state, kept here so it can be put back at the end.
    const size_t old_cap = TextCache::byte_capacity();
    TextCache::set_byte_capacity(256 * 1024);
    for (int frame = 0; frame < 400; ++frame) {
        TextCache::get("战力", 24, Color::white());
        // The number rises by 7 each frame, from 100000 to 102793, so no timer text comes twice.
        TextCache::get(std::to_string(100000 + frame * 7) + " 秒", 24, Color::white());
        TextCache::end_frame();
        ASSERT_LE(TextCache::bytes(), 256u * 1024u) << "frame " << frame;
    }
    // 401 different texts were drawn, so fewer than 200 entries means that old ones were dropped.
    EXPECT_LT(TextCache::size(), 200u);
    const uint64_t renders = TextCache::renders();
    const uint64_t hits = TextCache::hits();
    TextCache::get("战力", 24, Color::white());
    EXPECT_EQ(TextCache::renders(), renders);
    // Answered from the cache: the hit count rises while the render count stands still.
    EXPECT_EQ(TextCache::hits(), hits + 1);
    // The oldest timer text went first: drawing it again renders it again.
    TextCache::get(std::to_string(100000) + " 秒", 24, Color::white());
    EXPECT_EQ(TextCache::renders(), renders + 1);
    TextCache::set_byte_capacity(old_cap);
    TextCache::clear();
    EXPECT_EQ(TextCache::bytes(), 0u);
}

// A screen with more labels than the cap holds still renders each label once: what the last
// frame drew is never dropped.
TEST(TextCache, AScreenfulOfLabelsRendersOnce) {
    if (!Font::shared().has_primary()) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    TextCache::clear();
    const size_t old_cap = TextCache::byte_capacity();
    TextCache::set_byte_capacity(16 * 1024);
    const uint64_t before = TextCache::renders();
    for (int frame = 0; frame < 5; ++frame) {
        for (int i = 0; i < 30; ++i) TextCache::get("标签 " + std::to_string(i), 12, Color::white());
        TextCache::end_frame();
    }
    // 150 calls but 30 renders. Dropping a label between frames would cost another render on the
    // next one.
    EXPECT_EQ(TextCache::renders(), before + 30);
    // The cap gives way to labels still in use, so the byte count may stand above it.
    EXPECT_GT(TextCache::bytes(), TextCache::byte_capacity());
    TextCache::set_byte_capacity(old_cap);
    TextCache::clear();
}
