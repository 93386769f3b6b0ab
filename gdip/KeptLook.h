#pragma once
// TKeptLook: a GDI+ drawn window's finished picture, kept between paints together with what it
// was drawn from, so that the next paint can put the same pixels back instead of drawing again.
// What it was drawn from is a key of every property of the element that decides its look and
// the pixels of the background it was drawn over (its parent's picture under it): a paint over
// exactly those pixels with exactly that key gives exactly the kept picture, so the kept one can
// never show a look that drawing would not. Anything else draws as usual and keeps the new
// picture.
//
// TKeptLooks keeps many such pictures of parts that look alike, whichever element drew them: the
// bodies of the day cells of one row of a calendar in one state are one picture.
//
// Only a paint that may touch the whole rectangle and nothing else (the DC's clip is exactly the
// rectangle) and that draws pixels (not a recording canvas) uses it: a recording canvas gets
// every call. With the caches bypassed (platform/Caches.h) every paint draws.

#include "platform/DC.h"
#include "platform/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

// The bytes of a look's key, appended one value at a time. Made at every paint of every drawn
// element, so the bytes go into a buffer of its own: a key seldom outgrows it.
class TLookKey {
public:
    TLookKey() = default;
    TLookKey(const TLookKey& other) { Append(other.Bytes().data(), other.Bytes().size()); }
    TLookKey& operator=(const TLookKey& other) {
        if (this != &other) {
            m_Size = 0;
            m_Long.clear();
            Append(other.Bytes().data(), other.Bytes().size());
        }
        return *this;
    }
    template <class T> TLookKey& Add(const T& value) {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
        Append(&value, sizeof value);
        return *this;
    }
    // A text, with its length, so that two texts side by side cannot read as two others.
    TLookKey& AddText(std::string_view text) {
        Add(std::uint32_t(text.size()));
        Append(text.data(), text.size());
        return *this;
    }
    TLookKey& AddFont(const platform::LogFont& f) {
        AddText(f.face).Add(f.height).Add(f.weight).Add(f.italic).Add(f.underline).Add(f.strike_out);
        return Add(f.char_set).Add(f.quality);
    }
    std::string_view Bytes() const { return m_Long.empty() ? std::string_view(m_Short, m_Size) : m_Long; }

private:
    void Append(const void* bytes, std::size_t n) {
        const char* p = static_cast<const char*>(bytes);
        if (m_Long.empty() && m_Size + n <= sizeof m_Short) {
            std::memcpy(m_Short + m_Size, p, n);
            m_Size += n;
            return;
        }
        if (m_Long.empty()) m_Long.assign(m_Short, m_Size);
        m_Long.append(p, n);
    }
    char m_Short[192];
    std::size_t m_Size = 0;
    std::string m_Long; // once the bytes outgrow m_Short
};

// Maps keyed by a look's bytes, looked up without making a string of them.
struct TKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>()(bytes); }
};
template <class V> using TKeyMap = std::unordered_map<std::string, V, TKeyHash, std::equal_to<>>;

namespace kept_look {
struct TArea; // a rectangle of a DC's surface, its pixels reachable
// A copy of the pixels of a rectangle.
struct TPixels {
    int Width = 0, Height = 0;        // device pixels
    double Scale = 1.0;               // of the surface they came from: a look kept at one scale fits no other
    double PhaseX = 0, PhaseY = 0;    // where the rectangle's logical corner lies between device pixels
    std::vector<std::uint32_t> Words; // row-major
    bool Holds(const TArea& area) const;
    void Take(const TArea& area);
    void Put(const TArea& area) const;
    std::size_t Bytes() const { return Words.size() * sizeof(std::uint32_t); }
};
// The same copy, packed row by row into runs: a run of one colour takes two words, whatever its
// length. Most of what a look is drawn over and much of what it draws is rows of one colour (a
// vertical gradient, a parent's fill, a body between its outline's edges), so a kept look takes
// a fraction of its area; the rest is kept word for word. Exact: nothing is lost.
struct TRuns {
    int Width = 0, Height = 0; // device pixels
    double Scale = 1.0;
    double PhaseX = 0, PhaseY = 0; // as TPixels', when taken from an area
    // One token per run: kRepeat | n and then the colour of n pixels, or n and then n words.
    std::vector<std::uint32_t> Words;
    static constexpr std::uint32_t kRepeat = 0x80000000u;
    // Rows of width words, one every stride words.
    void Take(const std::uint32_t* rows, std::ptrdiff_t stride, int width, int height, double scale);
    bool Holds(const std::uint32_t* rows, std::ptrdiff_t stride, int width, int height, double scale) const;
    void Put(std::uint32_t* rows, std::ptrdiff_t stride) const;
    void Take(const TArea& area);
    bool Holds(const TArea& area) const;
    void Put(const TArea& area) const;
    std::size_t Bytes() const { return Words.capacity() * sizeof(std::uint32_t); }
};
} // namespace kept_look

class TKeptLook {
public:
    // Called once the background is in and before anything of the element's is drawn. Puts the
    // kept picture into r (the DC's logical coordinates) when the key and the background now
    // under r are those it was drawn from. False: the caller draws and then calls Keep; the
    // background has been taken.
    bool Restore(platform::DC* dc, const platform::Rect& r, const TLookKey& key);
    // Keeps what was drawn since Restore, over the background Restore took, with its key.
    void Keep(platform::DC* dc, const platform::Rect& r, const TLookKey& key);
    // Forgets the picture (the next paint draws).
    void Clear();

private:
    std::string m_Key;
    kept_look::TRuns m_Under;   // the background the picture was drawn over
    kept_look::TRuns m_Picture; // what was drawn
    kept_look::TRuns m_Began;   // the background Restore took, until Keep
    bool m_HasBegun = false;
    bool m_BeganIsUnder = false; // the background Restore found is m_Under's, not taken again
    bool m_HasPicture = false;
};

class TKeptLooks {
public:
    // The pictures kept take at most budget bytes; a full store starts afresh.
    explicit TKeptLooks(std::size_t budget) : m_Budget(budget) {}
    // As TKeptLook's: puts a picture drawn with this key over the background now under r.
    bool Restore(platform::DC* dc, const platform::Rect& r, const TLookKey& key);
    void Keep(platform::DC* dc, const platform::Rect& r, const TLookKey& key);
    // What is drawn over a picture just restored or kept (a caption over a button's body): the
    // pixels it changed are kept with that picture, by their own key, which need hold only what
    // decides them besides the picture under them (the text, its font and colour). Called right
    // after Restore put the picture, or Keep kept it, in the same paint: RestoreOver puts what
    // was drawn over it with this key, KeepOver keeps what has been drawn since.
    bool RestoreOver(platform::DC* dc, const platform::Rect& r, const TLookKey& key);
    void KeepOver(platform::DC* dc, const platform::Rect& r, const TLookKey& key);
    void Clear();
    std::size_t Bytes() const { return m_Bytes; }

private:
    struct TOver {
        platform::Rect At; // the pixels of the picture's rectangle that it changed
        std::vector<std::uint32_t> Words;
    };
    struct TEntry {
        kept_look::TRuns Under;
        kept_look::TPixels Picture;
        TKeyMap<TOver> Over;
    };
    TKeyMap<std::vector<TEntry>> m_Entries;
    kept_look::TRuns m_Began;
    bool m_HasBegun = false;
    // The entry whose picture Restore put or Keep kept, until the next call.
    TEntry* m_Last = nullptr;
    std::size_t m_Bytes = 0;
    std::size_t m_Budget;
};
