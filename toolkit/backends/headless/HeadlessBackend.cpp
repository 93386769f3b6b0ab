/*
 * Stands in for a window system without a display: injected input becomes queued events,
 * wait_event hands them out one at a time against a virtual clock, and presented pixels are kept
 * per window for reading back. Mouse events are queued with a bare device point and get their
 * window and logical points only when wait_event takes them. Window records live in one map keyed
 * by id, and the methods that change a window ignore an id that is not there. Hit testing and
 * painting use the same stacking order, so what is on top for a click is also on top in the
 * screenshot.
 */
#include "toolkit/backends/headless/HeadlessBackend.h"

#include "platform/Scale.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace toolkit {

HeadlessBackend::HeadlessBackend(Size screen) : screens{Rect{0, 0, screen.cx, screen.cy}} {}

// Window holds its surface as a plain pointer, so erasing or destroying a record frees no pixels;
// whoever drops one must release them first, as here and in destroy_window.
HeadlessBackend::~HeadlessBackend() {
    for (auto& [id, w] : m_windows)
        if (w.pixels) cairo_surface_destroy(w.pixels);
}

HeadlessBackend& install_headless_backend(Size screen) {
    auto b = std::make_unique<HeadlessBackend>(screen);
    // Bound before the move, because b must not be used after it. The move passes on ownership,
    // not a new object, so the reference holds as long as the backend lives.
    HeadlessBackend& ref = *b;
    install_backend(std::move(b));
    return ref;
}

// ---- Input ------------------------------------------------------------------------------------------

namespace {
unsigned button_bit(MouseButton b) {
    switch (b) {
    case MouseButton::Left: return kButtonLeft;
    case MouseButton::Right: return kButtonRight;
    case MouseButton::Middle: return kButtonMiddle;
    case MouseButton::X1: return kButtonX1;
    case MouseButton::X2: return kButtonX2;
    default: return 0;
    }
}
} // namespace

// Buttons and modifiers are recorded as they are at injection, so later changes do not alter
// events already queued.
void HeadlessBackend::push_mouse(BackendEventType type, Point screen, MouseButton b, int wheel) {
    BackendEvent e;
    e.type = type;
    e.point = screen;
    e.button = b;
    e.buttons = m_buttons;
    e.modifiers = m_modifiers;
    e.wheel_delta = wheel;
    m_events.push_back(e); // the window is found when the event is taken: windows may move meanwhile
}

void HeadlessBackend::mouse_move(Point screen) {
    push_mouse(BackendEventType::MouseMove, screen, MouseButton::None, 0);
}

void HeadlessBackend::mouse_down(Point screen, MouseButton b) {
    // Set before the event is built: a MouseDown already counts its own button as held, and a
    // MouseUp no longer does.
    m_buttons |= button_bit(b);
    push_mouse(BackendEventType::MouseDown, screen, b, 0);
}

void HeadlessBackend::mouse_up(Point screen, MouseButton b) {
    m_buttons &= ~button_bit(b);
    push_mouse(BackendEventType::MouseUp, screen, b, 0);
}

void HeadlessBackend::click(Point screen, MouseButton b) {
    mouse_move(screen);
    mouse_down(screen, b);
    mouse_up(screen, b);
}

void HeadlessBackend::wheel(Point screen, int notches) {
    push_mouse(BackendEventType::MouseWheel, screen, MouseButton::None, notches * 120);
}

// Neither this nor wait_event fills in a window for keys. Pressing a modifier's key does not
// change the modifiers either; only set_modifiers does.
void HeadlessBackend::key_down(unsigned vk, bool repeat) {
    BackendEvent e;
    e.type = BackendEventType::KeyDown;
    e.vk = vk;
    e.repeat = repeat;
    e.modifiers = m_modifiers;
    m_events.push_back(e);
}

void HeadlessBackend::key_up(unsigned vk) {
    BackendEvent e;
    e.type = BackendEventType::KeyUp;
    e.vk = vk;
    e.modifiers = m_modifiers;
    m_events.push_back(e);
}

void HeadlessBackend::key_press(unsigned vk) {
    key_down(vk);
    key_up(vk);
}

void HeadlessBackend::type_text(std::string_view utf8) {
    BackendEvent e;
    e.type = BackendEventType::Text;
    // The whole string travels in one event, not one per character.
    e.text = std::string(utf8);
    e.modifiers = m_modifiers;
    m_events.push_back(e);
}

// Only asks: the window stays until destroy_window is called for it.
void HeadlessBackend::request_close(NativeWindowId id) {
    BackendEvent e;
    e.type = BackendEventType::CloseRequest;
    e.window = id;
    m_events.push_back(e);
}

void HeadlessBackend::focus_window(NativeWindowId id, bool focused) {
    BackendEvent e;
    e.type = focused ? BackendEventType::FocusIn : BackendEventType::FocusOut;
    e.window = id;
    m_events.push_back(e);
}

void HeadlessBackend::move_window_by_user(NativeWindowId id, Point client_origin) {
    auto it = m_windows.find(id);
    if (it == m_windows.end()) return;
    Rect& c = it->second.desc.client;
    // The shift is worked out before c, a reference into the record, is overwritten. Client and
    // outer move by the same amount, so the frame keeps its thickness: a client going from x 10 to
    // 110 takes an outer left of 5 to 105.
    const int dx = client_origin.x - c.left, dy = client_origin.y - c.top;
    c = c.offset(dx, dy);
    it->second.desc.outer = it->second.desc.outer.offset(dx, dy);
    BackendEvent e;
    e.type = BackendEventType::Moved;
    e.window = id;
    e.point = client_origin;
    m_events.push_back(e);
}

// The top-left corner stays and desc changes at once, before the event is taken. The presented
// pixels keep their old size until the next present.
void HeadlessBackend::resize_window_by_user(NativeWindowId id, Size client) {
    auto it = m_windows.find(id);
    if (it == m_windows.end()) return;
    Rect& c = it->second.desc.client;
    c = Rect::from_xywh(c.left, c.top, client.cx, client.cy);
    BackendEvent e;
    e.type = BackendEventType::Resized;
    e.window = id;
    e.size = client;
    m_events.push_back(e);
}

namespace {
// Stacking: topmost windows (menus, tooltips) above all others, then the later raised.
std::pair<bool, std::uint64_t> stacking(const HeadlessBackend::Window& w) { return {w.desc.topmost, w.z}; }
} // namespace

// Takes a device point and tests client areas only, so a frame is never hit. 0 means no window,
// which is unambiguous because ids start at 1.
NativeWindowId HeadlessBackend::window_at(Point screen) const {
    NativeWindowId best = 0;
    const Window* best_w = nullptr;
    for (const auto& [id, w] : m_windows)
        if (w.desc.visible && platform::to_device(w.desc.client, m_scale).contains(screen) &&
            (!best_w || stacking(w) > stacking(*best_w))) {
            best = id;
            best_w = &w;
        }
    return best;
}

void HeadlessBackend::wall_clock_set() {
    BackendEvent e;
    e.type = BackendEventType::WallClock;
    m_events.push_back(e);
}

bool HeadlessBackend::set_wall_clock_alarm(std::int64_t delay_ms) {
    // A new alarm replaces the old one and a negative delay cancels it. At clock 1000 a delay of
    // 500 is due at 1500; a delay of 0 is due at the next wait.
    m_wall_due = delay_ms < 0 ? -1 : m_now + delay_ms;
    return true;
}

bool HeadlessBackend::wait_event(BackendEvent& out, int timeout_ms) {
    // The alarm comes like any event: when the clock has reached it, or while the wait would
    // sleep past it.
    if (m_wall_due >= 0 && m_events.empty() && auto_advance && timeout_ms > 0 && m_wall_due - m_now < timeout_ms) {
        // With the clock at 1000, the alarm due at 1200 and a timeout of 500, the clock stops at
        // 1200 and not 1500. An alarm due exactly at the end of the timeout is left for the next
        // call. The max keeps the clock from running backwards when the alarm is already overdue.
        m_now = std::max(m_now, m_wall_due);
    }
    if (m_wall_due >= 0 && m_now >= m_wall_due) {
        // Cleared first so that the alarm fires once. Its event queues behind those already
        // waiting.
        m_wall_due = -1;
        wall_clock_set();
    }
    const bool got = !m_events.empty();
    // A poll (timeout 0) is recorded only when it finds nothing. The time noted includes a jump to
    // the alarm but not the sleep that follows.
    if (timeout_ms != 0 || !got) waits.push_back({m_now, timeout_ms, got});
    if (!got) {
        // With auto_advance off the wait still returns at once, but the clock stands still.
        if (auto_advance && timeout_ms > 0) m_now += timeout_ms;
        // Nothing can ever arrive: a loop waiting without limit would hang, so it is told to end.
        if (timeout_ms < 0) {
            out = BackendEvent{};
            out.type = BackendEventType::Quit;
            return true;
        }
        return false;
    }
    out = m_events.front();
    m_events.pop_front();
    switch (out.type) {
    case BackendEventType::MouseMove:
    case BackendEventType::MouseDown:
    case BackendEventType::MouseUp:
    case BackendEventType::MouseWheel: {
        // Device pixels in, logical pixels out: the logical pixel the device pixel lies in.
        const Point device = out.point;
        // Floor, not truncation, matters left of or above the origin: at scale 2, device -1
        // belongs to logical -1, while truncation would give 0.
        auto logical = [this](int v) { return m_scale == 1.0 ? v : int(std::floor(v / m_scale)); };
        out.point = {logical(device.x), logical(device.y)};
        // Updated when the event is taken, not when injected, so cursor_position agrees with the
        // events the toolkit has seen.
        m_pointer = out.point;
        // A capturing window gets the event wherever the pointer is. The hit test needs the device
        // point, not the logical one just stored in out.
        out.window = captured ? captured : window_at(device);
        auto it = m_windows.find(out.window);
        if (it != m_windows.end()) {
            const Rect client = platform::to_device(it->second.desc.client, m_scale);
            // The offset is taken in device pixels and then scaled. At scale 1.5 with the client's
            // left at device 15, device 20 gives 5 / 1.5, so 3; device 14, possible under capture,
            // gives -1.
            out.client_point = {logical(device.x - client.left), logical(device.y - client.top)};
        } else {
            // Reached when nothing lies under the pointer or the captured id has no window.
            out.window = 0;
        }
        break;
    }
    default: break;
    }
    return true;
}

// ---- Windows ----------------------------------------------------------------------------------------

NativeWindowId HeadlessBackend::create_window(const NativeWindowDesc& desc) {
    NativeWindowId id = m_next_id++;
    Window w;
    w.desc = desc;
    // A new window starts above the others of its class, topmost or not.
    w.z = m_next_z++;
    m_windows.emplace(id, std::move(w));
    return id;
}

void HeadlessBackend::destroy_window(NativeWindowId id) {
    auto it = m_windows.find(id);
    if (it == m_windows.end()) return;
    if (it->second.pixels) cairo_surface_destroy(it->second.pixels);
    // Otherwise later mouse events would still aim at the dead id and end up with no window
    // instead of the one under the pointer.
    if (captured == id) captured = 0;
    m_windows.erase(it);
}

// Unlike the _by_user methods this queues no Moved or Resized event: the toolkit itself asked for
// the change.
void HeadlessBackend::set_window_bounds(NativeWindowId id, const Rect& client, const Rect& outer) {
    auto it = m_windows.find(id);
    if (it == m_windows.end()) return;
    it->second.desc.client = client;
    it->second.desc.outer = outer;
}

void HeadlessBackend::set_window_caption(NativeWindowId id, std::string_view utf8) {
    if (auto it = m_windows.find(id); it != m_windows.end()) it->second.desc.caption = std::string(utf8);
}

void HeadlessBackend::set_window_visible(NativeWindowId id, bool visible) {
    auto it = m_windows.find(id);
    if (it == m_windows.end()) return;
    it->second.desc.visible = visible;
    // Showing also raises, even a window that is already visible; hiding leaves its place and its
    // pixels alone.
    if (visible) it->second.z = m_next_z++;
}

void HeadlessBackend::set_window_icon(NativeWindowId id, const platform::Icon& icon) {
    if (auto it = m_windows.find(id); it != m_windows.end()) it->second.icon = icon;
}

void HeadlessBackend::set_window_alpha(NativeWindowId id, std::uint8_t alpha) {
    if (auto it = m_windows.find(id); it != m_windows.end()) it->second.desc.alpha = alpha;
}

void HeadlessBackend::set_window_state(NativeWindowId id, NativeWindowState state) {
    if (auto it = m_windows.find(id); it != m_windows.end()) it->second.desc.state = state;
}

void HeadlessBackend::set_window_frame(NativeWindowId id, const NativeWindowFrame& frame) {
    if (auto it = m_windows.find(id); it != m_windows.end()) {
        it->second.desc.frame = frame;
        // The flag is held twice, in the frame and in desc itself, and both must agree; size_hints
        // reads the frame's.
        it->second.desc.resizable = frame.resizable;
    }
}

HeadlessBackend::SizeHints HeadlessBackend::size_hints(NativeWindowId id) const {
    const Window* w = window(id);
    if (!w) return {};
    const NativeWindowFrame& f = w->desc.frame;
    const Size client{w->desc.client.width(), w->desc.client.height()};
    if (!f.resizable || w->desc.kind == NativeWindowKind::Popup) return {client, client};
    // The minimum is raised to at least 1 by 1, so an unset 0 by 0 becomes 1 by 1; the maximum is
    // passed on as it is.
    return {{std::max(1, f.min_client.cx), std::max(1, f.min_client.cy)}, f.max_client};
}

bool HeadlessBackend::decorated(NativeWindowId id) const {
    const Window* w = window(id);
    return w && w->desc.kind == NativeWindowKind::Normal && (w->desc.frame.caption || w->desc.frame.border);
}

void HeadlessBackend::activate_window(NativeWindowId id) {
    // Raises within the window's class only: a topmost window with z 2 still lies above an
    // ordinary one with z 9.
    if (auto it = m_windows.find(id); it != m_windows.end()) it->second.z = m_next_z++;
}

void HeadlessBackend::present(NativeWindowId id, cairo_surface_t* back_buffer, const Rect& dirty) {
    auto it = m_windows.find(id);
    if (it == m_windows.end() || !back_buffer) return;
    Window& w = it->second;
    const int bw = cairo_image_surface_get_width(back_buffer), bh = cairo_image_surface_get_height(back_buffer);
    if (!w.pixels || cairo_image_surface_get_width(w.pixels) != bw || cairo_image_surface_get_height(w.pixels) != bh) {
        if (w.pixels) cairo_surface_destroy(w.pixels);
        // Cairo clears a new image surface, so after a size change whatever lies outside the dirty
        // part reads as transparent until it is presented.
        w.pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bw, bh);
    }
    // Only the dirty part is copied, as a real screen would get it: a toolkit that forgets to
    // present something shows stale pixels here too. The pixels are copied as they are, at
    // whatever scale the back buffer has.
    const Size logical = platform::logical_size(back_buffer);
    const Rect r = dirty.intersect({0, 0, logical.cx, logical.cy});
    // Clipped again in device pixels, since the row copy below relies on px lying inside both
    // buffers however a fractional scale rounds.
    const Rect px = platform::to_device(r, platform::surface_scale(back_buffer)).intersect({0, 0, bw, bh});
    if (!px.is_empty()) {
        // Cairo wants a flush before its pixels are read directly, and mark_dirty after they are
        // written directly.
        cairo_surface_flush(back_buffer);
        const unsigned char* src = cairo_image_surface_get_data(back_buffer);
        unsigned char* dst = cairo_image_surface_get_data(w.pixels);
        // The two strides need not be equal, so rows are copied one by one, 4 bytes to a pixel.
        const int ss = cairo_image_surface_get_stride(back_buffer), ds = cairo_image_surface_get_stride(w.pixels);
        if (src && dst)
            for (int y = px.top; y < px.bottom; ++y)
                std::memcpy(dst + std::ptrdiff_t(y) * ds + px.left * 4, src + std::ptrdiff_t(y) * ss + px.left * 4,
                            std::size_t(px.width()) * 4);
        cairo_surface_mark_dirty(w.pixels);
    }
    // Counted even when the dirty part is empty after clipping. last_dirty is kept in logical
    // units.
    ++w.presents;
    w.last_dirty = r;
}

// Turning capture on takes it from any other holder; turning it off works only for the window that
// holds it.
void HeadlessBackend::capture_mouse(NativeWindowId id, bool on) {
    if (on)
        captured = id;
    else if (captured == id)
        captured = 0;
}

int HeadlessBackend::message_box(NativeWindowId owner, std::string_view caption_utf8, std::string_view text_utf8,
                                 unsigned type) {
    // No box is shown and no loop runs: the call is logged and the preset answer returned at once.
    message_boxes.push_back({owner, std::string(caption_utf8), std::string(text_utf8), type});
    return message_box_answer;
}

// ---- Reading back -------------------------------------------------------------------------------------

const HeadlessBackend::Window* HeadlessBackend::window(NativeWindowId id) const {
    // The pointer stays good until that window is destroyed, as a std::map does not move its
    // entries when others come or go.
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : &it->second;
}

std::vector<NativeWindowId> HeadlessBackend::windows() const {
    std::vector<NativeWindowId> ids;
    for (const auto& [id, w] : m_windows) ids.push_back(id);
    // Each z is handed out once by m_next_z, so no two windows tie and the order is definite.
    std::sort(ids.begin(), ids.end(), [this](NativeWindowId a, NativeWindowId b) {
        return stacking(m_windows.at(a)) < stacking(m_windows.at(b));
    });
    return ids;
}

namespace {
std::uint32_t unpremultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 0) return 0;
    if (a == 255) return p;
    // Adding a / 2 rounds to nearest: with alpha 128, a stored 64 gives (16320 + 64) / 128 = 128.
    // The cap covers a channel larger than its alpha, and alpha 0 has returned before the
    // division.
    auto ch = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (ch((p >> 16) & 0xFF) << 16) | (ch((p >> 8) & 0xFF) << 8) | ch(p & 0xFF);
}
} // namespace

std::uint32_t HeadlessBackend::window_pixel(NativeWindowId id, Point p) const {
    const Window* w = window(id);
    // 0 stands for an unknown window, one never presented and a point outside, and is also what a
    // fully transparent pixel gives.
    if (!w || !w->pixels) return 0;
    const int width = cairo_image_surface_get_width(w->pixels), height = cairo_image_surface_get_height(w->pixels);
    if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) return 0;
    const unsigned char* data = cairo_image_surface_get_data(w->pixels);
    const int stride = cairo_image_surface_get_stride(w->pixels);
    std::uint32_t v;
    std::memcpy(&v, data + std::ptrdiff_t(p.y) * stride + std::ptrdiff_t(p.x) * 4, 4);
    return unpremultiply(v);
}

Rect HeadlessBackend::device_client(NativeWindowId id) const {
    const Window* w = window(id);
    return w ? platform::to_device(w->desc.client, m_scale) : Rect{};
}

// Reads the top window alone, without its window alpha or anything beneath; screenshot is the one
// that blends.
std::uint32_t HeadlessBackend::screen_pixel(Point screen) const {
    NativeWindowId id = window_at(screen);
    if (!id) return 0xFF000000;
    const Rect client = device_client(id);
    return window_pixel(id, screen - Point{client.left, client.top});
}

std::vector<Rect> HeadlessBackend::screen_rects() const {
    if (m_scale == 1.0) return screens;
    std::vector<Rect> out;
    for (const Rect& s : screens) {
        auto logical = [this](int v) { return platform::to_logical(v, m_scale); };
        // Edges are converted rather than sizes, so two screens that share an edge still share it
        // after rounding.
        out.push_back({logical(s.left), logical(s.top), logical(s.right), logical(s.bottom)});
    }
    return out;
}

cairo_surface_t* HeadlessBackend::screenshot() const {
    Rect all;
    for (const Rect& s : screens) all = all.unite(s);
    cairo_surface_t* shot =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, all.width()), std::max(1, all.height()));
    cairo_t* cr = cairo_create(shot);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    // Bottom first, so each window paints over those below it.
    for (NativeWindowId id : windows()) {
        const Window& w = m_windows.at(id);
        if (!w.desc.visible || !w.pixels) continue;
        const Rect client = platform::to_device(w.desc.client, m_scale);
        // Subtracting the union's corner allows for screens left of or above the origin: with
        // all.left at -1920, a client at -1900 is painted at x 20.
        cairo_set_source_surface(cr, w.pixels, client.left - all.left, client.top - all.top);
        cairo_paint_with_alpha(cr, w.desc.alpha / 255.0);
    }
    cairo_destroy(cr);
    cairo_surface_flush(shot);
    return shot;
}

bool HeadlessBackend::save_png(const std::string& path) const {
    cairo_surface_t* shot = screenshot();
    const bool ok = cairo_surface_write_to_png(shot, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(shot);
    return ok;
}

} // namespace toolkit
