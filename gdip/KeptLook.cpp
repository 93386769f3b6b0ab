#include "gdip/KeptLook.h"

#include "platform/Caches.h"
#include "platform/ImageSurface.h"
#include "platform/Scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // y counts from the area's top. Stride is in bytes, so it is applied before the cast, and the
    // left offset in pixels after it: stride 400, top 2, left 3 and y 0 give byte 800 + 12 = 812.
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
    if (dc->clip_region()) {
        const platform::Region clip = dc->effective_clip();
        if (clip.rects().size() != 1 || clip.rects().front() != device) return false;
    } else if (dc->system_clip() != device) {
        return false;
    }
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

namespace {

void Copy(std::uint32_t* p, const std::uint32_t* from, std::uint32_t n);

// Bit i of the words from `bits` on: whether row[i] is row[i - 1]'s colour (never for i = 0).
void SameAsLeft(const std::uint32_t* row, int width, std::uint64_t* bits) {
    const int words = (width + 63) / 64;
    std::fill_n(bits, words + 1, 0);
    int i = 1;
#if defined(__SSE2__)
    for (; i + 4 <= width; i += 4) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i - 1));
        const auto same = std::uint64_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(here, left))));
        bits[i >> 6] |= same << (i & 63);
        if ((i & 63) > 60) bits[(i >> 6) + 1] |= same >> (64 - (i & 63));
    }
#endif
    for (; i < width; ++i)
        if (row[i] == row[i - 1]) bits[i >> 6] |= std::uint64_t(1) << (i & 63);
}

// The first i >= from below end whose bit is set (wanted) or clear (!wanted), else end.
[[gnu::always_inline]] inline int NextBit(const std::uint64_t* bits, int from, int end, bool wanted) {
    for (int i = from; i < end;) {
        std::uint64_t w = bits[i >> 6];
        if (!wanted) w = ~w;
        w &= ~std::uint64_t(0) << (i & 63);
        if (w) return std::min(end, (i & ~63) + __builtin_ctzll(w));
        i = (i & ~63) + 64;
    }
    return end;
}

// The runs of one row, written from out on; returns where they end. A run of three or more of
// one colour repeats it; shorter ones go into the word-for-word run around them, where they cost
// a word each instead of two. At most width + 1 words. Runs are found from a bit for each pixel
// that is its left neighbour's colour, several pixels at a time, as drawn rows (edges, text)
// change colour at almost every pixel.
std::uint32_t* PackRow(const std::uint32_t* row, int width, std::uint32_t* out, std::vector<std::uint64_t>& scratch) {
    const int words = (width + 63) / 64;
    scratch.resize(std::size_t(2 * words + 2));
    std::uint64_t* same = scratch.data();
    std::uint64_t* starts = same + words + 1; // bit i: pixels i - 1, i and i + 1 are of one colour
    SameAsLeft(row, width, same);
    for (int k = 0; k < words; ++k) starts[k] = same[k] & (same[k] >> 1 | same[k + 1] << 63);
    int literal = 0; // where the word-for-word run being gathered starts
    const auto flush = [&](int end) {
        if (end == literal) return;
        *out++ = std::uint32_t(end - literal);
        Copy(out, row + literal, std::uint32_t(end - literal));
        out += end - literal;
    };
    for (int from = 1; from < width;) {
        const int i = NextBit(starts, from, width, true);
        if (i >= width) break;
        const int begin = i - 1, end = NextBit(same, i + 2, width, false);
        flush(begin);
        *out++ = TRuns::kRepeat | std::uint32_t(end - begin);
        *out++ = row[begin];
        literal = end;
        from = end + 1;
    }
    flush(width);
    return out;
}

// A run's words sixteen at a time: a plain loop of single words is what the compiler makes of
// std::fill_n and of a comparison loop here, several times slower on the long runs of a
// background than the copy and comparison of raw pixels were.
#if defined(__SSE2__)
void Fill(std::uint32_t* p, std::uint32_t n, std::uint32_t v) {
    const __m128i vv = _mm_set1_epi32(int(v));
    for (; n >= 16; n -= 16, p += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), vv);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4), vv);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 8), vv);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 12), vv);
    }
    for (; n >= 4; n -= 4, p += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p), vv);
    for (; n > 0; --n) *p++ = v;
}

// True when every one of n words is v.
bool AllAre(const std::uint32_t* p, std::uint32_t n, std::uint32_t v) {
    const __m128i vv = _mm_set1_epi32(int(v));
    __m128i differ = _mm_setzero_si128();
    const auto at = [](const std::uint32_t* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
    for (; n >= 16; n -= 16, p += 16)
        differ = _mm_or_si128(differ,
                              _mm_or_si128(_mm_or_si128(_mm_xor_si128(at(p), vv), _mm_xor_si128(at(p + 4), vv)),
                                           _mm_or_si128(_mm_xor_si128(at(p + 8), vv), _mm_xor_si128(at(p + 12), vv))));
    for (; n >= 4; n -= 4, p += 4) differ = _mm_or_si128(differ, _mm_xor_si128(at(p), vv));
    std::uint32_t rest = 0;
    for (; n > 0; --n) rest |= *p++ ^ v;
    return rest == 0 && _mm_movemask_epi8(_mm_cmpeq_epi32(differ, _mm_setzero_si128())) == 0xFFFF;
}

// A word-for-word run: most are a few pixels at an edge or in a letter, cheaper moved and
// compared in place than through a call to the C library.
void Copy(std::uint32_t* p, const std::uint32_t* from, std::uint32_t n) {
    if (n > 32) {
        std::memcpy(p, from, n * sizeof(std::uint32_t));
        return;
    }
    for (; n >= 4; n -= 4, p += 4, from += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    for (; n > 0; --n) *p++ = *from++;
}

bool Same(const std::uint32_t* p, const std::uint32_t* from, std::uint32_t n) {
    if (n > 32) return std::memcmp(p, from, n * sizeof(std::uint32_t)) == 0;
    __m128i differ = _mm_setzero_si128();
    for (; n >= 4; n -= 4, p += 4, from += 4)
        differ = _mm_or_si128(differ, _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(from))));
    std::uint32_t rest = 0;
    for (; n > 0; --n) rest |= *p++ ^ *from++;
    return rest == 0 && _mm_movemask_epi8(_mm_cmpeq_epi32(differ, _mm_setzero_si128())) == 0xFFFF;
}
#else
void Fill(std::uint32_t* p, std::uint32_t n, std::uint32_t v) { std::fill_n(p, n, v); }

bool AllAre(const std::uint32_t* p, std::uint32_t n, std::uint32_t v) {
    std::uint32_t differ = 0;
    for (std::uint32_t i = 0; i < n; ++i) differ |= p[i] ^ v;
    return differ == 0;
}

void Copy(std::uint32_t* p, const std::uint32_t* from, std::uint32_t n) {
    std::memcpy(p, from, n * sizeof(std::uint32_t));
}

bool Same(const std::uint32_t* p, const std::uint32_t* from, std::uint32_t n) {
    return std::memcmp(p, from, n * sizeof(std::uint32_t)) == 0;
}
#endif

std::vector<std::uint32_t>& Scratch() {
    static std::vector<std::uint32_t> words;
    return words;
}

std::vector<std::uint64_t>& RowBits() {
    static std::vector<std::uint64_t> bits;
    return bits;
}

} // namespace

void TRuns::Take(const std::uint32_t* rows, std::ptrdiff_t stride, int width, int height, double scale) {
    Width = width, Height = height, Scale = scale;
    // Gathered apart and copied once, so that a picture keeps only the words it needs.
    std::vector<std::uint32_t>& packed = Scratch();
    const std::size_t most = std::size_t(std::max(0, height)) * (std::size_t(std::max(0, width)) + 1);
    if (packed.size() < most) packed.resize(most);
    std::uint32_t* end = packed.data();
    for (int y = 0; y < height; ++y) end = PackRow(rows + y * stride, width, end, RowBits());
    Words.assign(packed.data(), end);
    // Only small areas keep their room for the next one: a large one is rare (a miss of a look
    // of a calendar's size) and would hold its room for good.
    constexpr std::size_t kScratchWords = 16 * 1024;
    if (packed.size() > kScratchWords) std::vector<std::uint32_t>().swap(packed);
}

bool TRuns::Holds(const std::uint32_t* rows, std::ptrdiff_t stride, int width, int height, double scale) const {
    if (Width != width || Height != height || Scale != scale) return false;
    const std::uint32_t* token = Words.data();
    for (int y = 0; y < Height; ++y) {
        const std::uint32_t* p = rows + y * stride;
        for (int x = 0; x < Width;) {
            const std::uint32_t n = *token & ~kRepeat;
            if (*token & kRepeat) {
                if (!AllAre(p + x, n, token[1])) return false;
                token += 2;
            } else {
                if (!Same(p + x, token + 1, n)) return false;
                token += 1 + n;
            }
            x += int(n);
        }
    }
    return true;
}

void TRuns::Put(std::uint32_t* rows, std::ptrdiff_t stride) const {
    const std::uint32_t* token = Words.data();
    for (int y = 0; y < Height; ++y) {
        std::uint32_t* p = rows + y * stride;
        for (int x = 0; x < Width;) {
            const std::uint32_t n = *token & ~kRepeat;
            if (*token & kRepeat) {
                Fill(p + x, n, token[1]);
                token += 2;
            } else {
                Copy(p + x, token + 1, n);
                token += 1 + n;
            }
            x += int(n);
        }
    }
}

void TRuns::Take(const TArea& a) {
    Take(a.Row(0), a.Stride / 4, a.At.width(), a.At.height(), a.Scale);
    PhaseX = a.PhaseX, PhaseY = a.PhaseY;
}

bool TRuns::Holds(const TArea& a) const {
    return PhaseX == a.PhaseX && PhaseY == a.PhaseY &&
           Holds(a.Row(0), a.Stride / 4, a.At.width(), a.At.height(), a.Scale);
}

void TRuns::Put(const TArea& a) const {
    Put(a.Row(0), a.Stride / 4);
    platform::mark_written(a.Surface, a.At);
}

} // namespace kept_look

using kept_look::AreaOf;
using kept_look::TArea;

bool TKeptLook::Restore(platform::DC* dc, const platform::Rect& r, const TLookKey& key) {
    m_HasBegun = false;
    TArea area;
    if (!platform::caches_enabled() || !AreaOf(dc, r, area)) return false;
    // A new look over the same background (a day cell's new caption) keeps the background it has.
    m_BeganIsUnder = m_HasPicture && m_Under.Holds(area);
    if (m_BeganIsUnder && key.Bytes() == m_Key && m_Picture.Width == m_Under.Width &&
        m_Picture.Height == m_Under.Height) {
        m_Picture.Put(area);
        return true;
    }
    if (!m_BeganIsUnder) m_Began.Take(area);
    m_HasBegun = true;
    return false;
}

void TKeptLook::Keep(platform::DC* dc, const platform::Rect& r, const TLookKey& key) {
    TArea area;
    const kept_look::TRuns& began = m_BeganIsUnder ? m_Under : m_Began;
    if (!m_HasBegun || !AreaOf(dc, r, area) || area.At.width() != began.Width || area.At.height() != began.Height) {
        Clear();
        return;
    }
    m_HasBegun = false;
    if (!m_BeganIsUnder) m_Under = std::exchange(m_Began, {});
    m_Picture.Take(area);
    m_Key = key.Bytes();
    m_HasPicture = true;
}

void TKeptLook::Clear() {
    m_HasPicture = m_HasBegun = m_BeganIsUnder = false;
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
    auto found = m_Entries.find(key.Bytes());
    if (found == m_Entries.end()) found = m_Entries.emplace(std::string(key.Bytes()), std::vector<TEntry>{}).first;
    std::vector<TEntry>& list = found->second;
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
    e->Over.insert_or_assign(std::string(key.Bytes()), std::move(over));
}

void TKeptLooks::Clear() {
    m_Entries.clear();
    m_Bytes = 0;
    m_HasBegun = false;
    m_Last = nullptr;
}
