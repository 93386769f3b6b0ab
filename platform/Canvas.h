#pragma once
// A canvas: the toolkit's drawing surface of a control during one paint. It keeps a font (with
// its colour) and a brush of its own and selects them into the bound device context when the
// context is asked for, so a caller that changes the font colour or brush colour through the
// canvas and then draws on the DC gets what it set.

#include "platform/DC.h"

namespace platform {

class Canvas {
public:
    Canvas() = default;
    explicit Canvas(DC* dc) : m_dc(dc) {}

    void bind(DC* dc) { m_dc = dc; }
    bool is_bound() const { return m_dc != nullptr; }

    // The device context with the canvas's font, font colour and brush selected (null when
    // unbound).
    DC* dc();

    const LogFont& font() const { return m_log_font; }
    void set_font(const LogFont& lf);
    ColorRef font_color() const { return m_font_color; }
    void set_font_color(ColorRef c) { m_font_color = c; }

    ColorRef brush_color() const { return m_brush.color; }
    void set_brush_color(ColorRef c) { m_brush = Brush::solid(c); }
    const Brush& brush() const { return m_brush; }

    // GetTextExtentPoint32 of a string in the canvas's font; {0, 0} when unbound.
    Size text_extent(std::string_view ansi);

private:
    const Font& resolved_font();

    DC* m_dc = nullptr;
    LogFont m_log_font; // empty face and height 0: the default GUI font
    Font m_font;        // resolution of m_log_font, made on first use
    bool m_font_resolved = false;
    ColorRef m_font_color = 0;
    Brush m_brush = Brush::solid(0xFFFFFF);
};

} // namespace platform
