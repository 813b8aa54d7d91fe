/*
 * Checks that Json::write_indented_into replaces whatever the buffer held with the text
 * write_indented returns, also when a second, shorter result reuses the buffer.
 */
#include <gtest/gtest.h>

#include "engine/core/Json.h"

using namespace engine;

namespace {

TEST(JsonIntoTest, WritesTheIndentedTextReplacingTheBuffer) {
    const Variant v(Dictionary{{"a", Array{1, 2.5, "文"}}, {"b", Dictionary{{"c", true}}}, {"d", Dictionary()}});
    std::string buf = "left over from before";
    Json::write_indented_into(v, buf);
    EXPECT_EQ(buf, Json::write_indented(v));
    Json::write_indented_into(Variant(Dictionary()), buf);
    EXPECT_EQ(buf, "{}");
}

}  // namespace
