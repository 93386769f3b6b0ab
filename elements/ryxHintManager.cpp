#include "elements/ryxHintManager.h"

#include "elements/HintManagerIconData.h"
#include "platform/Picture.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"

#include <algorithm>
#include <cmath>

using namespace toolkit;
using platform::DC;
using platform::Rect;

namespace {

// ---- Module state ---------------------------------------------------------------------------------

struct TipWindowState {
    HWND window{};
    std::unique_ptr<DC> picture;
};

// Everything the module keeps between calls: the shared tooltip window and the global manager.
// Made when the module starts, or on first use by tests and tools that skip the module table;
// gone at the module's end, so that a later start finds neither an earlier tooltip nor manager.
struct HintManagerModuleData {
    TipWindowState tip;
    std::unique_ptr<TRyxHintManager> global;
};

HintManagerModuleData* g_data = nullptr;

HintManagerModuleData& Data() {
    if (!g_data) g_data = new HintManagerModuleData;
    return *g_data;
}

TipWindowState& tip_state() { return Data().tip; }

const DC* tip_picture() { return g_data ? g_data->tip.picture.get() : nullptr; }

void PaintTipWindow(toolkit::Control& window, DC& dc) {
    const DC* picture = tip_picture();
    if (!picture) return;
    const platform::Size s = picture->surface_size();
    dc.bit_blt(0, 0, std::min(s.cx, window.width()), std::min(s.cy, window.height()), *picture, 0, 0);
}

// ---- Text -----------------------------------------------------------------------------------------

// Replaces every occurrence of from by to, scanning on after each replacement (the replacement
// is never searched again, so "|" to CR LF and back ends).
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    if (from.empty()) return text;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Lines at CR LF, and at a CR or LF standing alone.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            lines.back() += c;
            continue;
        }
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        lines.emplace_back();
    }
    return lines;
}

std::string JoinBody(const std::vector<std::string>& lines) {
    std::string body;
    for (std::size_t i = 1; i < lines.size(); ++i) body += (i > 1 ? "\r\n" : "") + lines[i];
    return body;
}

// Around the icon and the text of a titled tooltip, and the width past which its body wraps.
constexpr int kPadding = 5;
constexpr int kIconSize = 16;
constexpr int kWrapRight = 1000;

platform::Size ScreenSize() { return {get_system_metrics(SM_CXSCREEN), get_system_metrics(SM_CYSCREEN)}; }

int WrapRight() {
    const int screen = ScreenSize().cx;
    return screen > 0 ? std::min(kWrapRight, screen - kPadding) : kWrapRight;
}

} // namespace

// ---- TToolTipsEx ------------------------------------------------------------------------------------

TToolTipsEx::TToolTipsEx(toolkit::Control* control, const TFontRec& font, std::uint32_t top_color,
                         std::uint32_t bottom_color, std::uint32_t border_color, const std::string& text,
                         std::uint32_t icon_kind)
    : Control(control), ControlHandle(control ? control->handle() : HWND{}),
      TopColor(platform::resolve_color(top_color)), BottomColor(platform::resolve_color(bottom_color)),
      BorderColor(platform::resolve_color(border_color)), Text(text),
      IconKind(static_cast<std::uint8_t>(std::min<std::uint32_t>(icon_kind, 5))), Font(font) {
    // Kinds 1 to 4 name the streams from the last one back: error, shield, warning, information.
    if (IconKind >= 1 && IconKind <= 4) {
        if (platform::MemoryStream* s = HintIconStream(static_cast<THintIcon>(4 - IconKind))) {
            s->seek(0);
            IconImage = platform::read_icon(s->remaining(), kIconSize);
        }
    } else if (IconKind == 5) {
        IconHandle = icon_kind;
    }
}

platform::LogFont TToolTipsEx::MakeLogFont(bool bold) const {
    platform::LogFont lf;
    lf.face = Font.Name;
    lf.height = PointsToPixels(Font.Size);
    lf.char_set = Font.CharSet;
    ApplyFontStyle(lf, bold ? fsBold : Font.Style);
    return lf;
}

std::vector<std::string> TToolTipsEx::Lines() const { return SplitLines(Text); }

int TToolTipsEx::TitleLeft() const { return IconKind != 0 ? 32 : SizeValue() + 3; }

int TToolTipsEx::BodyTop(DC& dc) const {
    // Below the title line also for fonts so small that 3 × size + 3 would reach into it.
    return std::max(3 * SizeValue() + 3, kPadding + dc.text_metrics().height);
}

void TToolTipsEx::MeasureText(DC& bitmap, Rect& r, const std::string& text) {
    const std::vector<std::string> lines = SplitLines(text);
    const int s = SizeValue();
    if (lines.size() < 2) {
        Rect t{0, 0, 1000, 1000};
        bitmap.draw_text(lines.front(), t, platform::DT_CALCRECT);
        // The text starts at x = 5: room for it and a margin, with or without an icon kind.
        r = {0, 0, t.width() + std::max(s + 3, kPadding + 1), std::max(2 * s + 3, t.height())};
    } else {
        // Each part where Render draws it, in the font it is drawn in.
        Rect title{TitleLeft(), kPadding, TitleLeft(), kPadding};
        bitmap.draw_text(lines.front(), title, platform::DT_CALCRECT);
        const int top = BodyTop(bitmap);
        const platform::Font regular(MakeLogFont(false));
        const platform::Font bold = bitmap.select_font(regular);
        Rect body{s + 3, top, std::max(s + 3, WrapRight()), top};
        bitmap.draw_text(JoinBody(lines), body, platform::DT_CALCRECT | platform::DT_WORDBREAK);
        bitmap.select_font(bold);
        const int icon_edge = IconKind != 0 ? kPadding + kIconSize : 0;
        r = {0, 0, std::max({title.right, body.right, icon_edge}) + kPadding,
             std::max({title.bottom, body.bottom, icon_edge}) + kPadding};
    }
    const platform::Size screen = ScreenSize();
    if (screen.cx > 0) r.right = std::min(r.right, screen.cx);
    if (screen.cy > 0) r.bottom = std::min(r.bottom, screen.cy);
    r.left = 0;
}

void TToolTipsEx::FillGradient(DC& canvas, const Rect& r, platform::ColorRef top_color,
                               platform::ColorRef bottom_color) {
    const int n = r.bottom - r.top;
    const double steps = n > 0 ? n : 1;
    const double dr = (platform::red_of(bottom_color) - platform::red_of(top_color)) / steps;
    const double dg = (platform::green_of(bottom_color) - platform::green_of(top_color)) / steps;
    const double db = (platform::blue_of(bottom_color) - platform::blue_of(top_color)) / steps;
    double red = platform::red_of(top_color), green = platform::green_of(top_color),
           blue = platform::blue_of(top_color);
    auto channel = [](double v) { return static_cast<std::uint8_t>(std::clamp(std::lrint(v), 0L, 255L)); };
    for (int i = 0; i <= n; ++i) {
        // A one-pixel pen line from (left, i) to (left + right, i), its end point left out.
        canvas.fill_rect({r.left, i, r.left + r.right, i + 1},
                         platform::Brush::solid(platform::rgb(channel(red), channel(green), channel(blue))));
        red += dr, green += dg, blue += db;
    }
}

void TToolTipsEx::DrawText(DC& dc, const std::vector<std::string>& lines) {
    const int s = SizeValue();
    dc.set_bk_mode(platform::TRANSPARENT);
    dc.set_text_color(Font.Color);
    if (lines.size() < 2) {
        Rect r{kPadding, 0, Width, Height};
        dc.draw_text(lines.front(), r, 0);
        return;
    }
    if (IconKind != 0) {
        const platform::Icon* icon = IconKind == 5 ? icon_from_handle(IconHandle) : &IconImage;
        dc.draw_icon_ex(kPadding, kPadding, icon ? *icon : platform::Icon{}, kIconSize, kIconSize, platform::DI_NORMAL);
    }
    Rect title{TitleLeft(), kPadding, Width, Height};
    dc.draw_text(lines.front(), title, 0);
    const int top = BodyTop(dc);
    dc.select_font(platform::Font(MakeLogFont(false)));
    // Wrapped where MeasureText wrapped it; a word wider than that is cut only by the bitmap.
    Rect body{s + 3, top, std::max(s + 3, WrapRight()), Height};
    dc.draw_text(JoinBody(lines), body, platform::DT_WORDBREAK | platform::DT_NOCLIP);
}

void TToolTipsEx::Render() {
    const std::vector<std::string> lines = Lines();
    const platform::Font font(MakeLogFont(lines.size() >= 2));
    auto measuring = DC::create_memory(10, 10);
    measuring->select_font(font);
    MeasureText(*measuring, TextRect, Text);
    Width = TextRect.right;
    Height = TextRect.bottom;

    auto bitmap = DC::create_memory(std::max(1, Width), std::max(1, Height));
    bitmap->fill_rect({0, 0, std::max(1, Width), std::max(1, Height)}, platform::Brush::solid(0xFFFFFF));
    bitmap->set_record(Record);
    bitmap->select_font(font);
    FillGradient(*bitmap, TextRect, TopColor, BottomColor);
    bitmap->select_brush(platform::Brush::null());
    bitmap->select_pen({platform::PenStyle::Solid, 1, BorderColor});
    bitmap->rectangle({0, 0, Width, Height});
    DrawText(*bitmap, lines);
    bitmap->set_record(nullptr);

    tip_state().picture = std::move(bitmap);
    TipWindow()->invalidate(false);
}

void TToolTipsEx::Place() {
    Rect c;
    if (!control_from(ControlHandle) || !get_window_rect(ControlHandle, c)) return;
    const platform::Size screen = ScreenSize();
    int left = screen.cx < c.left + Width ? screen.cx - Width - 2 : c.left;
    int top = screen.cy < c.bottom + 2 + Height ? c.top - Height - 2 : c.bottom + 2;
    // A tooltip as wide or as tall as the screen still starts on it.
    left = std::max(left, 0);
    top = std::max(top, 0);
    set_window_pos(TipWindow()->handle(), HWND_TOPMOST, left, top, Width, Height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// ---- TRyxHintManager ----------------------------------------------------------------------------------

TRyxHintManager::TRyxHintManager() {
    Api.Register = [this](toolkit::Control* c, const std::string& text) { return Register(c, text); };
    Api.Unregister = [this](void* handle) { Unregister(handle); };
    Api.UpdateHint = [this](toolkit::Control* c, const std::string& text) { UpdateHint(c, text); };
    Api.ShowHint = [this](toolkit::Control* c) { ShowHint(c); };
    Api.HideHint = [this] { HideHint(); };
}

TRyxHintManager::~TRyxHintManager() {
    // No control may call into a manager that is gone.
    RestoreHandlers();
    for (const THintItem& item : Hints)
        if (IsLive(item.Control, item.Handle)) item.Control->on_test_mouse_over = nullptr;
    if (Shown) HideHint();
}

void TRyxHintManager::SetDefaults() {
    Font = MakeFontRec("Tahoma", 8, 0, 0, 1);
    TopColor = platform::kSysInfoBk;
    BottomColor = platform::kSysInfoBk;
    BorderColor = 0x808080;
    IconKind = 0;
    ShowDelay = 1000;
    ShowTime = 5000;
}

bool TRyxHintManager::IsLive(const toolkit::Control* control, HWND handle) const {
    return control && control_from(handle) == control && !control->is_destroyed();
}

void TRyxHintManager::Purge() {
    std::erase_if(Hints, [this](const THintItem& item) { return !IsLive(item.Control, item.Handle); });
}

TRyxHintManager::THintItem* TRyxHintManager::Find(toolkit::Control* control) {
    Purge();
    auto it =
        std::find_if(Hints.begin(), Hints.end(), [control](const THintItem& item) { return item.Control == control; });
    return it == Hints.end() ? nullptr : &*it;
}

void* TRyxHintManager::Register(toolkit::Control* control, const std::string& text) {
    if (text.empty() || !control || control->is_destroyed()) return nullptr;
    const std::string stored = ReplaceAll(text, "\r\n", "|");
    // A control registered again keeps one entry, with the newer text.
    if (THintItem* item = Find(control))
        item->Text = stored;
    else
        Hints.push_back({stored, control, control->handle()});
    control->on_test_mouse_over = [this](toolkit::Control& c, Point) { return OnControlMouseOver(c); };
    return RegistrationHandle(control);
}

void* TRyxHintManager::RegistrationHandle(const toolkit::Control* control) {
    return control ? reinterpret_cast<void*>(static_cast<std::uintptr_t>(control->handle())) : nullptr;
}

void TRyxHintManager::Unregister(void* handle) {
    // By window handle, which no later window gets again: an element freed long after its
    // control ended cannot take away the entry of a newer control at the same address.
    const auto window = static_cast<HWND>(reinterpret_cast<std::uintptr_t>(handle));
    if (window == HWND{}) return;
    if (window == m_HoveredHandle) EndHover();
    if (toolkit::Control* c = control_from(window)) c->on_test_mouse_over = nullptr;
    std::erase_if(Hints, [window](const THintItem& item) { return item.Handle == window; });
}

void TRyxHintManager::UpdateHint(toolkit::Control* control, const std::string& text) {
    if (THintItem* item = Find(control)) item->Text = ReplaceAll(text, "\r\n", "|");
}

void TRyxHintManager::ShowHint(toolkit::Control* control) {
    const THintItem* item = Find(control);
    if (!item || !item->Control) return;
    const std::string text = ReplaceAll(item->Text, "|", "\r\n");
    Current = control;
    Tips.reset();
    Timer.reset();
    Tips = std::make_unique<TToolTipsEx>(control, Font, TopColor, BottomColor, BorderColor, text, IconKind);
    Timer = std::make_unique<toolkit::Timer>(100);
    Timer->set_on_tick([this] { OnTick(); });
    Timer->set_enabled(true);
    Elapsed = 0;
    Shown = false;
}

void TRyxHintManager::HideHint() {
    if (g_data)
        if (toolkit::Control* w = control_from(g_data->tip.window)) w->set_visible(false);
    if (Timer) Timer->set_enabled(false);
    Shown = false;
}

void TRyxHintManager::OnTick() {
    if (!Tips || !IsLive(Tips->Control, Tips->ControlHandle)) {
        EndHover();
        return;
    }
    if (Elapsed < INT32_MAX - 100) Elapsed += 100;
    if (Elapsed > ShowDelay && !Shown) {
        Tips->Render();
        Tips->Place();
        Tips->Render();
        Shown = true;
    }
    if (std::int64_t(Elapsed) > std::int64_t(ShowDelay) + ShowTime) {
        if (Timer) Timer->set_enabled(false);
        HideHint();
    }
}

bool TRyxHintManager::OnControlMouseOver(toolkit::Control& control) {
    // A hover whose control went away without a word ends here at the latest.
    if (HintActive && !IsLive(m_Hovered, m_HoveredHandle)) EndHover();
    if (!HintActive && Find(&control)) BeginHover(control);
    return true;
}

void TRyxHintManager::BeginHover(toolkit::Control& control) {
    m_Hovered = &control;
    m_HoveredHandle = control.handle();
    SavedMouseLeave = control.on_mouse_leave;
    control.on_mouse_leave = [this](toolkit::Control& c) { OnControlLeave(c); };
    SavedMouseDown = control.on_mouse_down;
    control.on_mouse_down = [this](toolkit::Control& c, MouseData& m) { OnControlMouseDown(c, m); };
    m_SavedDestroy = control.on_destroy;
    control.on_destroy = [this](toolkit::Control& c) { OnControlDestroyed(c); };
    HintActive = true;
    ShowHint(&control);
}

void TRyxHintManager::RestoreHandlers() {
    if (IsLive(m_Hovered, m_HoveredHandle)) {
        // These assignments may end the very handler that runs now: nothing of it is used after.
        m_Hovered->on_mouse_leave = SavedMouseLeave;
        m_Hovered->on_mouse_down = SavedMouseDown;
        m_Hovered->on_destroy = m_SavedDestroy;
    }
    m_Hovered = nullptr;
    m_HoveredHandle = {};
}

void TRyxHintManager::OnControlLeave(toolkit::Control& sender) {
    const auto previous = SavedMouseLeave;
    RestoreHandlers();
    HideHint();
    HintActive = false;
    if (previous) previous(sender);
}

void TRyxHintManager::OnControlMouseDown(toolkit::Control& sender, MouseData& mouse) {
    HideHint();
    if (const auto previous = SavedMouseDown) previous(sender, mouse);
}

void TRyxHintManager::EndHover() {
    RestoreHandlers();
    HideHint();
    HintActive = false;
    Current = nullptr;
    Tips.reset();
    Timer.reset();
}

void TRyxHintManager::OnControlDestroyed(toolkit::Control& control) {
    const auto previous = m_SavedDestroy;
    if (&control == m_Hovered) EndHover();
    std::erase_if(Hints, [&control](const THintItem& item) { return item.Control == &control; });
    if (previous) previous(control);
}

// ---- Module state ---------------------------------------------------------------------------------

toolkit::Control* TipWindow() {
    TipWindowState& s = tip_state();
    if (toolkit::Control* w = control_from(s.window)) return w;
    toolkit::Control* w = new_popup(Application::instance(), Rect::from_xywh(-100, -100, 100, 100));
    w->set_text("");
    w->set_ex_style(WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    w->on_paint = &PaintTipWindow;
    s.window = w->handle();
    return w;
}

const platform::DC* TipPicture() { return tip_picture(); }

void InitializeHintManagerModule() { Data(); }

void FinalizeHintManagerModule() {
    if (!g_data) return;
    // A global manager whose own end was skipped goes first: it may still hide the tooltip.
    FinalizeGlobalHintManager();
    destroy_window(g_data->tip.window);
    delete g_data;
    g_data = nullptr;
}

TRyxHintManager* GlobalHintManager() { return g_data ? g_data->global.get() : nullptr; }

namespace {

// The interface elements keep: it outlives the global manager, so an element freed after the
// manager's end (a test's, a tool's) unregisters into nothing instead of into freed memory.
THintApi& GlobalApi() {
    static THintApi api{
        [](toolkit::Control* c, const std::string& text) -> void* {
            TRyxHintManager* m = GlobalHintManager();
            return m ? m->Register(c, text) : nullptr;
        },
        [](void* handle) {
            if (TRyxHintManager* m = GlobalHintManager()) m->Unregister(handle);
        },
        [](toolkit::Control* c, const std::string& text) {
            if (TRyxHintManager* m = GlobalHintManager()) m->UpdateHint(c, text);
        },
        [](toolkit::Control* c) {
            if (TRyxHintManager* m = GlobalHintManager()) m->ShowHint(c);
        },
        [] {
            if (TRyxHintManager* m = GlobalHintManager()) m->HideHint();
        },
    };
    return api;
}

} // namespace

void InitializeGlobalHintManager() {
    HintManagerModuleData& data = Data();
    if (!data.global) {
        data.global = std::make_unique<TRyxHintManager>();
        data.global->SetDefaults();
    }
    SetGlobalHintApi(&GlobalApi());
}

// The manager is out of reach (GlobalHintManager() null) before its destructor runs.
void FinalizeGlobalHintManager() {
    if (GlobalHintApi() == &GlobalApi()) SetGlobalHintApi(nullptr);
    if (g_data) g_data->global.reset();
}
