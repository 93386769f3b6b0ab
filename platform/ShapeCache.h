#pragma once
// Coverage masks of filled and stroked paths, cached. A window paints the same shapes again
// and again (forty-two equal day cells per calendar, on every repaint); rasterising a rounded
// rectangle costs far more than compositing its mask, so the mask of a path under a transform
// is made once and then only composited wherever the path is drawn again. The cache is keyed by
// everything that shapes the coverage: the path, the transform without its whole-pixel
// translation, the fill rule or the pen, and the anti-aliasing. The masks kept take at most
// kShapeCacheBudget bytes at scale 1, the scale squared times that on a denser screen.

#include "platform/Gdiplus.h"

#include <cstddef>

namespace Gdiplus::detail {

// Fills (pen null) or strokes the path on the prepared context with its current source,
// through a cached mask when the shape is small enough to keep. The context's matrix is that
// of the drawing; it is left as it was.
void paint_path(GpGraphics* g, const GpPath& path, const GpPen* pen);

inline constexpr std::size_t kShapeCacheBudget = 1u << 20;
// The bytes the kept masks take now (for tests and benchmarks).
std::size_t shape_cache_bytes();

} // namespace Gdiplus::detail
