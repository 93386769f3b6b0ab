// GIF through giflib: the first frame only, placed on the logical screen as GDI+ shows a GIF
// that it does not animate; pixels the frame leaves out and the frame's transparent colour are
// transparent.

#include "platform/PictureDecoders.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <gif_lib.h>

namespace platform::detail {

namespace {

struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

int read_bytes(GifFileType* gif, GifByteType* out, int n) {
    auto* r = static_cast<Reader*>(gif->UserData);
    const std::size_t count = std::min<std::size_t>(std::size_t(std::max(n, 0)), r->bytes.size() - r->at);
    std::memcpy(out, r->bytes.data() + r->at, count);
    r->at += count;
    return int(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// The transparent colour index of a graphic control extension, or -1.
int transparent_index(GifFileType* gif, GifByteType* extension) {
    GraphicsControlBlock gcb;
    if (extension && extension[0] >= 4 && DGifExtensionToGCB(extension[0], extension + 1, &gcb) == GIF_OK)
        return gcb.TransparentColor;
    (void)gif;
    return -1;
}

} // namespace

std::optional<Picture> decode_gif(std::span<const std::uint8_t> bytes) {
    Reader reader{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, read_bytes, &error));
    if (!gif) return std::nullopt;

    int transparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK) return std::nullopt;
        if (type == TERMINATE_RECORD_TYPE) return std::nullopt; // no frame at all
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) return std::nullopt;
            if (code == GRAPHICS_EXT_FUNC_CODE) transparent = transparent_index(gif.get(), block);
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) return std::nullopt;
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif.get()) != GIF_OK) return std::nullopt;
        break;
    }

    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* colors = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colors || frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0) return std::nullopt;
    // A screen of no size (some writers leave it out) is the frame's own.
    const long width = gif->SWidth > 0 ? gif->SWidth : long(frame.Left) + frame.Width;
    const long height = gif->SHeight > 0 ? gif->SHeight : long(frame.Top) + frame.Height;
    if (!fits_picture_limits(width, height) || !fits_picture_limits(frame.Width, frame.Height)) return std::nullopt;

    Picture p;
    p.width = int(width);
    p.height = int(height);
    p.pixels.assign(std::size_t(width) * std::size_t(height), 0);
    std::vector<GifPixelType> line(std::size_t(frame.Width));
    // Interlaced frames come in four passes: every 8th row from 0, from 4, every 4th from 2,
    // every 2nd from 1.
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = frame.Interlace ? kStart[pass] : 0, step = frame.Interlace ? kStep[pass] : 1;
        for (int row = start; row < frame.Height; row += step) {
            if (DGifGetLine(gif.get(), line.data(), frame.Width) != GIF_OK) return std::nullopt;
            const long y = long(frame.Top) + row;
            if (y >= height) continue;
            std::uint32_t* out = p.pixels.data() + std::size_t(y) * std::size_t(width);
            for (int x = 0; x < frame.Width && long(frame.Left) + x < width; ++x) {
                const int index = line[std::size_t(x)];
                if (index == transparent || index >= colors->ColorCount) continue;
                const GifColorType& c = colors->Colors[index];
                out[frame.Left + x] =
                    0xFF000000u | (std::uint32_t(c.Red) << 16) | (std::uint32_t(c.Green) << 8) | c.Blue;
            }
        }
    }
    return p;
}

} // namespace platform::detail
