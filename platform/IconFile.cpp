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

// Where the parts of an icon's DIB lie, from its header: a checked layout only points inside
// the bytes it was read from (the AND mask may be missing).
struct DibLayout {
    int width = 0;
    int height = 0; // of the image: the header's height holds the XOR and AND bitmaps stacked
    int bpp = 0;
    std::size_t palette_at = 0;
    std::size_t palette_size = 0; // entries of 4 bytes
    std::size_t xor_at = 0;
    std::size_t xor_stride = 0;
    std::size_t and_at = 0;
    std::size_t and_stride = 0;
    bool has_mask = false;
};

std::optional<DibLayout> dib_layout(std::span<const std::uint8_t> dib) {
    if (dib.size() < 40) return std::nullopt;
    const std::uint32_t header = le32(dib, 0);
    DibLayout d;
    d.width = int(le32(dib, 4));
    d.height = int(le32(dib, 8)) / 2;
    d.bpp = int(le16(dib, 14));
    const std::uint32_t compression = le32(dib, 16);
    const std::uint32_t used = le32(dib, 32);
    if (header < 40 || header > dib.size() || compression != 0 || d.width <= 0 || d.height <= 0 || d.width > 256 ||
        d.height > 256)
        return std::nullopt;
    if (d.bpp != 1 && d.bpp != 4 && d.bpp != 8 && d.bpp != 24 && d.bpp != 32) return std::nullopt;

    d.palette_size = d.bpp <= 8 ? (used ? used : (1u << d.bpp)) : 0;
    if (d.palette_size > 256) return std::nullopt;
    d.palette_at = header;
    d.xor_at = d.palette_at + d.palette_size * 4;
    d.xor_stride = ((std::size_t(d.width) * d.bpp + 31) / 32) * 4;
    d.and_stride = ((std::size_t(d.width) + 31) / 32) * 4;
    d.and_at = d.xor_at + d.xor_stride * d.height;
    if (d.and_at > dib.size()) return std::nullopt;
    d.has_mask = d.and_at + d.and_stride * d.height <= dib.size();
    return d;
}

// Pixel x of the XOR bitmap's row starting at byte `row`, as ARGB; palette and 24-bit pixels
// are opaque.
std::uint32_t dib_pixel(std::span<const std::uint8_t> dib, const DibLayout& d, std::size_t row, int x) {
    if (d.bpp == 32) {
        const std::size_t p = row + std::size_t(x) * 4;
        return (std::uint32_t(dib[p + 3]) << 24) | (std::uint32_t(dib[p + 2]) << 16) |
               (std::uint32_t(dib[p + 1]) << 8) | dib[p];
    }
    std::size_t p = row + std::size_t(x) * 3;
    if (d.bpp != 24) {
        const std::size_t bit = std::size_t(x) * d.bpp;
        const std::uint32_t byte = dib[row + bit / 8];
        std::uint32_t index = (byte >> (8 - d.bpp - bit % 8)) & ((1u << d.bpp) - 1);
        if (index >= d.palette_size) index = 0;
        p = d.palette_at + std::size_t(index) * 4;
    }
    return 0xFF000000u | (std::uint32_t(dib[p + 2]) << 16) | (std::uint32_t(dib[p + 1]) << 8) | dib[p];
}

// The XOR bitmap into the icon's pixels, top row first; whether any pixel has an alpha.
bool read_dib_colors(std::span<const std::uint8_t> dib, const DibLayout& d, Icon& icon) {
    bool any_alpha = false;
    for (int y = 0; y < d.height; ++y) {
        const std::size_t row = d.xor_at + d.xor_stride * std::size_t(d.height - 1 - y); // rows run bottom-up
        for (int x = 0; x < d.width; ++x) {
            const std::uint32_t px = dib_pixel(dib, d, row, x);
            any_alpha = any_alpha || (px >> 24) != 0;
            icon.pixels[std::size_t(y) * d.width + x] = px;
        }
    }
    return d.bpp == 32 && any_alpha;
}

// The AND mask's transparent pixels clear the icon's; the others become opaque.
void apply_dib_mask(std::span<const std::uint8_t> dib, const DibLayout& d, Icon& icon) {
    for (int y = 0; y < d.height; ++y) {
        const std::size_t row = d.and_at + d.and_stride * std::size_t(d.height - 1 - y);
        for (int x = 0; x < d.width; ++x) {
            const bool transparent = (dib[row + std::size_t(x) / 8] >> (7 - x % 8)) & 1;
            std::uint32_t& px = icon.pixels[std::size_t(y) * d.width + x];
            px = transparent ? 0 : (px | 0xFF000000u);
        }
    }
}

Icon read_dib(std::span<const std::uint8_t> dib) {
    const std::optional<DibLayout> layout = dib_layout(dib);
    if (!layout) return {};
    Icon icon;
    icon.width = layout->width;
    icon.height = layout->height;
    icon.pixels.resize(std::size_t(layout->width) * layout->height);
    const bool own_alpha = read_dib_colors(dib, *layout, icon);
    // A 32-bit image with any alpha carries its own transparency; otherwise the AND mask says
    // which pixels are transparent.
    if (!own_alpha && layout->has_mask)
        apply_dib_mask(dib, *layout, icon);
    else if (layout->bpp == 32 && !own_alpha)
        for (std::uint32_t& px : icon.pixels) px |= 0xFF000000u;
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
