#include "app/ProgramResources.h"

#include "toolkit/Resources.h"

#include <gtest/gtest.h>

namespace {

// The icon the main form and the "Cal" button show: a calendar page, blue header on white.
TEST(ProgramResources, TheProgramIconComesInBothSizes) {
    app::register_program_resources();
    struct Case {
        int size;
        platform::Point page; // a white point between the day cells
    } cases[] = {{16, {6, 10}}, {32, {12, 18}}};
    for (const auto& [size, page] : cases) {
        const platform::Icon icon = toolkit::load_icon("ryxa", size); // names ignore case
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        const auto at = [&](int x, int y) { return icon.pixels[y * size + x]; };
        EXPECT_EQ(at(0, 0) >> 24, 0u) << "transparent corner";
        EXPECT_EQ(at(size / 2, size * 5 / 16), 0xFF0078D7u) << "header";
        EXPECT_EQ(at(page.x, page.y), 0xFFFFFFFFu) << "page";
    }
}

} // namespace
