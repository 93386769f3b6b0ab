// Picture decoding from arbitrary bytes: the picture decoder, the icon reader and the GDI+
// bitmap path the elements use, drawing whatever decodes into a small DC.

#include "platform/DC.h"
#include "platform/Gdiplus.h"
#include "platform/Picture.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    if (auto picture = platform::decode_picture(bytes)) {
        if (picture->pixels.size() != std::size_t(picture->width) * std::size_t(picture->height)) __builtin_trap();
    }
    platform::Icon icon = platform::read_icon(bytes, 16);
    if (!icon.is_null() && icon.pixels.size() != std::size_t(icon.width) * std::size_t(icon.height)) __builtin_trap();

    static auto dc = platform::DC::create_memory(32, 32);
    dc->draw_icon_ex(0, 0, icon, 16, 16);

    platform::MemoryStream stream(data, size);
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (Gdiplus::GdipCreateBitmapFromStream(&stream, &bitmap) == Gdiplus::Ok) {
        Gdiplus::GpGraphics* g = nullptr;
        Gdiplus::GdipCreateFromHDC(dc.get(), &g);
        Gdiplus::GdipImageRotateFlip(bitmap, Gdiplus::Rotate180FlipX);
        Gdiplus::GdipDrawImageRectI(g, bitmap, 1, 1, 30, 30);
        Gdiplus::GdipDeleteGraphics(g);
        Gdiplus::GdipDisposeImage(bitmap);
    }
    return 0;
}
