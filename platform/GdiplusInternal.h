#pragma once
// Shared inside the GDI+ services: how graphics state, brushes, pens and paths become cairo
// calls, and how calls are recorded.

#include "platform/DrawRecord.h"
#include "platform/Gdiplus.h"

#include <string>

namespace Gdiplus::detail {

// Sets the context's matrix (device transform, pixel-centre shift, world transform) and the
// anti-aliasing of the graphics' smoothing mode.
void prepare(GpGraphics* g);
// The brush as the context's source; false when it is not a brush we know.
bool set_brush_source(cairo_t* cr, const GpBrush* brush);
// The pen's colour as source, its width and its caps when both ends share a cairo cap.
void set_pen(cairo_t* cr, const GpPen* pen);
// Strokes an open polyline from a to b with the pen, each end with its own cap.
void stroke_line(GpGraphics* g, const GpPen* pen, double x1, double y1, double x2, double y2);
// The path's figures as the context's current path.
void build_path(cairo_t* cr, const GpPath& path);
// Appends one elliptic arc in GDI+ terms (box, start, sweep) to the current path.
void add_arc(cairo_t* cr, double x, double y, double w, double h, double start, double sweep);
// "arc x y w h start sweep; line x1 y1 x2 y2; close | ..." for the record.
std::string describe(const GpPath& path);

// The record of the graphics' DC, or null when nothing records.
platform::DrawRecord* record_of(GpGraphics* g);
// A record entry with the call's name and the world transform in force.
platform::DrawOp make_op(GpGraphics* g, const char* name);
ARGB brush_color(const GpBrush* brush); // first colour of a gradient
void describe_brush(const GpBrush* brush, platform::DrawOp& op);

std::string utf16_to_utf8(const WCHAR* text, INT length);

} // namespace Gdiplus::detail
