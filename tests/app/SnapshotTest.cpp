#include "app/WindowSnapshot.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct PngSize {
    int width = 0, height = 0;
    std::uint32_t centre = 0; // 0xAARRGGBB
};

// The size and centre pixel of a PNG file; zero size when it is not one.
PngSize read_png(const std::string& path) {
    PngSize out;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        out.width = cairo_image_surface_get_width(s);
        out.height = cairo_image_surface_get_height(s);
        const unsigned char* row =
            cairo_image_surface_get_data(s) + (out.height / 2) * cairo_image_surface_get_stride(s);
        out.centre = reinterpret_cast<const std::uint32_t*>(row)[out.width / 2];
    }
    cairo_surface_destroy(s);
    return out;
}

class Snapshot : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(path); }
    // Each test runs in a process of its own, side by side with the others: the name carries the
    // process id so that no test writes or removes another's picture.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("gdipsnapshot_test_" + std::to_string(::getpid()) + ".png"))
            .string();
};

TEST_F(Snapshot, SavesTheMainFormsClientAreaOrTheWholeScreen) {
    const struct {
        std::vector<std::string> extra;
        int width, height;
    } cases[] = {
        {{}, 724, 590}, // the 740 x 629 form inside its sizable captioned frame
        {{"--advance", "2500"}, 724, 590},
        {{"--whole-screen", "--screen", "1024x768"}, 1024, 768},
        // A screen smaller than the form: the form is held to the desktop plus its frame
        // (616 x 416 outer), as every top-level window is.
        {{"--screen", "600x400"}, 600, 377},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.extra;
        args.push_back(path);
        app::SnapshotOptions options;
        std::string error;
        ASSERT_TRUE(app::parse_snapshot_args(args, options, error)) << error;
        std::ostringstream err;
        ASSERT_EQ(app::take_snapshot(options, err), 0) << err.str();
        const PngSize png = read_png(path);
        EXPECT_EQ(png.width, c.width) << c.extra.size();
        EXPECT_EQ(png.height, c.height) << c.extra.size();
        // The window's face colour, not the black desktop, lies at the centre.
        EXPECT_NE(png.centre & 0xFFFFFF, 0u) << c.extra.size();
        std::filesystem::remove(path);
    }
}

// A fixed start time serves the window only: afterwards the program's clock is the system's again.
TEST_F(Snapshot, AFixedTimeIsGoneAfterTheShot) {
    app::SnapshotOptions options;
    std::string error;
    ASSERT_TRUE(app::parse_snapshot_args({{"--time", "1999-05-05T05:05", "--advance", "1500", path}}, options, error));
    std::ostringstream err;
    ASSERT_EQ(app::take_snapshot(options, err), 0) << err.str();
    EXPECT_EQ(read_png(path).width, 724);
    EXPECT_EQ(platform::local_time().year, platform::system_local_time().year);
}

TEST_F(Snapshot, AnUnwritablePathIsReportedNotClaimed) {
    app::SnapshotOptions options;
    options.path = "/nonexistent-folder/shot.png";
    std::ostringstream err;
    EXPECT_EQ(app::take_snapshot(options, err), 1);
    EXPECT_NE(err.str().find("cannot write"), std::string::npos) << err.str();
}

TEST(SnapshotArgs, BadCommandLinesAreRefusedWithAReason) {
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--whole-screen"},
        {"a.png", "b.png"},
        {"--screen", "a.png"},
        {"--screen", "0x10", "a.png"},
        {"--screen", "20000x10", "a.png"},
        {"--screen", "10x", "a.png"},
        {"--advance", "-5", "a.png"},
        {"--advance", "1s", "a.png"},
        {"a.png", "--advance"},
        {"--zoom", "a.png"},
    };
    for (const auto& args : bad) {
        app::SnapshotOptions options;
        std::string error;
        EXPECT_FALSE(app::parse_snapshot_args(args, options, error)) << (args.empty() ? "(none)" : args.front());
        EXPECT_FALSE(error.empty());
    }
    app::SnapshotOptions options;
    std::string error;
    ASSERT_TRUE(app::parse_snapshot_args({{"--screen", "800X600", "--advance", "1000", "--whole-screen", "x.png"}},
                                         options, error));
    EXPECT_EQ(options.path, "x.png");
    EXPECT_EQ(options.screen.cx, 800);
    EXPECT_EQ(options.screen.cy, 600);
    EXPECT_EQ(options.advance_ms, 1000);
    EXPECT_TRUE(options.whole_screen);
    EXPECT_FALSE(options.fixed_time);
}

TEST(SnapshotArgs, TheStartTimeIsARealDateWithItsWeekday) {
    const struct {
        const char* text;
        platform::SystemTime time; // year, month, weekday (0 Sunday), day, hour, minute, second
    } cases[] = {
        {"2026-12-22T13:57:05", {2026, 12, 2, 22, 13, 57, 5, 0}},
        {"2024-02-29 00:00", {2024, 2, 4, 29, 0, 0, 0, 0}},
        {"2000-01-01T23:59:59", {2000, 1, 6, 1, 23, 59, 59, 0}},
        {"1601-01-01T00:00", {1601, 1, 1, 1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        app::SnapshotOptions options;
        std::string error;
        ASSERT_TRUE(app::parse_snapshot_args({{"--time", c.text, "x.png"}}, options, error)) << c.text << ": " << error;
        EXPECT_TRUE(options.fixed_time);
        EXPECT_EQ(options.time, c.time) << c.text;
    }
}

} // namespace
