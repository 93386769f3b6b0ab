/*
 * Saves the pixels of a drawn text and copies them back when the same key meets the same
 * background. A caller tries put_text_picture first; on false it takes text_picture_under, draws,
 * and passes that snapshot to keep_text_picture, which finds the text by comparing the snapshot
 * with the surface. Anything else drawn there between snapshot and keep would become part of the
 * picture. One Store serves all calls: a list in order of use, an index into it and a byte total.
 */
#include "platform/TextPictures.h"

#include "platform/ImageSurface.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <unordered_map>
#include <utility>

namespace platform {

namespace {

struct Entry {
    std::string key;
    int width = 0, height = 0;        // of the place
    std::vector<std::uint32_t> under; // the place's pixels before the text, row-major
    Rect changed;                     // the part of the place the text changed, place pixels
    std::vector<std::uint32_t> over;  // its pixels after
    // Added to the total on insertion and subtracted on removal, so a stored entry's key and
    // vectors must not change. A 10 by 10 place with a 4 by 5 change holds (100 + 20) * 4 = 480
    // bytes of pixels.
    std::size_t cost() const { return key.size() + (under.size() + over.size()) * sizeof(std::uint32_t) + 96; }
};

class Store {
public:
    bool put(const std::string& key, const TextPicturePlace& place) {
        const ImagePixels px = image_pixels(place.surface);
        if (!px.data) return false;
        // One key may have several entries, each over a different background.
        const auto [first, last] = m_index.equal_range(key);
        for (auto it = first; it != last; ++it) {
            Entry& e = *it->second;
            if (!holds(e, px, place.pixels)) continue;
            const Rect& c = e.changed;
            for (int y = 0; y < c.height(); ++y)
                std::memcpy(px.row(place.pixels.top + c.top + y) + place.pixels.left + c.left,
                            &e.over[std::size_t(y) * std::size_t(c.width())], std::size_t(c.width()) * 4);
            if (!c.is_empty()) mark_written(place.surface, c.offset(place.pixels.left, place.pixels.top));
            // Splicing moves the node without invalidating its iterator, so the index needs no
            // update.
            m_entries.splice(m_entries.begin(), m_entries, it->second);
            return true;
        }
        return false;
    }

    void keep(const std::string& key, const TextPicturePlace& place, std::vector<std::uint32_t> under) {
        const ImagePixels px = image_pixels(place.surface);
        const Rect& p = place.pixels;
        // The empty snapshot of a surface without pixel data fails this size check for any
        // non-empty place.
        if (!px.data || under.size() != std::size_t(p.width()) * std::size_t(p.height())) return;
        Entry e{key, p.width(), p.height(), std::move(under), {}, {}};
        // The rows and columns the text changed.
        int left = e.width, right = 0, top = e.height, bottom = 0;
        for (int y = 0; y < e.height; ++y) {
            const std::uint32_t* now = px.row(p.top + y) + p.left;
            const std::uint32_t* was = &e.under[std::size_t(y) * std::size_t(e.width)];
            if (std::memcmp(now, was, std::size_t(e.width) * 4) == 0) continue;
            // The row is known to differ, so both scans stop inside it. If only pixels 3 and 6 of
            // 10 differ, l becomes 3 and r becomes 7, one past the last.
            int l = 0, r = e.width;
            while (now[l] == was[l]) ++l;
            while (now[r - 1] == was[r - 1]) --r;
            top = std::min(top, y), bottom = y + 1, left = std::min(left, l), right = std::max(right, r);
        }
        if (top < bottom) e.changed = {left, top, right, bottom};
        for (int y = e.changed.top; y < e.changed.bottom; ++y)
            e.over.insert(e.over.end(), px.row(p.top + y) + p.left + e.changed.left,
                          px.row(p.top + y) + p.left + e.changed.right);
        // Taken once the changed pixels are in and before the entry is moved from. Room is made
        // before insertion, so an entry larger than the budget empties the list and stays alone.
        const std::size_t cost = e.cost();
        while (!m_entries.empty() && m_bytes + cost > kTextPictureBudget) drop_last();
        m_bytes += cost;
        m_entries.push_front(std::move(e));
        m_index.emplace(key, m_entries.begin());
    }

    std::size_t bytes() const { return m_bytes; }
    void clear() {
        m_index.clear();
        m_entries.clear();
        m_bytes = 0;
    }

private:
    // The size must match first, because the rows of under are found by the entry's own width.
    static bool holds(const Entry& e, const ImagePixels& px, const Rect& p) {
        if (e.width != p.width() || e.height != p.height()) return false;
        for (int y = 0; y < e.height; ++y)
            if (std::memcmp(px.row(p.top + y) + p.left, &e.under[std::size_t(y) * std::size_t(e.width)],
                            std::size_t(e.width) * 4) != 0)
                return false;
        return true;
    }
    void drop_last() {
        const auto last = std::prev(m_entries.end());
        // Erases only the index item pointing at this node; erasing by key would also lose newer
        // entries with the same key. It must happen while the node still exists.
        const auto [first, end] = m_index.equal_range(last->key);
        for (auto it = first; it != end; ++it)
            if (it->second == last) {
                m_index.erase(it);
                break;
            }
        m_bytes -= last->cost();
        m_entries.pop_back();
    }

    std::list<Entry> m_entries; // the most recently used first
    std::unordered_multimap<std::string, std::list<Entry>::iterator> m_index;
    std::size_t m_bytes = 0;
};

// Never destroyed: texts may be drawn from destructors of statics at the program's end.
Store& store() {
    static Store& s = *new Store;
    return s;
}

} // namespace

bool put_text_picture(const std::string& key, const TextPicturePlace& place) { return store().put(key, place); }

std::vector<std::uint32_t> text_picture_under(const TextPicturePlace& place) {
    const ImagePixels px = image_pixels(place.surface);
    std::vector<std::uint32_t> out;
    if (!px.data) return out;
    out.reserve(std::size_t(place.pixels.width()) * std::size_t(place.pixels.height()));
    for (int y = place.pixels.top; y < place.pixels.bottom; ++y)
        out.insert(out.end(), px.row(y) + place.pixels.left, px.row(y) + place.pixels.right);
    return out;
}

void keep_text_picture(const std::string& key, const TextPicturePlace& place, std::vector<std::uint32_t> under) {
    store().keep(key, place, std::move(under));
}

std::size_t text_picture_bytes() { return store().bytes(); }
void clear_text_pictures() { store().clear(); }

} // namespace platform
