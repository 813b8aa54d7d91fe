/*
 * Checks the short label drawn in place of a picture, and that an icon whose picture does not
 * exist reports none and keeps its label.
 */
#include <gtest/gtest.h>
#include "game/通用/替身图.h"
#include "engine/render/DrawList.h"

TEST(替身图Test, AbbreviationTakesOneIdeographOrTwoLetters) {
    // Leading spaces are skipped, and an empty name gives a question mark.
    struct Case { const char* name; const char* want; } cases[] = {
        {"火球术", "火"}, {"Vorel", "Vo"}, {"  灵宠", "灵"}, {"", "?"}, {"x", "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(替身图::缩写(c.name), c.want) << c.name;
}

TEST(替身图Test, IconWithoutPictureDrawsTheStandIn) {
    替身图标 icon("图标");
    icon.设置("资源/不存在/无.png", engine::Color(0.8f, 0.2f, 0.2f, 1.0f), "火");
    EXPECT_FALSE(icon.有图片());
    EXPECT_EQ(icon.标签(), "火");
}
