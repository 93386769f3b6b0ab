#pragma once
// Device contexts: GDI-style drawing state and calls over a cairo image surface.
//
// Coordinates. A DC maps logical coordinates to device coordinates as GDI's MM_TEXT mode does:
//     device = logical - window_origin + viewport_origin
// Device coordinates are those of the window (or bitmap) the DC paints: (0, 0) is its client
// area's top-left corner. The toolkit binds a window's DC to the back buffer of the top-level
// window with a hidden surface offset (where the window's client area lies in the surface) and
// a system clip (the window's visible part); neither is visible through the GDI calls, exactly
// as a Win32 window DC does not show them.
//
// Clipping. The application clip region (GetClipRgn / SelectClipRgn) is in device coordinates
// and is intersected with the system clip for every drawing call, GDI+ graphics included.
//
// Text. Strings are 8-bit in the ANSI code page (platform/CodePage.h); they are converted to
// UTF-8 only when they are shaped and drawn.

#include "platform/Geometry.h"
#include "platform/SystemColors.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class DrawRecord;

// ---- Regions ----------------------------------------------------------------------------------

// A region as a list of rectangles (their union). Enough for clip regions made of rectangles
// and their intersections.
class Region {
public:
    Region() = default;
    explicit Region(const Rect& r);
    explicit Region(std::vector<Rect> rects);

    const std::vector<Rect>& rects() const { return m_rects; }
    bool is_empty() const { return m_rects.empty(); }
    Rect bounds() const;
    bool contains(Point p) const;
    Region intersect(const Region& other) const; // CombineRgn RGN_AND
    Region intersect(const Rect& r) const;
    Region offset(int dx, int dy) const; // OffsetRgn

    friend bool operator==(const Region&, const Region&) = default;

private:
    std::vector<Rect> m_rects; // non-empty rectangles only
};

// ---- GDI objects --------------------------------------------------------------------------------

// LOGFONT, reduced to what the elements set.
struct LogFont {
    std::string face; // Windows face name ("Arial", "Tahoma", ...); empty: the default GUI font
    int height = 0;   // < 0: character height in pixels; > 0: cell height; 0: default size
    int weight = 400; // FW_NORMAL 400, FW_BOLD 700
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
    std::uint8_t char_set = 1; // DEFAULT_CHARSET 1, RUSSIAN_CHARSET 204
    std::uint8_t quality = 0;  // DEFAULT_QUALITY 0 .. CLEARTYPE_QUALITY 5 (all drawn anti-aliased)

    friend bool operator==(const LogFont&, const LogFont&) = default;
};

// TEXTMETRIC, the fields the elements read.
struct TextMetrics {
    int height = 0;  // tmHeight = ascent + descent
    int ascent = 0;  // tmAscent
    int descent = 0; // tmDescent
    int internal_leading = 0;
    int ave_char_width = 0;
    int max_char_width = 0;
};

class FontData; // resolved face and metrics, shared by every copy of a Font

// An HFONT: a resolved logical font. Cheap to copy; all copies share one resolution.
class Font {
public:
    Font() = default; // the null font; a DC with it selected uses the default GUI font
    explicit Font(const LogFont& lf);

    bool is_null() const { return !m_data; }
    const LogFont& log_font() const;
    const FontData* data() const { return m_data.get(); }

    // The toolkit's default GUI font (Tahoma 8 pt at 96 DPI: height -11).
    static Font default_gui();

private:
    std::shared_ptr<const FontData> m_data;
};

enum class BrushStyle : std::uint8_t { Solid, Null };
// An HBRUSH: solid colour or the null (hollow) brush.
struct Brush {
    BrushStyle style = BrushStyle::Solid;
    ColorRef color = 0xFFFFFF;
    static Brush solid(ColorRef c) { return {BrushStyle::Solid, c}; }
    static Brush null() { return {BrushStyle::Null, 0}; }
    friend bool operator==(const Brush&, const Brush&) = default;
};

enum class PenStyle : std::uint8_t { Solid = 0, Null = 5 }; // PS_SOLID, PS_NULL
// An HPEN.
struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    ColorRef color = 0;
    friend bool operator==(const Pen&, const Pen&) = default;
};

// An icon: premultiplied-free 32-bit BGRA pixels (0xAARRGGBB words), width × height.
struct Icon {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // row-major, width * height ARGB words
    bool is_null() const { return width <= 0 || height <= 0; }
};

// ---- Constants with their Win32 values ------------------------------------------------------------

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

inline constexpr unsigned DT_LEFT = 0x0000;
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004;
inline constexpr unsigned DT_BOTTOM = 0x0008;
inline constexpr unsigned DT_WORDBREAK = 0x0010;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
inline constexpr unsigned DT_NOCLIP = 0x0100;
inline constexpr unsigned DT_CALCRECT = 0x0400;
inline constexpr unsigned DT_NOPREFIX = 0x0800;

inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;

inline constexpr unsigned DI_MASK = 0x0001;
inline constexpr unsigned DI_IMAGE = 0x0002;
inline constexpr unsigned DI_NORMAL = 0x0003;

// ---- The device context ----------------------------------------------------------------------------

class DC {
public:
    // A memory DC over a new ARGB32 surface of w × h pixels, cleared to transparent black
    // (CreateCompatibleDC with a bitmap selected).
    static std::unique_ptr<DC> create_memory(int width, int height);

    // A DC over an existing ARGB32 image surface (a reference is taken). surface_offset is where
    // device (0, 0) lies on the surface; system_clip (device coordinates) bounds every drawing
    // call; an empty optional means the whole surface.
    DC(cairo_surface_t* surface, Point surface_offset = {}, std::optional<Rect> system_clip = {});
    ~DC();
    DC(const DC&) = delete;
    DC& operator=(const DC&) = delete;

    cairo_surface_t* surface() const { return m_surface; }
    Point surface_offset() const { return m_surface_offset; }
    // The device rectangle drawing may touch: the system clip, or the surface.
    Rect system_clip() const;
    Size surface_size() const;

    // A cairo context set up for GDI+ drawing on this DC: device transform (surface offset,
    // viewport and window origin) and the effective clip applied. Owned by the caller
    // (cairo_destroy).
    cairo_t* create_cairo() const;

    // Origins (SetViewportOrgEx / SetWindowOrgEx return the previous value).
    Point viewport_origin() const { return m_viewport_origin; }
    Point set_viewport_origin(Point p);
    Point offset_viewport_origin(int dx, int dy); // OffsetViewportOrgEx
    Point window_origin() const { return m_window_origin; }
    Point set_window_origin(Point p);
    Point logical_to_device(Point p) const { return p - m_window_origin + m_viewport_origin; }

    // Application clip region, device coordinates. nullopt: none selected (GetClipRgn answers 0).
    const std::optional<Region>& clip_region() const { return m_clip; }
    void select_clip_region(std::optional<Region> region); // SelectClipRgn (nullopt removes it)
    void intersect_clip_rect(const Rect& logical);         // IntersectClipRect
    // The clip every drawing call obeys: system clip ∩ application clip, device coordinates.
    Region effective_clip() const;

    // Selected objects (SelectObject returns the previous one).
    Font select_font(const Font& f);
    const Font& font() const { return m_font; }
    Brush select_brush(const Brush& b);
    const Brush& brush() const { return m_brush; }
    Pen select_pen(const Pen& p);
    const Pen& pen() const { return m_pen; }

    ColorRef text_color() const { return m_text_color; }
    ColorRef set_text_color(ColorRef c); // system colour codes are resolved when drawing
    int bk_mode() const { return m_bk_mode; }
    int set_bk_mode(int mode);
    ColorRef bk_color() const { return m_bk_color; }
    ColorRef set_bk_color(ColorRef c);

    // TextOutA: the text's cell (ascent above, descent below the baseline) at (x, y) logical,
    // top-left aligned; with OPAQUE background the cell is filled with the background colour.
    bool text_out(int x, int y, std::string_view ansi);
    // GetTextExtentPoint32A of the selected font: advance width and tmHeight.
    Size text_extent(std::string_view ansi) const;
    // The width a text is broken into lines and shortened on: its width at 1x, whatever the
    // screen scale, so that a scale never rearranges it. At 1x, text_extent's.
    int break_width(std::string_view ansi) const;
    // GetTextMetricsA of the selected font.
    TextMetrics text_metrics() const;
    // DrawTextA: supports DT_LEFT/CENTER/RIGHT, DT_VCENTER/BOTTOM with DT_SINGLELINE,
    // DT_WORDBREAK, DT_CALCRECT (rect's right and bottom are set, nothing drawn), DT_NOCLIP.
    // Returns the height of the text.
    int draw_text(std::string_view ansi, Rect& rect, unsigned format);

    // FillRect with a brush (system colour codes resolved); the right/bottom edges excluded.
    void fill_rect(const Rect& r, const Brush& b);
    // FrameRect: a one-pixel outline just inside r in the brush's colour.
    void frame_rect(const Rect& r, const Brush& b);
    // DrawFocusRect: every other pixel of a one-pixel outline just inside r. Windows inverts the
    // pixels; here they take the colour, which callers choose against the background they know.
    void draw_focus_rect(const Rect& r, ColorRef c);
    // Rectangle: outline with the selected pen, interior with the selected brush.
    void rectangle(const Rect& r);
    // BitBlt with SRCCOPY from another DC.
    bool bit_blt(int x, int y, int w, int h, const DC& src, int sx, int sy, std::uint32_t rop = SRCCOPY);
    // DrawIconEx: the icon scaled to w × h (its own size when 0), alpha-blended.
    bool draw_icon_ex(int x, int y, const Icon& icon, int w, int h, unsigned flags = DI_NORMAL);

    // Pixels read back (device coordinates), as 0xAARRGGBB unpremultiplied; 0 outside.
    std::uint32_t pixel(int x, int y) const;

    // Drawing record for tests: when set, every drawing call (this DC's GDI calls and the
    // GDI+ calls made on graphics created from it) is appended to it, and still drawn.
    void set_record(DrawRecord* record) { m_record = record; }
    DrawRecord* record() const { return m_record; }

    // Device pixels per logical pixel of the surface (its cairo device scale; 1 for most).
    double scale() const { return m_scale; }
    // A logical rectangle's pixels on the surface: edges scaled and rounded as every fast path
    // rounds them.
    Rect device_pixels(const Rect& logical) const;

private:
    // fill_rect's plain case on an image surface; false leaves it to cairo.
    bool fill_pixels(const Rect& device, ColorRef color);
    // A rectangle of surface pixels in an opaque colour, within the effective clip.
    void fill_device_pixels(const Rect& pixels, ColorRef color);
    // Opaque colour written straight into the image surface's pixels; false when it is none.
    bool write_pixels(const std::vector<Rect>& pixels, ColorRef color);
    void record_fill(const Rect& r, const Brush& b);
    void rectangle_pixels(cairo_t* cr, Rect device) const;

    cairo_surface_t* m_surface = nullptr;
    Point m_surface_offset;
    std::optional<Rect> m_system_clip;
    Point m_viewport_origin;
    Point m_window_origin;
    std::optional<Region> m_clip;
    Font m_font;
    Brush m_brush{BrushStyle::Solid, 0xFFFFFF}; // WHITE_BRUSH
    Pen m_pen{};                                // BLACK_PEN
    ColorRef m_text_color = 0;
    int m_bk_mode = OPAQUE;
    ColorRef m_bk_color = 0xFFFFFF;
    DrawRecord* m_record = nullptr;
    double m_scale = 1.0;
};

// The screen's logical resolution (GetDeviceCaps LOGPIXELSY of the screen DC): 96 unless the
// environment variable RYX_DPI gives a whole number from 48 to 480. Any other value is told
// about once on standard error, and 96 holds.
// It sizes texts; the screen scale (platform/Scale.h) does not change it.
int screen_dpi();

// What a value of RYX_DPI stands for: the resolution, and why the value was not taken (in words
// for a person, without the program's name; empty when it was, or when null or empty).
inline constexpr int default_dpi = 96;
inline constexpr int min_dpi = 48;
inline constexpr int max_dpi = 480;
struct DpiSetting {
    int dpi = default_dpi;
    std::string warning;
};
DpiSetting dpi_setting(const char* value);

} // namespace platform
