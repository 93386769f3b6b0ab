#include "platform/TextCache.h"

#include "platform/Caches.h"
#include "platform/FontData.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <list>
#include <string>
#include <unordered_map>

namespace platform {

namespace {

struct Key {
    std::uint64_t font = 0;
    double scale = 1.0;
    std::string text;
    friend bool operator==(const Key&, const Key&) = default;
};

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        return std::hash<std::string>()(k.text) ^ (std::hash<std::uint64_t>()(k.font) * 0x9E3779B97F4A7C15ull) ^
               std::hash<double>()(k.scale);
    }
};

struct Entry {
    Key key;
    ShapedText shaped;
    std::size_t cost = 0;
    int width_at_one = -1; // of the text at 1x, once asked; -1 before
};

// Measured on pango layouts of one line: about 1 kB each and 16 to 40 bytes a character.
std::size_t cost_of(std::string_view utf8) { return 1024 + 32 * utf8.size(); }

void release(ShapedText& s) {
    if (s.layout) g_object_unref(s.layout);
    s.layout = nullptr;
}

class Cache {
public:
    ~Cache() { clear(); }

    Entry& get(const FontData& font, std::string_view utf8, double f) {
        Key key{font.serial(), f, std::string(utf8)};
        auto it = m_index.find(key);
        if (it != m_index.end()) {
            m_entries.splice(m_entries.begin(), m_entries, it->second);
            return *it->second;
        }
        std::size_t cost = cost_of(utf8);
        while (!m_entries.empty() && m_bytes + cost > kShapedTextBudget) {
            Entry& last = m_entries.back();
            m_bytes -= last.cost;
            m_index.erase(last.key);
            release(last.shaped);
            m_entries.pop_back();
        }
        m_entries.push_front(Entry{key, shape(font, utf8, f), cost});
        m_bytes += cost;
        m_index.emplace(std::move(key), m_entries.begin());
        return m_entries.front();
    }

    std::size_t bytes() const { return m_bytes; }

    // The width of a text at 1x: the kept one if there is one; else shaped for the width alone
    // (a scaled screen draws only the device layouts, and keeping the 1x ones too would double
    // what the cache holds).
    int width_at_one_of(const FontData& font, std::string_view utf8) {
        if (auto it = m_index.find(Key{font.serial(), 1.0, std::string(utf8)}); it != m_index.end())
            return it->second->shaped.width;
        return width_shaped_alone(font, utf8);
    }

    static int width_shaped_alone(const FontData& font, std::string_view utf8) {
        ShapedText one = shape(font, utf8, 1.0);
        release(one);
        return one.width;
    }

    void clear() {
        for (Entry& e : m_entries) release(e.shaped);
        m_entries.clear();
        m_index.clear();
        m_bytes = 0;
    }

    static ShapedText shape(const FontData& font, std::string_view utf8, double f) {
        ShapedText s;
        s.layout = pango_layout_new(text_context());
        if (f == 1.0) {
            pango_layout_set_font_description(s.layout, font.description());
        } else {
            PangoFontDescription* device = pango_font_description_copy(font.description());
            pango_font_description_set_absolute_size(device, font.em_pixels() * f * PANGO_SCALE);
            pango_layout_set_font_description(s.layout, device);
            pango_font_description_free(device);
        }
        // TextOutA draws one line; line breaks and other controls are shown, not obeyed.
        pango_layout_set_single_paragraph_mode(s.layout, TRUE);
        PangoAttrList* attrs = pango_attr_list_new();
        // GDI neither kerns nor forms ligatures in TextOut: a string is as wide as its letters.
        pango_attr_list_insert(attrs, pango_attr_font_features_new("kern 0, liga 0, clig 0"));
        const LogFont& lf = font.log_font();
        if (lf.underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (lf.strike_out) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(s.layout, attrs);
        pango_attr_list_unref(attrs);
        pango_layout_set_text(s.layout, utf8.data(), int(utf8.size()));

        PangoRectangle logical;
        pango_layout_get_extents(s.layout, nullptr, &logical);
        s.width = PANGO_PIXELS(logical.width);
        s.baseline = double(pango_layout_get_baseline(s.layout)) / PANGO_SCALE;
        s.unknown_glyphs = pango_layout_get_unknown_glyphs_count(s.layout);
        return s;
    }

private:
    std::list<Entry> m_entries; // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> m_index;
    std::size_t m_bytes = 0;
};

Cache& cache() {
    // Never destroyed, as every cache the modules' end may reach: an exit() from outside the program
    // runs that end after the destructors of statics made since start-up.
    static Cache& c = *new Cache;
    return c;
}

} // namespace

const ShapedText& shape_text(const FontData& font, std::string_view utf8) { return shape_text(font, utf8, 1.0); }

const ShapedText& shape_text(const FontData& font, std::string_view utf8, double f, int* width_at_one) {
    if (!(f > 0) || !std::isfinite(f)) f = 1.0;
    if (caches_enabled()) {
        Entry& e = cache().get(font, utf8, f);
        if (width_at_one) {
            if (e.width_at_one < 0) e.width_at_one = f == 1.0 ? e.shaped.width : cache().width_at_one_of(font, utf8);
            *width_at_one = e.width_at_one;
        }
        return e.shaped;
    }
    // Shaped anew at every call; the one result lives until the next, as a cached one would.
    static struct Last {
        ShapedText shaped;
        ~Last() { release(shaped); }
    } last;
    release(last.shaped);
    last.shaped = Cache::shape(font, utf8, f);
    if (width_at_one) *width_at_one = f == 1.0 ? last.shaped.width : Cache::width_shaped_alone(font, utf8);
    return last.shaped;
}

std::size_t shaped_text_bytes() { return cache().bytes(); }

void clear_shaped_text() { cache().clear(); }

} // namespace platform
