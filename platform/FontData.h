#pragma once
// What a logical font resolves to: a pango font description with the installed family, the
// em size in pixels, and the GDI-style metrics. Shared by every copy of a Font.
//
// Size mapping (LOGFONT lfHeight to the em size):
//   height < 0: the character height, so the em size is -height pixels;
//   height > 0: the cell height (ascent + descent), so the em size is height divided by the
//               family's cell-to-em ratio, and tmHeight is exactly height;
//   height 0:   the default GUI font's size (an 11-pixel em).
// tmHeight is the family's ascent + descent at that em size rounded to whole pixels (or the
// cell height asked for), tmAscent the ascent rounded up, tmDescent the rest; the internal
// leading is tmHeight - em (never below 0).

#include "platform/DC.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoContext PangoContext;

namespace platform {

class FontData {
public:
    explicit FontData(const LogFont& lf);
    // A font of an exact em size in pixels, as GDI+ fonts are sized (the log font's height is
    // ignored; the face, weight and style bits are taken from it).
    FontData(const LogFont& lf, double em_pixels);
    ~FontData();
    FontData(const FontData&) = delete;
    FontData& operator=(const FontData&) = delete;

    const LogFont& log_font() const { return m_log_font; }
    const PangoFontDescription* description() const { return m_desc; }
    const std::string& family() const { return m_family; } // the installed family used
    double em_pixels() const { return m_em; }
    const TextMetrics& metrics() const { return m_metrics; }
    // How far the Windows face's baseline lies below the stand-in's, in pixels, when the face
    // keeps its own cell (Tahoma drawn with a narrower stand-in): text laid out by the stand-in's
    // own line metrics moves down by this much to sit where Windows puts it. 0 otherwise.
    double baseline_shift() const { return m_baseline_shift; }
    // Unique for the life of the program: keys caches without the risk of a reused address.
    std::uint64_t serial() const { return m_serial; }

private:
    void describe();         // the pango description of the face, weight and style
    void measure(double em); // sets the em size and the metrics

    LogFont m_log_font;
    PangoFontDescription* m_desc = nullptr;
    std::string m_family;
    double m_em = 11.0;
    TextMetrics m_metrics;
    double m_baseline_shift = 0;
    std::uint64_t m_serial = 0;
};

// A font the program is about to draw with, as its GDI+ fonts name one: a face, a size in points
// (at the screen resolution RYX_DPI gives), bold or not.
struct TextFace {
    std::string face;
    double points = 0;
    bool bold = false;
};

// Makes text ready (fontconfig's configuration and the caches of the installed fonts, the font
// map, the families the faces map to, the fonts given) on a thread of its own, for a program
// that has other work to do first, such as opening its display. Every use of text waits for
// that thread; a program that has used text already, or calls this again, starts none.
// wait_for_text waits for it without using any text (before the program ends).
void prepare_text_beside(std::vector<TextFace> faces = {});
void wait_for_text();

// The pango context every text of the program is shaped in: unhinted outlines, anti-aliased,
// advances rounded to whole pixels (as GDI's are, so that the width of a string is the sum of
// the widths of its parts).
PangoContext* text_context();

// The installed family a face name stands for. Windows faces map to their metric-compatible
// Liberation families ("Arial" -> "Liberation Sans", "Arial Narrow" -> "Liberation Sans Narrow",
// "Courier New" -> "Liberation Mono", "Times New Roman" -> "Liberation Serif"), "Arial Black"
// to Lato in its black weight, whatever weight is asked (Arial Black has no other); an installed
// family is taken as it is; anything else, the empty face included, becomes the default sans.
std::string resolve_family(std::string_view face);
// The resolution of a GDI+ font (installed family, em size in pixels, GDI+ style bits), shared
// by every font made with the same values.
std::shared_ptr<const FontData> font_for_em(const std::string& family, double em_pixels, int style_bits);

// Whether a face name is known: one of the Windows faces we map, or an installed family.
bool family_known(std::string_view face);

} // namespace platform
