// ICO files: a directory of images, each a PNG or a DIB (BITMAPINFOHEADER, XOR pixels with
// twice the height, then the 1-bit AND mask).

#include "platform/Picture.h"

#include <cstdlib>

namespace platform {

namespace {

std::uint32_t le16(std::span<const std::uint8_t> b, std::size_t at) {
    return at + 2 <= b.size() ? std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) : 0;
}

std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return at + 4 <= b.size() ? le16(b, at) | (le16(b, at + 2) << 16) : 0;
}

struct Entry {
    int width = 0;
    int height = 0;
    int bpp = 0;
    std::size_t offset = 0;
    std::size_t size = 0;
};

Icon from_picture(Picture&& p) {
    Icon icon;
    icon.width = p.width;
    icon.height = p.height;
    icon.pixels = std::move(p.pixels);
    return icon;
}

Icon read_dib(std::span<const std::uint8_t> dib) {
    if (dib.size() < 40) return {};
    std::uint32_t header = le32(dib, 0);
    int width = int(le32(dib, 4));
    int height2 = int(le32(dib, 8)); // XOR and AND bitmaps stacked
    int bpp = int(le16(dib, 14));
    std::uint32_t compression = le32(dib, 16);
    std::uint32_t used = le32(dib, 32);
    int height = height2 / 2;
    if (header < 40 || header > dib.size() || compression != 0 || width <= 0 || height <= 0 || width > 256 ||
        height > 256)
        return {};
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return {};

    std::size_t palette_size = bpp <= 8 ? (used ? used : (1u << bpp)) : 0;
    if (palette_size > 256) return {};
    std::size_t palette_at = header;
    std::size_t xor_at = palette_at + palette_size * 4;
    std::size_t xor_stride = ((std::size_t(width) * bpp + 31) / 32) * 4;
    std::size_t and_stride = ((std::size_t(width) + 31) / 32) * 4;
    std::size_t and_at = xor_at + xor_stride * height;
    if (and_at > dib.size()) return {};
    bool has_mask = and_at + and_stride * height <= dib.size();

    Icon icon;
    icon.width = width;
    icon.height = height;
    icon.pixels.resize(std::size_t(width) * height);
    bool any_alpha = false;
    for (int y = 0; y < height; ++y) {
        std::size_t row = xor_at + xor_stride * std::size_t(height - 1 - y); // rows run bottom-up
        for (int x = 0; x < width; ++x) {
            std::uint32_t px = 0;
            if (bpp == 32) {
                std::size_t p = row + std::size_t(x) * 4;
                px = (std::uint32_t(dib[p + 3]) << 24) | (std::uint32_t(dib[p + 2]) << 16) |
                     (std::uint32_t(dib[p + 1]) << 8) | dib[p];
                any_alpha = any_alpha || (px >> 24) != 0;
            } else if (bpp == 24) {
                std::size_t p = row + std::size_t(x) * 3;
                px = 0xFF000000u | (std::uint32_t(dib[p + 2]) << 16) | (std::uint32_t(dib[p + 1]) << 8) | dib[p];
            } else {
                std::size_t bit = std::size_t(x) * bpp;
                std::uint32_t byte = dib[row + bit / 8];
                std::uint32_t index = (byte >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                if (index >= palette_size) index = 0;
                std::size_t p = palette_at + index * 4;
                px = 0xFF000000u | (std::uint32_t(dib[p + 2]) << 16) | (std::uint32_t(dib[p + 1]) << 8) | dib[p];
            }
            icon.pixels[std::size_t(y) * width + x] = px;
        }
    }
    // A 32-bit image with any alpha carries its own transparency; otherwise the AND mask says
    // which pixels are transparent.
    if ((bpp != 32 || !any_alpha) && has_mask) {
        for (int y = 0; y < height; ++y) {
            std::size_t row = and_at + and_stride * std::size_t(height - 1 - y);
            for (int x = 0; x < width; ++x) {
                bool transparent = (dib[row + std::size_t(x) / 8] >> (7 - x % 8)) & 1;
                std::uint32_t& px = icon.pixels[std::size_t(y) * width + x];
                px = transparent ? 0 : (px | 0xFF000000u);
            }
        }
    } else if (bpp == 32 && !any_alpha) {
        for (std::uint32_t& px : icon.pixels) px |= 0xFF000000u;
    }
    return icon;
}

} // namespace

Icon read_icon(std::span<const std::uint8_t> bytes, int size) {
    if (bytes.size() < 6 || le16(bytes, 0) != 0 || le16(bytes, 2) != 1) return {};
    std::size_t count = le16(bytes, 4);
    if (count == 0 || 6 + count * 16 > bytes.size()) return {};

    const Entry* best = nullptr;
    std::vector<Entry> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = 6 + i * 16;
        Entry e;
        e.width = bytes[at] ? bytes[at] : 256;
        e.height = bytes[at + 1] ? bytes[at + 1] : 256;
        e.bpp = int(le16(bytes, at + 6));
        e.size = le32(bytes, at + 8);
        e.offset = le32(bytes, at + 12);
        if (e.offset >= bytes.size() || e.size == 0 || e.size > bytes.size() - e.offset) continue;
        entries.push_back(e);
    }
    for (const Entry& e : entries) {
        if (!best) {
            best = &e;
            continue;
        }
        int d = std::abs(e.width - size), bd = std::abs(best->width - size);
        if (d < bd || (d == bd && e.bpp > best->bpp)) best = &e;
    }
    if (!best) return {};

    std::span<const std::uint8_t> image = bytes.subspan(best->offset, best->size);
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (image.size() >= 8 && std::equal(kPng, kPng + 8, image.begin())) {
        std::optional<Picture> p = decode_picture(image);
        return p ? from_picture(std::move(*p)) : Icon{};
    }
    return read_dib(image);
}

} // namespace platform
