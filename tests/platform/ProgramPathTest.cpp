#include "platform/ProgramPath.h"

#include <gtest/gtest.h>

TEST(ProgramPath, IsThisExecutableUnlessOverridden) {
    const std::string real = platform::program_path();
    ASSERT_FALSE(real.empty());
    EXPECT_EQ(real.front(), '/');
    EXPECT_EQ(platform::program_name(), "platform_tests");
    EXPECT_EQ(platform::program_folder() + platform::program_name(), real);

    platform::set_program_path_override("/opt/ryx/bin/demo");
    EXPECT_EQ(platform::program_path(), "/opt/ryx/bin/demo");
    EXPECT_EQ(platform::program_folder(), "/opt/ryx/bin/");
    EXPECT_EQ(platform::program_name(), "demo");
    platform::set_program_path_override("demo");
    EXPECT_EQ(platform::program_folder(), "");
    platform::set_program_path_override(std::nullopt);
    EXPECT_EQ(platform::program_path(), real);
}
