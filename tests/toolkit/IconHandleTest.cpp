#include "toolkit/Resources.h"

#include <gtest/gtest.h>

TEST(IconHandleTest, HandlesNameTheirIconUntilDestroyedAndAreNeverReused) {
    const platform::Icon red{2, 2, {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000}};
    const platform::Icon blue{1, 1, {0xFF0000FF}};
    const toolkit::HICON a = toolkit::create_icon_handle(red);
    const toolkit::HICON b = toolkit::create_icon_handle(blue);
    ASSERT_GE(a, toolkit::kFirstIconHandle);
    ASSERT_NE(a, b);
    ASSERT_NE(toolkit::icon_from_handle(b), nullptr);
    EXPECT_EQ(toolkit::icon_from_handle(b)->pixels, blue.pixels);
    EXPECT_TRUE(toolkit::destroy_icon(a));
    EXPECT_FALSE(toolkit::destroy_icon(a));
    EXPECT_EQ(toolkit::icon_from_handle(a), nullptr);
    EXPECT_NE(toolkit::create_icon_handle(red), a);
    // Numbers that were never handles, and null icons.
    for (toolkit::HICON h : {0u, 1u, 5u, 9u, toolkit::kFirstIconHandle - 1})
        EXPECT_EQ(toolkit::icon_from_handle(h), nullptr);
    EXPECT_EQ(toolkit::create_icon_handle(platform::Icon{}), 0u);
    toolkit::destroy_icon(b);
}
