#include "platform/Picture.h"
#include "GdipOwners.h"
#include "PixelProbe.h"
#include "platform/DrawRecord.h"
#include "platform/Gdiplus.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Gdiplus;
using gdip_test::into;
using platform::DC;
using platform::MemoryStream;
namespace probe = platform::probe;

namespace {

const ColorMatrix kGreyscale = {{{0.30f, 0.30f, 0.30f, 0, 0},
                                 {0.59f, 0.59f, 0.59f, 0, 0},
                                 {0.11f, 0.11f, 0.11f, 0, 0},
                                 {0, 0, 0, 1, 0},
                                 {0, 0, 0, 0, 1}}};

// 2 × 2: red, green / blue, half-transparent white.
const std::vector<std::uint32_t> kFour = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF};

TGdipPtr<GpBitmap> bitmap_of(const std::vector<std::uint8_t>& file) {
    MemoryStream stream;
    stream.write(file.data(), file.size());
    stream.seek(0);
    TGdipPtr<GpBitmap> b;
    EXPECT_EQ(GdipCreateBitmapFromStream(&stream, into(b)), Ok);
    return b;
}

TEST(Picture, DecodesPngAndBmpFromAStream) {
    const TGdipPtr<GpBitmap> png = bitmap_of(probe::png_file(2, 2, kFour));
    ASSERT_NE(png, nullptr);
    UINT w = 0, h = 0;
    EXPECT_EQ(GdipGetImageWidth(png.get(), &w), Ok);
    EXPECT_EQ(GdipGetImageHeight(png.get(), &h), Ok);
    EXPECT_EQ(w, 2u);
    EXPECT_EQ(h, 2u);
    EXPECT_EQ(png->picture.pixels[0], 0xFFFF0000u);
    EXPECT_LE(probe::distance(png->picture.pixels[3], 0x80FFFFFF), 1);

    const TGdipPtr<GpBitmap> bmp =
        bitmap_of(probe::bmp_file(3, 2, {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x000000}));
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bmp->picture.width, 3);
    EXPECT_EQ(bmp->picture.pixels[0], 0xFF102030u);
    EXPECT_EQ(bmp->picture.pixels[4], 0xFFD0E0F0u); // rows were stored bottom-up
}

TEST(Picture, BadBytesFailWithoutABitmap) {
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {'B', 'M', 0, 0},
        {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0},
        std::vector<std::uint8_t>(1000, 0xFF),
    };
    for (const auto& bytes : bad) {
        MemoryStream stream(bytes);
        GpBitmap* b = reinterpret_cast<GpBitmap*>(1);
        EXPECT_EQ(GdipCreateBitmapFromStream(&stream, &b), UnknownImageFormat);
        EXPECT_EQ(b, nullptr);
    }
    GpBitmap* b = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromStream(nullptr, &b), InvalidParameter);
    // A truncated PNG is refused too.
    auto png = probe::png_file(4, 4, std::vector<std::uint32_t>(16, 0xFF336699));
    png.resize(png.size() / 2);
    EXPECT_FALSE(platform::decode_picture(png));
}

TEST(Picture, StreamIsReadFromItsPosition) {
    auto file = probe::png_file(2, 2, kFour);
    MemoryStream stream;
    stream.write(file.data(), file.size()); // position left at the end
    TGdipPtr<GpBitmap> b;
    EXPECT_EQ(GdipCreateBitmapFromStream(&stream, into(b)), UnknownImageFormat);
    stream.seek(0);
    EXPECT_EQ(GdipCreateBitmapFromStream(&stream, into(b)), Ok);
}

class PictureDraw : public ::testing::Test {
protected:
    void SetUp() override {
        dc = DC::create_memory(20, 20);
        dc->set_record(&record);
        ASSERT_EQ(GdipCreateFromHDC(dc.get(), &g), Ok);
        GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
        bitmap = bitmap_of(probe::png_file(2, 2, kFour));
        ASSERT_NE(bitmap, nullptr);
    }
    void TearDown() override { GdipDeleteGraphics(g); }
    std::unique_ptr<DC> dc;
    platform::DrawRecord record;
    GpGraphics* g = nullptr;
    TGdipPtr<GpBitmap> bitmap;
};

TEST_F(PictureDraw, NaturalSizeCoversItsPixelsExactly) {
    ASSERT_EQ(GdipDrawImageRectI(g, bitmap.get(), 5, 7, 2, 2), Ok);
    EXPECT_EQ(dc->pixel(5, 7), 0xFFFF0000u);
    EXPECT_EQ(dc->pixel(6, 7), 0xFF00FF00u);
    EXPECT_EQ(dc->pixel(5, 8), 0xFF0000FFu);
    EXPECT_LE(probe::distance(dc->pixel(6, 8), 0x80FFFFFF), 1);
    EXPECT_EQ(dc->pixel(4, 7), 0u);
    EXPECT_EQ(dc->pixel(7, 7), 0u);
    EXPECT_EQ(dc->pixel(5, 9), 0u);
    ASSERT_EQ(record.count("GdipDrawImageRectI"), 1u);
    EXPECT_EQ(record.ops()[0].args, (std::vector<double>{5, 7, 2, 2, 0, 0, 2, 2}));
}

TEST_F(PictureDraw, StretchedIntoAFloatRectangle) {
    GdipSetInterpolationMode(g, InterpolationModeNearestNeighbor);
    ASSERT_EQ(GdipDrawImageRect(g, bitmap.get(), 2.0f, 2.0f, 8.0f, 8.0f), Ok);
    EXPECT_EQ(dc->pixel(3, 3), 0xFFFF0000u);
    EXPECT_EQ(dc->pixel(8, 3), 0xFF00FF00u);
    EXPECT_EQ(dc->pixel(3, 8), 0xFF0000FFu);
    EXPECT_EQ(dc->pixel(10, 5), 0u);
}

TEST_F(PictureDraw, GreyscaleMatrixWeighsTheChannels) {
    TGdipPtr<GpImageAttributes> attrs;
    ASSERT_EQ(GdipCreateImageAttributes(into(attrs)), Ok);
    ASSERT_EQ(GdipSetImageAttributesColorMatrix(attrs.get(), ColorAdjustTypeBitmap, 1, &kGreyscale, nullptr,
                                                ColorMatrixFlagsDefault),
              Ok);
    ASSERT_EQ(GdipDrawImageRectRectI(g, bitmap.get(), 0, 0, 2, 2, 0, 0, 2, 2, UnitPixel, attrs.get(), nullptr, nullptr),
              Ok);
    auto grey = [](int v) {
        return 0xFF000000u | (std::uint32_t(v) << 16) | (std::uint32_t(v) << 8) | std::uint32_t(v);
    };
    EXPECT_LE(probe::distance(dc->pixel(0, 0), grey(77)), 1);    // 0.30 × 255
    EXPECT_LE(probe::distance(dc->pixel(1, 0), grey(150)), 1);   // 0.59 × 255
    EXPECT_LE(probe::distance(dc->pixel(0, 1), grey(28)), 1);    // 0.11 × 255
    EXPECT_LE(probe::distance(dc->pixel(1, 1), 0x80FFFFFFu), 2); // white stays white, alpha unchanged
    EXPECT_EQ(record.ops()[0].flags, 1u);

    platform::Picture p{1, 1, {0xC0102030}};
    platform::ColorMatrix5 m{};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) m[r][c] = kGreyscale.m[r][c];
    platform::apply_color_matrix(p, m);
    int expect = int(std::lround((0.30 * 0x10 + 0.59 * 0x20 + 0.11 * 0x30)));
    EXPECT_EQ(p.pixels[0], 0xC0000000u | (std::uint32_t(expect) * 0x010101u));
}

TEST_F(PictureDraw, RotateFlipSixIsTheVerticalFlip) {
    ASSERT_EQ(GdipImageRotateFlip(bitmap.get(), Rotate180FlipX), Ok);
    EXPECT_EQ(bitmap->picture.pixels[0], 0xFF0000FFu); // blue came up
    EXPECT_EQ(bitmap->picture.pixels[2], 0xFFFF0000u);
    ASSERT_EQ(GdipImageRotateFlip(bitmap.get(), Rotate90FlipNone), Ok);
    // Now clockwise: the left column (blue over red) becomes the top row (red, blue).
    EXPECT_EQ(bitmap->picture.pixels[0], 0xFFFF0000u);
    EXPECT_EQ(bitmap->picture.pixels[1], 0xFF0000FFu);
    EXPECT_EQ(GdipImageRotateFlip(nullptr, Rotate180FlipX), InvalidParameter);
}

TEST_F(PictureDraw, HandLayersRotateAboutThePivot) {
    // A 1 × 3 vertical bar drawn rotated by 90° about (10, 10) lies across.
    const TGdipPtr<GpBitmap> bar = bitmap_of(probe::png_file(1, 3, {0xFF000000, 0xFF000000, 0xFF000000}));
    GdipSetInterpolationMode(g, InterpolationModeNearestNeighbor);
    GdipTranslateWorldTransform(g, 10, 10, MatrixOrderPrepend);
    GdipRotateWorldTransform(g, 90, MatrixOrderPrepend);
    ASSERT_EQ(GdipDrawImageRect(g, bar.get(), 0, -1, 1, 3), Ok);
    EXPECT_EQ(probe::alpha(dc->pixel(10, 10)), 255);
    EXPECT_EQ(probe::alpha(dc->pixel(9, 10)), 255);
    EXPECT_EQ(probe::alpha(dc->pixel(11, 10)), 255);
    EXPECT_EQ(probe::alpha(dc->pixel(10, 9)), 0);
    EXPECT_EQ(probe::alpha(dc->pixel(10, 11)), 0);
}

// ---- Icons ---------------------------------------------------------------------------------------

// An ICO file with one 32 bpp image (BITMAPINFOHEADER, bottom-up BGRA rows, AND mask).
std::vector<std::uint8_t> icon_file(int size, const std::vector<std::uint32_t>& argb) {
    std::size_t pixels = std::size_t(size) * size * 4;
    std::size_t mask = std::size_t((size + 31) / 32 * 4) * size;
    std::size_t image = 40 + pixels + mask;
    std::vector<std::uint8_t> b(6 + 16 + image, 0);
    auto put16 = [&b](std::size_t at, unsigned v) {
        b[at] = std::uint8_t(v);
        b[at + 1] = std::uint8_t(v >> 8);
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    put16(2, 1);
    put16(4, 1);
    b[6] = std::uint8_t(size);
    b[7] = std::uint8_t(size);
    put16(6 + 4, 1);
    put16(6 + 6, 32);
    put32(6 + 8, std::uint32_t(image));
    put32(6 + 12, 22);
    put32(22, 40);
    put32(26, std::uint32_t(size));
    put32(30, std::uint32_t(size * 2));
    put16(34, 1);
    put16(36, 32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint32_t p = argb[std::size_t(y) * size + x];
            std::size_t at = 62 + (std::size_t(size - 1 - y) * size + x) * 4;
            b[at] = std::uint8_t(p);
            b[at + 1] = std::uint8_t(p >> 8);
            b[at + 2] = std::uint8_t(p >> 16);
            b[at + 3] = std::uint8_t(p >> 24);
        }
    }
    return b;
}

TEST(IconFile, Reads32BitIconsWithAlpha) {
    std::vector<std::uint32_t> px(16 * 16, 0);
    px[0] = 0xFFFF0000;            // top-left: opaque red
    px[16 * 15 + 15] = 0x800000FF; // bottom-right: half-transparent blue
    auto file = icon_file(16, px);
    EXPECT_EQ(file.size(), 1150u);
    platform::Icon icon = platform::read_icon(file, 16);
    ASSERT_FALSE(icon.is_null());
    EXPECT_EQ(icon.width, 16);
    EXPECT_EQ(icon.height, 16);
    EXPECT_EQ(icon.pixels[0], 0xFFFF0000u);
    EXPECT_EQ(icon.pixels[255], 0x800000FFu);
    EXPECT_EQ(icon.pixels[1], 0u);

    auto dc = DC::create_memory(40, 40);
    ASSERT_TRUE(dc->draw_icon_ex(5, 5, icon, 16, 16, platform::DI_NORMAL));
    EXPECT_EQ(dc->pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(dc->pixel(6, 5), 0u);
    EXPECT_LE(probe::distance(dc->pixel(20, 20), 0x800000FFu), 1);
    // Twice the size: each pixel becomes a 2 × 2 block (the corner one at least).
    auto big = DC::create_memory(40, 40);
    big->draw_icon_ex(0, 0, platform::read_icon(icon_file(32, std::vector<std::uint32_t>(1024, 0xFF00FF00)), 32), 0, 0);
    EXPECT_EQ(big->pixel(31, 31), 0xFF00FF00u);
    EXPECT_EQ(big->pixel(32, 31), 0u);
}

TEST(IconFile, MalformedFilesGiveANullIcon) {
    auto good = icon_file(16, std::vector<std::uint32_t>(256, 0xFF000000));
    std::vector<std::vector<std::uint8_t>> bad = {{}, {0, 0, 1, 0}, {0, 0, 2, 0, 1, 0}};
    auto truncated = good;
    truncated.resize(100);
    bad.push_back(truncated);
    auto huge_offset = good;
    huge_offset[6 + 12] = 0xFF;
    huge_offset[6 + 13] = 0xFF;
    bad.push_back(huge_offset);
    for (const auto& bytes : bad) EXPECT_TRUE(platform::read_icon(bytes).is_null());
    auto dc = DC::create_memory(4, 4);
    EXPECT_FALSE(dc->draw_icon_ex(0, 0, platform::Icon{}, 16, 16));
}

} // namespace
