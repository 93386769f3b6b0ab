// The paint cycle. Each top-level window has one back buffer; a paint walks its windows parent
// before children, bottom of the z-order first, and paints each into a DC whose origin is its
// client corner and whose clip is the part it must repaint: what was invalidated in it, plus
// whatever a window painted before it has drawn over it. Only that part reaches the screen.

#include "platform/Caches.h"
#include "platform/DC.h"
#include "platform/ImageSurface.h"
#include "platform/Scale.h"
#include "toolkit/Api.h"
#include "toolkit/Tracker.h"
#include "toolkit/WindowManager.h"

#include <utility>

namespace toolkit {

namespace {} // namespace

std::size_t WindowManager::spare_picture_budget() {
    // What a month turn's pictures take (the calendar's panels and rows); a full repaint's go
    // on to the free store. At a larger scale the same pictures take the scale squared.
    const double scale = platform::draw_scale();
    return std::size_t(double(kSparePictureBytes) * scale * scale);
}

std::size_t WindowManager::spare_picture_bytes() const {
    std::size_t bytes = 0;
    for (cairo_surface_t* s : m_spare_pictures) bytes += platform::image_bytes(s);
    return bytes;
}

void WindowManager::invalidate(Control* c, const Rect& rect, bool erase, bool all_children) {
    if (!c || rec(c).m_destroyed || !c->is_showing()) return;
    Control* top = c->top_level();
    if (!top) return;
    const Rect r = rect.intersect(c->client_rect());
    if (r.is_empty()) return;
    rec(c).m_update = rec(c).m_update.unite(r);
    if (erase) rec(c).m_erase = true;
    rec(top).m_paint_pending = true;
    // Every window up to the top one, so that the paint finds its way down to this one.
    for (Control* p = c; p != top;) {
        p = rec(p).m_parent;
        rec(p).m_invalid_inside = true;
    }
    if (!all_children) return;
    for (Control* k : rec(c).m_children) {
        if (k->is_top_level() || rec(k).m_destroyed || !k->visible()) continue;
        Rect in = k->nonclient_insets();
        Point o{rec(k).m_bounds.left + in.left, rec(k).m_bounds.top + in.top};
        invalidate(k, r.offset(-o.x, -o.y), erase, true);
    }
}

bool WindowManager::has_invalid() const {
    for (const Control* t : m_tops)
        if (rec(t).m_paint_pending && rec(t).m_native && t->visible()) return true;
    return false;
}

void WindowManager::paint_all() {
    const std::vector<Tracker> tops(m_tops.begin(), m_tops.end()); // a paint may open or close windows
    for (const Tracker& top : tops)
        if (Control* t = top.control(); t && rec(t).m_paint_pending && rec(t).m_native && t->visible())
            paint_top_level(t);
}

void WindowManager::paint_top_level(Control* top) {
    if (!top || rec(top).m_destroyed || !rec(top).m_native || !top->visible()) return;
    const Size cs = top->client_size();
    rec(top).m_paint_pending = false;
    if (cs.cx <= 0 || cs.cy <= 0) return;
    cairo_surface_t*& buf = rec(top).m_back_buffer;
    const double scale = platform::draw_scale();
    if (!take_window_pixels(top, scale) &&
        (!buf || platform::logical_size(buf) != cs || platform::surface_scale(buf) != scale)) {
        platform::destroy_image(buf);
        buf = platform::create_scaled_image(cs.cx, cs.cy, scale);
        rec(top).m_update = top->client_rect();
        rec(top).m_erase = true;
    }
    enter_dispatch();
    std::vector<Rect> painted;
    Rect dirty;
    const Tracker alive(top);
    m_windows_walked = 0;
    clear_cycle_pictures(); // a paint started inside another one's handler keeps none of its
    paint_tree(top, {0, 0}, top->client_rect(), painted, dirty);
    clear_cycle_pictures();
    if (alive.exists() && !dirty.is_empty()) {
        platform::finish_drawing(buf);
        backend().present(rec(top).m_native, buf, dirty);
    }
    leave_dispatch();
}

namespace {

bool touches_any(const std::vector<Rect>& painted, const Rect& r) {
    for (const Rect& p : painted)
        if (!p.intersect(r).is_empty()) return true;
    return false;
}

} // namespace

bool WindowManager::paint_reaches(const Control* c) {
    return !rec(c).m_update.is_empty() || rec(c).m_erase || rec(c).m_invalid_inside;
}

// Where the backend lends the window's own pixels, they are the back buffer: one picture of the
// window instead of two. Pixels that are not what was last presented are painted whole.
bool WindowManager::take_window_pixels(Control* top, double scale) {
    const Size cs = top->client_size();
    cairo_surface_t*& buf = rec(top).m_back_buffer;
    bool fresh = false;
    cairo_surface_t* pixels = backend().window_pixels(rec(top).m_native, platform::to_device(cs.cx, scale),
                                                      platform::to_device(cs.cy, scale), scale, fresh);
    if (!pixels) {
        if (rec(top).m_back_buffer_is_window) buf = nullptr; // lent no more: the toolkit's own from now on
        rec(top).m_back_buffer_is_window = false;
        return false;
    }
    if (!rec(top).m_back_buffer_is_window) platform::destroy_image(buf);
    if (buf != pixels || fresh) {
        rec(top).m_update = top->client_rect();
        rec(top).m_erase = true;
    }
    buf = pixels;
    rec(top).m_back_buffer_is_window = true;
    return true;
}

bool WindowManager::window_pixels_unchanged(Control* top) {
    const Size cs = top->client_size();
    const double scale = platform::draw_scale();
    bool fresh = false;
    const cairo_surface_t* pixels = backend().window_pixels(rec(top).m_native, platform::to_device(cs.cx, scale),
                                                            platform::to_device(cs.cy, scale), scale, fresh);
    return pixels && pixels == rec(top).m_back_buffer && !fresh;
}

void WindowManager::paint_tree(Control* w, Point origin, const Rect& clip, std::vector<Rect>& painted, Rect& dirty) {
    ++m_windows_walked;
    Rect need = rec(w).m_update.offset(origin).intersect(clip);
    bool forced = false;
    for (const Rect& p : painted) {
        Rect q = p.intersect(clip);
        if (!q.is_empty()) {
            need = need.unite(q);
            forced = true;
            if (need == clip) break; // a full repaint: no need to look at the rest
        }
    }
    const bool erase = rec(w).m_erase || forced;
    rec(w).m_update = {};
    rec(w).m_erase = false;
    // The handlers of this window and of its children may end any of them.
    const Tracker alive(w);
    if (!need.is_empty()) {
        paint_window(w, origin, need, erase);
        if (alive.deleted()) return;
        if (erase) keep_cycle_picture(w, origin, need);
        m_cycle_paints.push_back({w, need, erase});
        painted.push_back(need);
        dirty = dirty.unite(need);
    }
    const std::vector<Tracker> kids(rec(w).m_children.begin(), rec(w).m_children.end());
    for (const Tracker& kid : kids) {
        Control* k = kid.control();
        if (!k || k->is_top_level() || !k->visible()) continue;
        // Nothing in or under a window that is valid throughout and that nothing painted so far
        // covers: its whole subtree would paint nothing, so its rectangles are not even looked at.
        if (!paint_reaches(k) && (painted.empty() || !touches_any(painted, rec(k).m_bounds.offset(origin)))) continue;
        const Rect outer = rec(k).m_bounds.offset(origin).intersect(clip);
        if (outer.is_empty()) {
            rec(k).m_update = {};
            continue;
        }
        const Rect in = k->nonclient_insets();
        if (in.left | in.top | in.right | in.bottom) {
            Rect frame_need;
            for (const Rect& p : painted) {
                frame_need = frame_need.unite(p.intersect(outer));
                if (frame_need == outer) break;
            }
            if (!frame_need.is_empty()) {
                paint_frame(k, rec(k).m_bounds.offset(origin), frame_need);
                m_cycle_paints.push_back({k, frame_need, false});
            }
        }
        const Point corigin = origin + Point{rec(k).m_bounds.left + in.left, rec(k).m_bounds.top + in.top};
        const Rect cclip = k->client_rect().offset(corigin).intersect(clip);
        if (cclip.is_empty()) {
            rec(k).m_update = {};
            continue;
        }
        paint_tree(k, corigin, cclip, painted, dirty);
        if (alive.deleted()) return;
    }
    // Exact again: a window the walk could not reach (hidden, clipped away) keeps what it holds,
    // and a handler may have invalidated a window this walk had passed already.
    bool inside = false;
    for (const Control* k : rec(w).m_children)
        if (!k->is_top_level() && paint_reaches(k)) {
            inside = true;
            break;
        }
    rec(w).m_invalid_inside = inside;
    release_cycle_picture(w);
}

// Every window paints straight into its top-level window's back buffer, which reaches the screen
// only when the whole cycle is done: that is the double buffering a control's switch asks for,
// so a double-buffered control needs no off-screen copy of its own (the pixels are the same).
void WindowManager::paint_window(Control* w, Point origin, const Rect& area, bool erase) {
    cairo_surface_t* buf = rec(w->top_level()).m_back_buffer;
    const Rect local = area.offset(-origin.x, -origin.y);
    DC dc(buf, origin, local);
    const Painting outer = std::exchange(m_painting, {w, &dc, erase});
    const Tracker alive(w);
    if (erase) w->send(WM_ERASEBKGND, to_wparam(&dc), 0);
    m_painting.erasing = false;
    if (alive.exists()) w->send(WM_PAINT, to_wparam(&dc), 0);
    m_painting = outer;
}

bool WindowManager::parent_picture_in_place(Control& c, const DC& dc) const {
    if (m_painting.control != &c || m_painting.dc != &dc || dc.record() || !platform::caches_enabled()) return false;
    const Control* parent = c.parent();
    Control* top = c.top_level();
    if (!parent || c.is_top_level() || !top || dc.surface() != rec(top).m_back_buffer) return false;
    const Rect clip = dc.clip_region() ? dc.effective_clip().bounds() : dc.system_clip();
    const Rect wanted = clip.offset(dc.surface_offset());
    if (wanted.is_empty()) return true;
    // The parent's last paint that covers it, and nothing painted over it after that.
    for (auto it = m_cycle_paints.rbegin(); it != m_cycle_paints.rend(); ++it) {
        if (it->window == parent && it->erased && it->area.intersect(wanted) == wanted) return true;
        if (!it->area.intersect(wanted).is_empty()) return false;
    }
    return false;
}

// Only child windows with visible children keep theirs: nobody else is asked for it. A form's
// erase is one colour fill, cheaper to repeat than to copy; children that paint over their
// parent first find its picture in place.
void WindowManager::keep_cycle_picture(Control* w, Point origin, const Rect& area) {
    if (w->is_top_level() || w->children_paint_over_first() || !platform::caches_enabled()) return;
    bool has_children = false;
    for (const Control* k : rec(w).m_children)
        has_children |= !k->is_top_level() && k->visible() && !rec(k).m_destroyed;
    if (!has_children) return;
    cairo_surface_t* buf = rec(w->top_level()).m_back_buffer;
    const double scale = platform::surface_scale(buf);
    const Rect pixels = platform::to_device(area, scale);
    cairo_surface_t* copy = spare_picture(pixels.width(), pixels.height(), scale);
    platform::copy_image_pixels(buf, {pixels.left, pixels.top}, copy, {0, 0}, {pixels.width(), pixels.height()});
    CyclePicture& kept = m_cycle_pictures[w];
    platform::destroy_image(kept.surface);
    kept = {copy, area, origin, pixels};
}

// Once a window's children have painted, nobody in the walk asks for its picture any more; a
// window outside it that still does gets the window painted again. Its surface can serve the
// next window of its size in the same cycle (the seven calendars' panels are one size).
void WindowManager::release_cycle_picture(const Control* w) {
    const auto it = m_cycle_pictures.find(w);
    if (it == m_cycle_pictures.end()) return;
    m_spare_pictures.push_back(it->second.surface);
    m_spares_added = true;
    m_cycle_pictures.erase(it);
}

cairo_surface_t* WindowManager::spare_picture(int width, int height, double scale) {
    for (auto it = m_spare_pictures.begin(); it != m_spare_pictures.end(); ++it)
        if (platform::image_size(*it) == Size{width, height} && platform::surface_scale(*it) == scale) {
            cairo_surface_t* s = *it;
            m_spare_pictures.erase(it);
            return s;
        }
    return platform::create_pixel_image(width, height, scale);
}

void WindowManager::clear_cycle_pictures() {
    m_cycle_paints.clear();
    // The spares can be over the budget only once pictures joined them or the budget changed:
    // a cycle that kept none (a clock's tick) does not even look at them, each a surface of its
    // own somewhere else in memory.
    const std::size_t budget = spare_picture_budget();
    if (m_cycle_pictures.empty() && !m_spares_added && budget == m_spare_budget_held) return;
    m_spares_added = false;
    m_spare_budget_held = budget;
    // This cycle's pictures join the spares last; the spares no cycle has taken for longest go
    // first when they do not all fit.
    for (auto& [c, picture] : m_cycle_pictures) m_spare_pictures.push_back(picture.surface);
    m_cycle_pictures.clear();
    std::size_t bytes = spare_picture_bytes();
    std::size_t dropped = 0;
    while (dropped < m_spare_pictures.size() && bytes > budget) {
        bytes -= platform::image_bytes(m_spare_pictures[dropped]);
        platform::destroy_image(m_spare_pictures[dropped++]);
    }
    m_spare_pictures.erase(m_spare_pictures.begin(), m_spare_pictures.begin() + std::ptrdiff_t(dropped));
}

void WindowManager::free_spare_pictures() {
    for (cairo_surface_t* s : m_spare_pictures) platform::destroy_image(s);
    m_spare_pictures.clear();
}

bool WindowManager::draw_cycle_picture(const Control* c, DC& dc, bool second_of_pair) {
    const ServedErase erase = std::exchange(m_served_erase, {});
    if (m_cycle_pictures.empty() || dc.record()) return false;
    if (second_of_pair && erase.control == c && erase.dc == &dc && erase.viewport == dc.viewport_origin()) return true;
    const auto it = m_cycle_pictures.find(c);
    if (it == m_cycle_pictures.end() || rec(c).m_destroyed) return false;
    const CyclePicture& kept = it->second;
    // What dc may draw on, in the window's client coordinates.
    const Rect wanted = dc.effective_clip().bounds().offset(dc.window_origin().x - dc.viewport_origin().x,
                                                            dc.window_origin().y - dc.viewport_origin().y);
    const Rect have = kept.area.offset(-kept.origin.x, -kept.origin.y);
    if (wanted.is_empty() || wanted.intersect(have) != wanted) return false;
    const double scale = platform::surface_scale(kept.surface);
    const Point to_logical = dc.window_origin() - dc.viewport_origin();
    const Point surface = dc.surface_offset();
    // How far a point lies on dc's surface from where it lay in the back buffer, and the same
    // in pixels when that is a whole number of them.
    const Point shift = surface - to_logical - kept.origin;
    const Point pixel_shift{platform::to_device(shift.x, scale), platform::to_device(shift.y, scale)};
    const bool whole = double(pixel_shift.x) == shift.x * scale && double(pixel_shift.y) == shift.y * scale;
    if (platform::is_argb32_image(dc.surface()) && platform::surface_scale(dc.surface()) == scale && whole) {
        // Each part of the clip is a plain copy of the picture's pixels: the same as painting the
        // picture there with the source operator, without setting up a cairo context for it.
        const platform::Region clip = dc.effective_clip();
        for (const Rect& r : clip.rects()) {
            const Rect to = platform::to_device(r.offset(surface), scale);
            platform::copy_image_pixels(
                kept.surface, {to.left - pixel_shift.x - kept.pixels.left, to.top - pixel_shift.y - kept.pixels.top},
                dc.surface(), {to.left, to.top}, {to.width(), to.height()});
        }
    } else {
        platform::put_scaled_image(dc, kept.surface, kept.pixels.left / scale - kept.origin.x,
                                   kept.pixels.top / scale - kept.origin.y);
    }
    if (!second_of_pair) m_served_erase = {c, &dc, dc.viewport_origin()};
    return true;
}

void WindowManager::set_scale(double factor) {
    factor = platform::nearest_scale(factor);
    backend().set_scale(factor);
    if (factor == platform::draw_scale()) return;
    platform::set_draw_scale(factor);
    // Every back buffer is made again at the next paint, at the new scale, and painted whole.
    free_spare_pictures();
    for (Control* t : m_tops)
        if (!rec(t).m_destroyed) t->invalidate_all(true);
}

void WindowManager::paint_frame(Control* w, const Rect& outer, const Rect& area) {
    cairo_surface_t* buf = rec(w->top_level()).m_back_buffer;
    const Rect local = area.offset(-outer.left, -outer.top);
    DC dc(buf, {outer.left, outer.top}, local);
    const Rect in = w->nonclient_insets();
    const int W = outer.width(), H = outer.height();
    auto fill = [&](int l, int t, int r, int b, int sys) {
        dc.fill_rect({l, t, r, b}, platform::Brush::solid(0x80000000u | unsigned(sys)));
    };
    // The ring between outer edge and client area in the face colour, then the edges on it.
    fill(0, 0, W, in.top, 15);
    fill(0, H - in.bottom, W, H, 15);
    fill(0, in.top, in.left, H - in.bottom, 15);
    fill(W - in.right, in.top, W, H - in.bottom, 15);
    if ((rec(w).m_style & WS_BORDER) && !(rec(w).m_style & WS_DLGFRAME)) {
        // COLOR_WINDOWFRAME
        fill(0, 0, W, 1, 6);
        fill(0, H - 1, W, H, 6);
        fill(0, 0, 1, H, 6);
        fill(W - 1, 0, W, H, 6);
    }
    if (rec(w).m_ex_style & WS_EX_CLIENTEDGE) {
        const int l = in.left - 2, t = in.top - 2, r = W - in.right + 2, b = H - in.bottom + 2;
        if (w->paint_client_edge(CoreKey{}, dc, {l, t, r, b})) return;
        fill(l, t, r - 1, t + 1, 16); // COLOR_BTNSHADOW
        fill(l, t, l + 1, b - 1, 16);
        fill(l, b - 1, r, b, 20); // COLOR_BTNHIGHLIGHT
        fill(r - 1, t, r, b, 20);
        fill(l + 1, t + 1, r - 2, t + 2, 21); // COLOR_3DDKSHADOW
        fill(l + 1, t + 1, l + 2, b - 2, 21);
        fill(l + 1, b - 2, r - 1, b - 1, 22); // COLOR_3DLIGHT
        fill(r - 2, t + 1, r - 1, b - 1, 22);
    } else if (rec(w).m_ex_style & WS_EX_STATICEDGE) {
        const int l = in.left - 1, t = in.top - 1, r = W - in.right + 1, b = H - in.bottom + 1;
        fill(l, t, r, t + 1, 16);
        fill(l, t, l + 1, b, 16);
        fill(l, b - 1, r, b, 20);
        fill(r - 1, t, r, b, 20);
    }
}

} // namespace toolkit
