// Each picture format through its decoder: the seed pictures of the fuzz corpus (all made
// from one 8 × 8 red-to-blue gradient, or a 16 × 16 picture) decode to their size and, within
// each format's loss, to the gradient's colours; hostile files are refused.

#include "PixelProbe.h"
#include "platform/Picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::vector<std::uint8_t> seed(const char* name) {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "fuzz" / "corpus" / "picture" / name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(PictureDecode, EveryFormatDecodesToTheSamePicture) {
    const auto reference = platform::decode_picture(seed("rgb8.png"));
    ASSERT_TRUE(reference);
    ASSERT_EQ(reference->width, 8);
    ASSERT_EQ(reference->height, 8);
    EXPECT_GT(platform::probe::red(reference->pixels[0]), 200);   // red on top
    EXPECT_GT(platform::probe::blue(reference->pixels[63]), 200); // blue below

    struct Case {
        const char* file;
        int tolerance; // largest channel difference from the PNG
    } cases[] = {
        {"rgb24.bmp", 0}, {"argb32.bmp", 0},    {"sub420.jpg", 24}, {"still8.gif", 40},
        {"anim.gif", 0},  {"palette8.png", 96}, {"pal8.bmp", 40}, // 4 and 16 colours
    };
    for (const Case& c : cases) {
        const auto p = platform::decode_picture(seed(c.file));
        ASSERT_TRUE(p) << c.file;
        EXPECT_EQ(p->width, 8) << c.file;
        EXPECT_EQ(p->height, 8) << c.file;
        int worst = 0;
        for (std::size_t i = 0; i < p->pixels.size(); ++i)
            worst = std::max(worst, platform::probe::distance(p->pixels[i], reference->pixels[i]));
        EXPECT_LE(worst, c.tolerance) << c.file;
    }
    for (const char* file : {"interlaced16.png", "baseline16.jpg", "progressive16.jpg", "grey16.png"}) {
        const auto p = platform::decode_picture(seed(file));
        ASSERT_TRUE(p) << file;
        EXPECT_EQ(p->width, file[0] == 'g' ? 8 : 16) << file;
        EXPECT_EQ(p->pixels.size(), std::size_t(p->width) * p->height) << file;
    }
    // Half-transparent stays half-transparent.
    const auto rgba = platform::decode_picture(seed("rgba8.png"));
    ASSERT_TRUE(rgba);
    EXPECT_NEAR(platform::probe::alpha(rgba->pixels[0]), 128, 1);
}

TEST(PictureDecode, HostileAndBrokenFilesAreRefused) {
    // Made the JPEG decoder of an earlier version index past its Huffman tables.
    const std::vector<std::uint8_t> huffman_overrun = {0xFF, 0xD8, 0xFF, 0xC4, 0xC1, 0xC1, 0x02, 0x00,
                                                       0x26, 0x01, 0x00, 0x10, 0x01, 0xF9, 0x9F, 0x8E};
    EXPECT_EQ(huffman_overrun, seed("jpeg-huffman-overrun.jpg"));
    EXPECT_FALSE(platform::decode_picture(huffman_overrun));

    std::vector<std::vector<std::uint8_t>> broken;
    for (const char* file : {"baseline16.jpg", "still8.gif", "rgb8.png", "rgb24.bmp"}) {
        auto bytes = seed(file);
        broken.push_back({bytes.begin(), bytes.begin() + 20}); // cut inside the header
    }
    // A GIF of 60000 × 60000 pixels: refused before anything is allocated for it.
    broken.push_back({'G', 'I', 'F', '8', '9', 'a', 0x60, 0xEA, 0x60, 0xEA, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // A JPEG header claiming 65000 × 65000.
    auto jpeg = seed("baseline16.jpg");
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = jpeg[i + 7] = 0xFD;
            jpeg[i + 6] = jpeg[i + 8] = 0xE8;
            break;
        }
    broken.push_back(jpeg);
    for (const auto& bytes : broken) EXPECT_FALSE(platform::decode_picture(bytes));
}
