#include "platform/DC.h"

#include <utility>
#include <vector>

namespace platform {

Region::Region(const Rect& r) {
    if (!r.is_empty()) m_rects.push_back(r);
}

Region::Region(std::vector<Rect> rects) : m_rects(std::move(rects)) {
    std::erase_if(m_rects, [](const Rect& r) { return r.is_empty(); });
}

Rect Region::bounds() const {
    Rect b;
    for (const Rect& r : m_rects) b = b.unite(r);
    return b;
}

bool Region::contains(Point p) const {
    for (const Rect& r : m_rects) {
        if (r.contains(p)) return true;
    }
    return false;
}

// The pairwise intersections of two unions are their intersection. Rectangles of one region may
// overlap each other; callers only need coverage, so overlaps are kept as they are.
Region Region::intersect(const Region& other) const {
    Region out;
    for (const Rect& a : m_rects) {
        for (const Rect& b : other.m_rects) {
            Rect r = a.intersect(b);
            if (!r.is_empty()) out.m_rects.push_back(r);
        }
    }
    return out;
}

Region Region::intersect(const Rect& r) const { return intersect(Region(r)); }

Region Region::offset(int dx, int dy) const {
    Region out;
    out.m_rects.reserve(m_rects.size());
    for (const Rect& r : m_rects) out.m_rects.push_back(r.offset(dx, dy));
    return out;
}

} // namespace platform
