#include "platform/Caches.h"
#include "platform/DC.h"
#include "platform/FontData.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <signal.h>

namespace platform {

namespace {

// The default sans takes the place of Tahoma, MS Sans Serif and Segoe UI: Liberation Sans has
// their narrow advances (DejaVu Sans sets text about a fifth wider than Tahoma, which overflows
// layouts sized on Windows). DejaVu Sans stands in for the wide Verdana.
constexpr const char* kDefaultSans = "Liberation Sans";
constexpr double kDefaultEm = 11.0;     // Tahoma 8 pt at 96 DPI: lfHeight -11
constexpr double kReferenceEm = 1000.0; // where whole-pixel rounding of metrics is negligible
constexpr double kAscentSlack = 0.05;   // pixels

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct FaceMapping {
    const char* windows_face;
    const char* family;
    // The Windows face's own cell above and below the baseline, in ems (its usWinAscent and
    // usWinDescent over its units per em), where the stand-in's differ: layouts sized on Windows
    // keep their line heights. Zero: the stand-in's proportions are the face's (the Liberation
    // faces are metric twins of theirs).
    double ascent = 0;
    double descent = 0;
    // A face that Windows has in one weight only is drawn in that weight, whatever is asked.
    int weight = 0;
};
// Lower-case Windows faces the program's texts ask for, and what stands in for them here.
// "Helvetica" and "Times" are not installed on Windows either; its standard font substitutes
// draw them as Arial and Times New Roman, and one of the calendars asks for Helvetica.
// Arial Black is a single black weight with a tall cell; no Liberation face is that heavy, and
// Lato Black is (with Cyrillic, which the calendars' Russian names need). Arial Narrow's twin
// is Liberation Sans Narrow.
constexpr std::array<FaceMapping, 14> kFaceMap = {{
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"times", "Liberation Serif"},
    {"arial narrow", "Liberation Sans Narrow"},
    {"arial black", "Lato", 2254.0 / 2048, 634.0 / 2048, 900},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"times new roman", "Liberation Serif"},
    {"tahoma", kDefaultSans, 2049.0 / 2048, 423.0 / 2048},
    {"verdana", "DejaVu Sans", 2059.0 / 2048, 430.0 / 2048},
    {"segoe ui", kDefaultSans, 2210.0 / 2048, 514.0 / 2048},
    // The bitmap face: a 13-pixel cell with an 11-pixel ascent at 8 pt.
    {"ms sans serif", kDefaultSans, 1.0, 2.0 / 11},
    {"microsoft sans serif", kDefaultSans, 1888.0 / 2048, 430.0 / 2048},
    {"ms shell dlg", kDefaultSans, 1888.0 / 2048, 430.0 / 2048},
}};

// The mapping of a Windows face; an empty face is the default GUI font, Tahoma.
const FaceMapping* mapping_of(std::string_view face) {
    std::string key = face.empty() ? std::string("tahoma") : lower(face);
    for (const FaceMapping& m : kFaceMap) {
        if (key == m.windows_face) return &m;
    }
    return nullptr;
}

// Text made ready on a thread of its own while the display opens: fontconfig's configuration
// and caches, the font map and the program's usual families. Nothing else uses text meanwhile:
// every way in waits for the thread first, so the font map is only ever used by one thread at
// a time, and after the thread's end by the program's own.
thread_local bool t_preparing_text = false;
bool g_text_context_made = false;

std::thread& text_preparer() {
    // Never destroyed: a thread object still joinable at its destruction would end the program.
    static std::thread& thread = *new std::thread;
    return thread;
}

void wait_for_text_preparer() {
    if (t_preparing_text) return;
    std::thread& thread = text_preparer();
    if (thread.joinable()) thread.join();
}

const std::set<std::string>& installed_families() {
    wait_for_text_preparer();
    // Never destroyed, as every cache the modules' end may reach: an exit() from outside the program
    // runs that end after the destructors of statics made since start-up.
    static const std::set<std::string>& families = *new std::set<std::string>([] {
        std::set<std::string> out;
        PangoFontFamily** list = nullptr;
        int n = 0;
        pango_font_map_list_families(pango_context_get_font_map(text_context()), &list, &n);
        for (int i = 0; i < n; ++i) out.insert(lower(pango_font_family_get_name(list[i])));
        g_free(list);
        return out;
    }());
    return families;
}

std::uint64_t next_serial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

struct RawMetrics {
    int ascent = 0; // pango units
    int descent = 0;
    int ave_width = 0;
};

RawMetrics raw_metrics(PangoFontDescription* desc) {
    RawMetrics m;
    PangoFontMetrics* fm = pango_context_get_metrics(text_context(), desc, nullptr);
    if (!fm) return m;
    m.ascent = pango_font_metrics_get_ascent(fm);
    m.descent = pango_font_metrics_get_descent(fm);
    m.ave_width = pango_font_metrics_get_approximate_char_width(fm);
    pango_font_metrics_unref(fm);
    return m;
}

int advance_of(PangoFontDescription* desc, const char* text) {
    PangoLayout* layout = pango_layout_new(text_context());
    pango_layout_set_font_description(layout, desc);
    pango_layout_set_text(layout, text, -1);
    int w = 0;
    pango_layout_get_pixel_size(layout, &w, nullptr);
    g_object_unref(layout);
    return w;
}

} // namespace

PangoContext* text_context() {
    wait_for_text_preparer();
    static PangoContext* context = [] {
        // The program's own font map, not the default of whichever thread asks first: that one
        // is let go when its thread ends.
        PangoFontMap* map = pango_cairo_font_map_new();
        PangoContext* ctx = pango_font_map_create_context(map);
        g_object_unref(map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        pango_cairo_context_set_font_options(ctx, options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(ctx, 96.0);
        pango_context_set_round_glyph_positions(ctx, TRUE);
        g_text_context_made = true;
        return ctx;
    }();
    return context;
}

namespace {

// What measuring the fonts to come asks of pango (see FontData::measure): fontconfig's
// configuration and the caches of the installed fonts, the families, and the font sets at the
// reference size and at the em sizes. Each face named at its size and at a GDI font's default
// size, and the default GUI font; with no face named, each family the faces map to and the
// default sans in bold, at the default size.
void prepare_text(const std::vector<TextFace>& faces, int dpi) {
    t_preparing_text = true;
    (void)installed_families();
    std::set<std::tuple<std::string, int, double>> done;
    const auto prepare = [&](const std::string& family, int weight, double em) {
        if (!std::isfinite(em) || em <= 0 || em > kReferenceEm || !done.insert({family, weight, em}).second) return;
        PangoFontDescription* desc = pango_font_description_new();
        pango_font_description_set_family(desc, family.c_str());
        pango_font_description_set_weight(desc, PangoWeight(weight));
        pango_font_description_set_absolute_size(desc, kReferenceEm * PANGO_SCALE);
        (void)raw_metrics(desc);
        pango_font_description_set_absolute_size(desc, em * PANGO_SCALE);
        (void)advance_of(desc, "W");
        pango_font_description_free(desc);
    };
    for (const TextFace& f : faces) {
        // The face at the size given, and at the default size of a GDI font of that face.
        const FaceMapping* m = mapping_of(f.face);
        const std::string family = resolve_family(f.face);
        const int weight = m && m->weight > 0 ? m->weight : f.bold ? 700 : 400;
        prepare(family, weight, kDefaultEm);
        prepare(family, weight, f.points * dpi / 72.0);
    }
    prepare(kDefaultSans, 400, kDefaultEm); // the default GUI font
    if (faces.empty()) {
        prepare(kDefaultSans, 700, kDefaultEm);
        for (const FaceMapping& m : kFaceMap) prepare(m.family, m.weight > 0 ? m.weight : 400, kDefaultEm);
    }
}

} // namespace

void prepare_text_beside(std::vector<TextFace> faces) {
    std::thread& thread = text_preparer();
    static bool started = false;
    // Once text is in use here, the thread would share the font map with its user.
    if (started || g_text_context_made) return;
    started = true;
    // The thread takes no signal: those the program ends on are waited for by a thread of its own.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    try {
        // The points as GDI+ fonts take them, without the warning on a bad RYX_DPI: that is
        // given where a font is made.
        const int dpi = dpi_setting(std::getenv("RYX_DPI")).dpi;
        thread = std::thread(prepare_text, std::move(faces), dpi);
    } catch (const std::system_error&) {
        // No thread: text is made ready where it is first used, as without this.
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void wait_for_text() { wait_for_text_preparer(); }

std::string resolve_family(std::string_view face) {
    if (const FaceMapping* m = mapping_of(face)) return m->family;
    if (!face.empty() && installed_families().count(lower(face))) return std::string(face);
    return kDefaultSans;
}

bool family_known(std::string_view face) {
    std::string key = lower(face);
    if (key.empty()) return false;
    for (const FaceMapping& m : kFaceMap) {
        if (key == m.windows_face) return true;
    }
    return installed_families().count(key) > 0;
}

void FontData::describe() {
    m_family = resolve_family(m_log_font.face);
    m_desc = pango_font_description_new();
    pango_font_description_set_family(m_desc, m_family.c_str());
    int weight = m_log_font.weight <= 0 ? 400 : std::clamp(m_log_font.weight, 100, 1000);
    if (const FaceMapping* m = mapping_of(m_log_font.face); m && m->weight > 0) weight = m->weight;
    pango_font_description_set_weight(m_desc, PangoWeight(weight));
    pango_font_description_set_style(m_desc, m_log_font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
}

void FontData::measure(double em) {
    m_em = em;
    // The text context rounds every metric up to whole pixels, which at small sizes makes the
    // cell a pixel or two taller than GDI's (Tahoma 8 pt would be 14 high instead of 13). The
    // family's own proportions are taken at a large size, where that rounding does not show.
    pango_font_description_set_absolute_size(m_desc, kReferenceEm * PANGO_SCALE);
    RawMetrics ref = raw_metrics(m_desc);
    pango_font_description_set_absolute_size(m_desc, m_em * PANGO_SCALE);
    double scale = m_em / (kReferenceEm * PANGO_SCALE);
    double ascent = ref.ascent * scale, descent = ref.descent * scale;
    const double own_ascent = ascent; // the stand-in's, as its layouts place the baseline
    if (const FaceMapping* m = mapping_of(m_log_font.face); m && m->ascent > 0) {
        ascent = m->ascent * m_em;
        descent = m->descent * m_em;
    }
    // GDI gives the cell its rounded full height and the ascent rounded up, so that the tops
    // of accented capitals stay inside it; a hair above a whole pixel is not rounded up.
    int height = m_log_font.height > 0 ? m_log_font.height : int(std::lround(ascent + descent));
    m_metrics.ascent = std::clamp(int(std::ceil(ascent - kAscentSlack)), 0, height);
    // Whole pixels, as the text context rounds the stand-in's ascent, so that a shifted line keeps
    // its baseline on the same pixel edge as TextOut's.
    m_baseline_shift = m_metrics.ascent - std::ceil(own_ascent - kAscentSlack);
    m_metrics.descent = height - m_metrics.ascent;
    m_metrics.height = height;
    m_metrics.internal_leading = std::max(0, m_metrics.height - int(std::lround(m_em)));
    m_metrics.ave_char_width = int(std::lround(ref.ave_width * scale));
    m_metrics.max_char_width = std::max(m_metrics.ave_char_width, advance_of(m_desc, "W"));
}

FontData::FontData(const LogFont& lf) : m_log_font(lf), m_serial(next_serial()) {
    describe();
    double em = kDefaultEm;
    if (lf.height < 0) {
        em = -double(lf.height);
    } else if (lf.height > 0) {
        // Measure the cell at a large reference em, where rounding does not distort the ratio.
        pango_font_description_set_absolute_size(m_desc, kReferenceEm * PANGO_SCALE);
        RawMetrics ref = raw_metrics(m_desc);
        double cell = double(ref.ascent + ref.descent) / PANGO_SCALE;
        if (const FaceMapping* m = mapping_of(lf.face); m && m->ascent > 0)
            cell = (m->ascent + m->descent) * kReferenceEm;
        em = cell > 0 ? lf.height * kReferenceEm / cell : double(lf.height);
    }
    measure(em);
}

FontData::FontData(const LogFont& lf, double em_pixels) : m_log_font(lf), m_serial(next_serial()) {
    double em = std::isfinite(em_pixels) && em_pixels > 0 ? em_pixels : kDefaultEm;
    m_log_font.height = -int(std::lround(em));
    describe();
    measure(em);
}

std::shared_ptr<const FontData> font_for_em(const std::string& family, double em_pixels, int style_bits) {
    using Cache = std::map<std::tuple<std::string, double, int>, std::shared_ptr<const FontData>>;
    // Never destroyed, as every cache the modules' end may reach: an exit() from outside the program
    // runs that end after the destructors of statics made since start-up.
    static Cache& cache = *new Cache;
    auto key = std::make_tuple(family, em_pixels, style_bits);
    if (!caches_enabled()) cache.clear();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    if (cache.size() >= 256) cache.clear();
    LogFont lf;
    lf.face = family;
    lf.weight = (style_bits & 1) ? 700 : 400;
    lf.italic = (style_bits & 2) != 0;
    lf.underline = (style_bits & 4) != 0;
    lf.strike_out = (style_bits & 8) != 0;
    auto data = std::make_shared<const FontData>(lf, em_pixels);
    cache.emplace(std::move(key), data);
    return data;
}

FontData::~FontData() {
    if (m_desc) pango_font_description_free(m_desc);
}

// Fonts are made on every paint from the same few logical fonts; the resolutions are kept.
// The set is small in practice; should it grow past the bound it is started afresh (fonts in
// use keep their data through their shared pointers).
Font::Font(const LogFont& lf) {
    using Cache = std::map<std::tuple<std::string, int, int, bool, bool, bool, std::uint8_t, std::uint8_t>,
                           std::shared_ptr<const FontData>>;
    // Never destroyed, as every cache the modules' end may reach: an exit() from outside the program
    // runs that end after the destructors of statics made since start-up.
    static Cache& cache = *new Cache;
    auto key =
        std::make_tuple(lf.face, lf.height, lf.weight, lf.italic, lf.underline, lf.strike_out, lf.char_set, lf.quality);
    if (!caches_enabled()) cache.clear();
    auto it = cache.find(key);
    if (it != cache.end()) {
        m_data = it->second;
        return;
    }
    if (cache.size() >= 256) cache.clear();
    m_data = std::make_shared<const FontData>(lf);
    cache.emplace(std::move(key), m_data);
}

const LogFont& Font::log_font() const {
    // Never destroyed: see font_for_em.
    static const LogFont& null_font = *new LogFont;
    return m_data ? m_data->log_font() : null_font;
}

Font Font::default_gui() {
    // Never destroyed: see font_for_em.
    static const Font& font = *new Font([] {
        LogFont lf;
        lf.face = "Tahoma";
        lf.height = -11;
        return lf;
    }());
    return font;
}

} // namespace platform
