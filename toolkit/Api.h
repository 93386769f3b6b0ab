#pragma once
// The Win32-style calls of the toolkit, under snake_case names: messages, geometry, painting,
// focus, capture, timers, properties and the system services that need the screen. Each takes
// a window handle and does nothing (answers 0 / false) for an invalid one.

#include "toolkit/Control.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// ---- Windows ----------------------------------------------------------------------------------------
Control* control_from(HWND h); // the control of a handle; null when it is not a window
// The live control at an address given as one by someone else; null when there is none.
Control* control_at(const void* object);
bool is_window(HWND h);
bool destroy_window(HWND h);
HWND get_parent(HWND h);
bool show_window(HWND h, int sw_command);
bool is_window_visible(HWND h);
bool enable_window(HWND h, bool enable);
std::intptr_t get_window_long(HWND h, int index);                      // GWL_STYLE, GWL_EXSTYLE, GWL_USERDATA, GWL_ID
std::intptr_t set_window_long(HWND h, int index, std::intptr_t value); // returns the previous value
bool set_prop(HWND h, std::string_view name, std::uintptr_t value);
std::uintptr_t get_prop(HWND h, std::string_view name);
std::uintptr_t remove_prop(HWND h, std::string_view name);
bool set_window_text(HWND h, std::string_view ansi);
std::string get_window_text(HWND h);
// SetLayeredWindowAttributes with LWA_ALPHA.
bool set_layered_window_attributes(HWND h, std::uint8_t alpha, std::uint32_t flags = LWA_ALPHA);
// The topmost visible window at a screen point (WindowFromPoint); disabled children are passed over.
HWND window_from_point(Point screen);

// ---- Messages ---------------------------------------------------------------------------------------
LRESULT send_message(HWND h, UINT msg, WPARAM wparam = 0, LPARAM lparam = 0);
bool post_message(HWND h, UINT msg, WPARAM wparam = 0, LPARAM lparam = 0);
void post_quit_message(int code);
// The same name always gets the same number, from 0xC000 on; an empty name gets 0.
UINT register_window_message(std::string_view name);
// Passes a message on along an element's handler chain: to the handler the element replaced, or
// to the control's own processing when there is none, so that every element can call it alike.
bool call_message_handler(const MessageHandler& h, Message& m, LRESULT& result);
void register_class(const WindowClass& cls);

// ---- Geometry ---------------------------------------------------------------------------------------
// SetWindowPos: the new place passes WM_WINDOWPOSCHANGING (whose handler may change or cancel it;
// the default processing then holds the size to the WM_GETMINMAXINFO limits) before it is
// applied; WM_MOVE and WM_SIZE follow a change.
bool set_window_pos(HWND h, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
bool move_window(HWND h, int x, int y, int cx, int cy, bool repaint = true);
bool get_window_rect(HWND h, Rect& screen_rect); // outer rectangle on the screen
bool get_client_rect(HWND h, Rect& client_rect);
bool client_to_screen(HWND h, Point& p);
bool screen_to_client(HWND h, Point& p);

// ---- Painting ---------------------------------------------------------------------------------------
// A null rect means the whole client area. The windows under the rect are repainted with it.
bool invalidate_rect(HWND h, const Rect* client_rect, bool erase);
// RedrawWindow with RDW_INVALIDATE | RDW_ALLCHILDREN (| RDW_ERASE).
bool invalidate_with_children(HWND h, bool erase);
bool update_window(HWND h);
// The DC of a WM_PAINT, WM_ERASEBKGND or WM_PRINTCLIENT message (its wParam).
inline platform::DC* dc_of(const Message& m) { return reinterpret_cast<platform::DC*>(m.wparam); }
inline WPARAM to_wparam(platform::DC* dc) { return reinterpret_cast<WPARAM>(dc); }

// ---- Input ------------------------------------------------------------------------------------------
HWND set_capture(HWND h); // returns the previous capture
bool release_capture();
HWND get_capture();
HWND set_focus(HWND h); // returns the previous focus
HWND get_focus();
// Watches the mouse's presses and releases (a popup that closes on a click outside it): each
// listener hears of a press before the control under the pointer gets it, and of a release after
// the control handled it; target is the control the message goes to. Returns the listener's id.
int add_press_listener(std::function<void(Control* target, bool down)> fn);
void remove_press_listener(int id);
// Calls fn whenever the local date may have changed: at local midnight and as soon as the wall
// clock is set (see WindowManager::add_date_listener). Returns the listener's id.
int add_date_listener(std::function<void()> fn);
void remove_date_listener(int id);
HWND get_active_window();
bool get_cursor_pos(Point& screen);
// LoadCursor(no module, id) is the id itself here; SetCursor shows it now.
void set_cursor(int idc);
CursorShape cursor_shape(int idc);
// GetKeyState for VK_SHIFT, VK_CONTROL, VK_MENU and the mouse buttons: bit 15 set while held.
std::int16_t get_key_state(unsigned vk);

// ---- Timers and time ----------------------------------------------------------------------------------
std::uintptr_t set_timer(HWND h, std::uintptr_t id, int ms, TimerProc proc = {});
bool kill_timer(HWND h, std::uintptr_t id);
std::uint32_t get_tick_count();

// ---- System services ----------------------------------------------------------------------------------
int get_system_metrics(int index);
platform::ColorRef get_sys_color(int index);
int screen_dpi();
std::vector<Rect> screen_rects();
// Whether any part of the rectangle lies on some screen.
bool on_some_screen(const Rect& screen_rect);
// The largest outer size of a top-level window (SM_CXMAXTRACK, SM_CYMAXTRACK): the desktop plus
// a sizing frame. Every top-level window is held to it, whatever its own limits say, and its
// position to +-kMaxWindowCoordinate (X11 keeps window positions in 16 bits).
Size max_track_size();
inline constexpr int kMaxWindowCoordinate = 32767;
// MessageBoxA: text and caption in the ANSI code page; returns IDOK, IDCANCEL, ...
int message_box(HWND owner, std::string_view text_ansi, std::string_view caption_ansi, unsigned type);
// Clipboard text in the ANSI code page.
std::string get_clipboard_text();
void set_clipboard_text(std::string_view ansi);
// The PRIMARY selection (X11's: what was last selected anywhere), in the code page as the
// clipboard's text is.
std::string get_primary_selection_text();
void set_primary_selection_text(std::string_view ansi);

// The frame widths (left, top, right, bottom) that a window with these style bits gets, as
// Windows 10 draws them at 96 DPI.
Rect nonclient_metrics(std::uint32_t style, std::uint32_t ex_style, bool top_level);

} // namespace toolkit
