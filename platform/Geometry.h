#pragma once
// Integer geometry in the Win32 sense: a rectangle includes its left and top edges and excludes
// its right and bottom edges. Sums and differences saturate at the int range instead of
// overflowing, so coordinates from anywhere (a fuzzer, a far-off layout) stay well defined.

#include <algorithm>
#include <compare>
#include <cstdint>
#include <limits>

namespace platform {

constexpr int saturate(std::int64_t v) {
    return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
constexpr int add_sat(int a, int b) { return saturate(std::int64_t(a) + b); }
constexpr int sub_sat(int a, int b) { return saturate(std::int64_t(a) - b); }

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(Point, Point) = default;
    constexpr Point operator+(Point o) const { return {add_sat(x, o.x), add_sat(y, o.y)}; }
    constexpr Point operator-(Point o) const { return {sub_sat(x, o.x), sub_sat(y, o.y)}; }
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend constexpr bool operator==(Size, Size) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    static constexpr Rect from_xywh(int x, int y, int w, int h) { return {x, y, add_sat(x, w), add_sat(y, h)}; }
    constexpr int width() const { return sub_sat(right, left); }
    constexpr int height() const { return sub_sat(bottom, top); }
    // IsRectEmpty: no area (right <= left or bottom <= top).
    constexpr bool is_empty() const { return right <= left || bottom <= top; }
    constexpr bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr Rect offset(int dx, int dy) const {
        return {add_sat(left, dx), add_sat(top, dy), add_sat(right, dx), add_sat(bottom, dy)};
    }
    constexpr Rect offset(Point d) const { return offset(d.x, d.y); }
    constexpr Rect inflate(int dx, int dy) const {
        return {sub_sat(left, dx), sub_sat(top, dy), add_sat(right, dx), add_sat(bottom, dy)};
    }
    // IntersectRect: an empty intersection is the all-zero rectangle.
    constexpr Rect intersect(const Rect& o) const {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
        return r.is_empty() ? Rect{} : r;
    }
    // UnionRect: the bounding box; an empty operand is ignored.
    constexpr Rect unite(const Rect& o) const {
        if (is_empty()) return o;
        if (o.is_empty()) return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
};

} // namespace platform
