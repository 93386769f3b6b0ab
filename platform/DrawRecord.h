#pragma once
// A drawing record: every drawing call made on a DC (its GDI calls and the GDI+ calls of
// graphics made from it) appended as one operation, so that tests check geometry, colours and
// text exactly instead of reading anti-aliased pixels.
//
// Operations are named after the call ("TextOut", "FillRect", "GdipDrawLine", ...). Their
// arguments are the call's own coordinates, in the units the call received them:
//   GDI calls: logical coordinates; `origin` holds the logical-to-device offset in force
//              (viewport origin - window origin).
//   GDI+ calls: world coordinates; `transform` holds the world transform in force.

#include "platform/DC.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DrawOp {
    std::string op;                                    // the call's name
    std::vector<double> args;                          // its coordinates (see each call)
    Point origin;                                      // GDI: logical-to-device offset
    std::array<double, 6> transform{1, 0, 0, 1, 0, 0}; // GDI+: xx, yx, xy, yy, x0, y0 (cairo order)
    std::uint32_t color = 0;                           // 0xAARRGGBB: text colour, brush colour, pen colour
    std::vector<std::uint32_t> colors;                 // gradient colours in order; preset blend colours
    double width = 0;                                  // pen width
    int start_cap = 0;                                 // pen caps (GDI+ LineCap values)
    int end_cap = 0;
    std::string text;     // UTF-8
    std::string font;     // text: the installed family drawn with
    double font_size = 0; // text: em size in pixels
    std::string shape;    // path figures, e.g. "arc 0 0 7 7 180 90; line ...; close"
    unsigned flags = 0;   // DrawText format; string format alignments (align | line << 8)
};

// How a drawing that puts many equal marks (a clock's ticks or dots) is recorded: as the one
// path per size that pixels get, or one call per mark (a line per tick, an ellipse per dot) in
// the order the drawing is designed in, to be read against that design.
enum class MarkRecording { AsDrawn, EachMark };

class DrawRecord {
public:
    explicit DrawRecord(MarkRecording marks = MarkRecording::AsDrawn) : m_marks(marks) {}
    void add(DrawOp op) { m_ops.push_back(std::move(op)); }
    MarkRecording marks() const { return m_marks; }
    const std::vector<DrawOp>& ops() const { return m_ops; }
    void clear() { m_ops.clear(); }
    bool empty() const { return m_ops.empty(); }
    std::size_t size() const { return m_ops.size(); }

    // The operations of one name, in the order they were made.
    std::vector<const DrawOp*> find(std::string_view op) const;
    std::size_t count(std::string_view op) const;
    // One line per operation, for failure messages.
    std::string dump() const;

private:
    std::vector<DrawOp> m_ops;
    MarkRecording m_marks;
};

// 0xAARRGGBB of an opaque GDI colour (system colour codes resolved).
std::uint32_t argb_of(ColorRef color);

} // namespace platform
