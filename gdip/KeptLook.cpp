#include "gdip/KeptLook.h"

#include "platform/Caches.h"
#include "platform/ImageSurface.h"
#include "platform/Scale.h"

#include <algorithm>
#include <cmath>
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
    // Where the logical corner lies between device pixels: at a scale such as 1.5 the same
    // drawing from a corner half a pixel off lands on other pixels.
    double PhaseX = 0, PhaseY = 0;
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
    const platform::Rect logical = device.offset(dc->surface_offset().x, dc->surface_offset().y);
    out.At = platform::to_device(logical, out.Scale);
    const double x = double(logical.left) * out.Scale, y = double(logical.top) * out.Scale;
    out.PhaseX = x - std::floor(x), out.PhaseY = y - std::floor(y);
    return out.Data != nullptr;
}

} // namespace

bool TPixels::Holds(const TArea& a) const {
    if (Width != a.At.width() || Height != a.At.height() || Scale != a.Scale || PhaseX != a.PhaseX ||
        PhaseY != a.PhaseY)
        return false;
    const std::size_t row = std::size_t(Width) * sizeof(std::uint32_t);
    for (int y = 0; y < Height; ++y)
        if (std::memcmp(a.Row(y), &Words[std::size_t(y) * std::size_t(Width)], row) != 0) return false;
    return true;
}

void TPixels::Take(const TArea& a) {
    Width = a.At.width(), Height = a.At.height(), Scale = a.Scale, PhaseX = a.PhaseX, PhaseY = a.PhaseY;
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
    m_Last = nullptr;
    TArea area;
    if (!platform::caches_enabled() || !AreaOf(dc, r, area)) return false;
    const auto it = m_Entries.find(key.Bytes());
    if (it != m_Entries.end())
        for (TEntry& e : it->second)
            if (e.Under.Holds(area)) {
                e.Picture.Put(area);
                m_Last = &e;
                return true;
            }
    m_Began.Take(area);
    m_HasBegun = true;
    return false;
}

void TKeptLooks::Keep(platform::DC* dc, const platform::Rect& r, const TLookKey& key) {
    m_Last = nullptr;
    TArea area;
    if (!m_HasBegun || !AreaOf(dc, r, area) || area.At.width() != m_Began.Width || area.At.height() != m_Began.Height)
        return;
    m_HasBegun = false;
    TEntry e{std::exchange(m_Began, {}), {}, {}};
    e.Picture.Take(area);
    const std::size_t cost = e.Under.Bytes() + e.Picture.Bytes() + key.Bytes().size() + 64;
    if (m_Bytes + cost > m_Budget) Clear();
    m_Bytes += cost;
    std::vector<TEntry>& list = m_Entries[key.Bytes()];
    list.push_back(std::move(e));
    m_Last = &list.back();
}

bool TKeptLooks::RestoreOver(platform::DC* dc, const platform::Rect& r, const TLookKey& key) {
    TArea area;
    if (!m_Last || !platform::caches_enabled() || !AreaOf(dc, r, area) || area.At.width() != m_Last->Picture.Width ||
        area.At.height() != m_Last->Picture.Height)
        return false;
    const auto it = m_Last->Over.find(key.Bytes());
    if (it == m_Last->Over.end()) return false;
    const TOver& over = it->second;
    const std::size_t row = std::size_t(over.At.width()) * sizeof(std::uint32_t);
    for (int y = 0; y < over.At.height(); ++y)
        std::memcpy(area.Row(over.At.top + y) + over.At.left,
                    &over.Words[std::size_t(y) * std::size_t(over.At.width())], row);
    platform::mark_written(area.Surface, over.At.offset(area.At.left, area.At.top));
    return true;
}

void TKeptLooks::KeepOver(platform::DC* dc, const platform::Rect& r, const TLookKey& key) {
    TArea area;
    TEntry* e = std::exchange(m_Last, nullptr);
    if (!e || !platform::caches_enabled() || !AreaOf(dc, r, area) || area.At.width() != e->Picture.Width ||
        area.At.height() != e->Picture.Height)
        return;
    // The rows and columns where the pixels now differ from the picture under them.
    const int w = e->Picture.Width, h = e->Picture.Height;
    int left = w, right = 0, top = h, bottom = 0;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* now = area.Row(y);
        const std::uint32_t* under = &e->Picture.Words[std::size_t(y) * std::size_t(w)];
        if (std::memcmp(now, under, std::size_t(w) * sizeof(std::uint32_t)) == 0) continue;
        top = std::min(top, y), bottom = y + 1;
        int l = 0, rr = w;
        while (now[l] == under[l]) ++l;
        while (now[rr - 1] == under[rr - 1]) --rr;
        left = std::min(left, l), right = std::max(right, rr);
    }
    TOver over;
    if (top < bottom) over.At = {left, top, right, bottom};
    over.Words.reserve(std::size_t(over.At.width()) * std::size_t(over.At.height()));
    for (int y = over.At.top; y < over.At.bottom; ++y)
        over.Words.insert(over.Words.end(), area.Row(y) + over.At.left, area.Row(y) + over.At.right);
    const std::size_t cost = over.Words.size() * sizeof(std::uint32_t) + key.Bytes().size() + 64;
    // A full store starts afresh at the next picture it keeps; this one waits for it.
    if (m_Bytes + cost > m_Budget) return;
    m_Bytes += cost;
    e->Over.insert_or_assign(key.Bytes(), std::move(over));
}

void TKeptLooks::Clear() {
    m_Entries.clear();
    m_Bytes = 0;
    m_HasBegun = false;
    m_Last = nullptr;
}
