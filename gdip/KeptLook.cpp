#include "gdip/KeptLook.h"

#include "platform/Caches.h"
#include "platform/ImageSurface.h"
#include "platform/Scale.h"

#include <cstring>
#include <utility>

namespace kept_look {

// The pixels of a rectangle of an ARGB32 image surface, row by row.
struct TArea {
    cairo_surface_t* Surface = nullptr;
    unsigned char* Data = nullptr;
    int Stride = 0;
    platform::Rect At; // surface pixels
    double Scale = 1.0;
    std::uint32_t* Row(int y) const {
        return reinterpret_cast<std::uint32_t*>(Data + std::ptrdiff_t(At.top + y) * Stride) + At.left;
    }
};

// Where r lies on dc's surface, when a paint through dc may touch all of it and nothing else and
// lands in pixels that can be read back.
namespace {

bool AreaOf(const platform::DC* dc, const platform::Rect& r, TArea& out) {
    if (!dc || dc->record() || r.is_empty()) return false;
    cairo_surface_t* s = dc->surface();
    if (!platform::is_argb32_image(s)) return false;
    const platform::Point d = dc->logical_to_device({r.left, r.top});
    const platform::Rect device = platform::Rect::from_xywh(d.x, d.y, r.width(), r.height());
    const platform::Region clip = dc->effective_clip();
    if (clip.rects().size() != 1 || clip.rects().front() != device) return false;
    const platform::ImagePixels pixels = platform::image_pixels(s);
    out.Surface = s;
    out.Data = pixels.data;
    out.Stride = pixels.stride;
    out.Scale = dc->scale();
    out.At = platform::to_device(device.offset(dc->surface_offset().x, dc->surface_offset().y), out.Scale);
    return out.Data != nullptr;
}

} // namespace

bool TPixels::Holds(const TArea& a) const {
    if (Width != a.At.width() || Height != a.At.height() || Scale != a.Scale) return false;
    const std::size_t row = std::size_t(Width) * sizeof(std::uint32_t);
    for (int y = 0; y < Height; ++y)
        if (std::memcmp(a.Row(y), &Words[std::size_t(y) * std::size_t(Width)], row) != 0) return false;
    return true;
}

void TPixels::Take(const TArea& a) {
    Width = a.At.width(), Height = a.At.height(), Scale = a.Scale;
    Words.resize(std::size_t(Width) * std::size_t(Height));
    for (int y = 0; y < Height; ++y)
        std::memcpy(&Words[std::size_t(y) * std::size_t(Width)], a.Row(y), std::size_t(Width) * sizeof(std::uint32_t));
}

void TPixels::Put(const TArea& a) const {
    for (int y = 0; y < Height; ++y)
        std::memcpy(a.Row(y), &Words[std::size_t(y) * std::size_t(Width)], std::size_t(Width) * sizeof(std::uint32_t));
    // Written behind cairo's back: it must not trust what it may hold of these pixels.
    platform::mark_written(a.Surface, a.At);
}

} // namespace kept_look

using kept_look::AreaOf;
using kept_look::TArea;

bool TKeptLook::Restore(platform::DC* dc, const platform::Rect& r, const TLookKey& key) {
    m_HasBegun = false;
    TArea area;
    if (!platform::caches_enabled() || !AreaOf(dc, r, area)) return false;
    if (m_HasPicture && key.Bytes() == m_Key && m_Under.Holds(area) && m_Picture.Width == m_Under.Width &&
        m_Picture.Height == m_Under.Height) {
        m_Picture.Put(area);
        return true;
    }
    m_Began.Take(area);
    m_HasBegun = true;
    return false;
}

void TKeptLook::Keep(platform::DC* dc, const platform::Rect& r, const TLookKey& key) {
    TArea area;
    if (!m_HasBegun || !AreaOf(dc, r, area) || area.At.width() != m_Began.Width || area.At.height() != m_Began.Height) {
        Clear();
        return;
    }
    m_HasBegun = false;
    m_Under = std::exchange(m_Began, {});
    m_Picture.Take(area);
    m_Key = key.Bytes();
    m_HasPicture = true;
}

void TKeptLook::Clear() {
    m_HasPicture = m_HasBegun = false;
    m_Key.clear();
    m_Under = m_Picture = m_Began = {};
}

bool TKeptLooks::Restore(platform::DC* dc, const platform::Rect& r, const TLookKey& key) {
    m_HasBegun = false;
    TArea area;
    if (!platform::caches_enabled() || !AreaOf(dc, r, area)) return false;
    const auto it = m_Entries.find(key.Bytes());
    if (it != m_Entries.end())
        for (const TEntry& e : it->second)
            if (e.Under.Holds(area)) {
                e.Picture.Put(area);
                return true;
            }
    m_Began.Take(area);
    m_HasBegun = true;
    return false;
}

void TKeptLooks::Keep(platform::DC* dc, const platform::Rect& r, const TLookKey& key) {
    TArea area;
    if (!m_HasBegun || !AreaOf(dc, r, area) || area.At.width() != m_Began.Width || area.At.height() != m_Began.Height)
        return;
    m_HasBegun = false;
    TEntry e{std::exchange(m_Began, {}), {}};
    e.Picture.Take(area);
    const std::size_t cost = e.Under.Bytes() + e.Picture.Bytes() + key.Bytes().size() + 64;
    if (m_Bytes + cost > m_Budget) Clear();
    m_Bytes += cost;
    m_Entries[key.Bytes()].push_back(std::move(e));
}

void TKeptLooks::Clear() {
    m_Entries.clear();
    m_Bytes = 0;
    m_HasBegun = false;
}
