#include <gtest/gtest.h>

#include "engine/app/BuildInfo.h"

namespace {

#ifdef NDEBUG
constexpr bool kBuiltAsDebug = false;
#else
constexpr bool kBuiltAsDebug = true;
#endif

// The answer follows NDEBUG (the sanitizer build is a debug build, the optimised one is not);
// the override shows both sides and goes back.
TEST(BuildInfoTest, TheAnswerFollowsTheBuildUnlessItIsSet) {
    EXPECT_EQ(engine::build::is_debug(), kBuiltAsDebug);
    engine::build::set_debug_override(false);
    EXPECT_FALSE(engine::build::is_debug());
    engine::build::set_debug_override(true);
    EXPECT_TRUE(engine::build::is_debug());
    engine::build::reset_debug_override();
    EXPECT_EQ(engine::build::is_debug(), kBuiltAsDebug);
}

}  // namespace
