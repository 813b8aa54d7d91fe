#include <gtest/gtest.h>

#include "engine/app/BuildInfo.h"

namespace {

// The test build is built without NDEBUG; the override shows both sides and goes back.
TEST(BuildInfoTest, TheTestBuildIsADebugBuildUnlessTheAnswerIsSet) {
    EXPECT_TRUE(engine::build::is_debug());
    engine::build::set_debug_override(false);
    EXPECT_FALSE(engine::build::is_debug());
    engine::build::set_debug_override(true);
    EXPECT_TRUE(engine::build::is_debug());
    engine::build::reset_debug_override();
    EXPECT_TRUE(engine::build::is_debug());
}

}  // namespace
