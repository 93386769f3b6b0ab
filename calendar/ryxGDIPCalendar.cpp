#include "calendar/ryxGDIPCalendar.h"

#include "calendar/CalendarAccessible.h"
#include "gdip/TKTextBox.h"
#include "platform/SystemColors.h"
#include "toolkit/Accessible.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/ListBox.h"
#include "toolkit/Menu.h"
#include "toolkit/Tracker.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

using namespace Gdiplus;

namespace {

constexpr int kHeaderHeight = 20; // the header and the weekday row
constexpr int kArrowWidth = 16;
constexpr std::uint32_t kWeekendColor = 0x0000FF; // red
constexpr unsigned kVkSpace = 0x20;
constexpr int kYearTypingMs = 1000; // digits typed into the year list further apart start a new year

// The arrows are centred across; the caption in both directions.
constexpr unsigned kArrowFormat = platform::DT_CENTER | platform::DT_SINGLELINE | platform::DT_NOPREFIX;
constexpr unsigned kCaptionFormat = kArrowFormat | platform::DT_VCENTER;

// The calendars alive, for the start callback: it may come after a calendar has gone.
std::set<const TRyxGDIPCalendar*>& LiveCalendars() {
    static std::set<const TRyxGDIPCalendar*> live;
    return live;
}

// Reads leading decimal digits, so "12x" gives 12. When nothing can be read or the number
// overflows, from_chars leaves value untouched and the fallback comes back. The callers pass 0,
// which is neither a valid year nor a valid day, so the model then changes nothing.
int ParseNumber(const std::string& text, int fallback) {
    int value = fallback;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

TCalendarLayout CalendarLayout(std::int32_t width, std::int32_t height, std::int32_t spacing) {
    const std::int64_t b = std::max(spacing, 0);
    TCalendarLayout l;
    // 64-bit, so that far-off sizes saturate instead of wrapping.
    l.RowHeight = std::int32_t(std::max<std::int64_t>(0, (std::int64_t(height) - 2 * std::int64_t(kHeaderHeight)) / 6));
    l.CellWidth = std::int32_t(std::max<std::int64_t>(0, (std::int64_t(width) - 7 * b) / 7));
    l.CellHeight = std::int32_t(std::max<std::int64_t>(0, l.RowHeight - 2 * b));
    l.Width = std::int32_t(std::min<std::int64_t>(INT32_MAX, 7 * std::int64_t(l.CellWidth) + 8 * b));
    l.Height = 6 * l.RowHeight + 2 * kHeaderHeight;
    return l;
}

TRyxGDIPCalendar::~TRyxGDIPCalendar() {
    LiveCalendars().erase(this);
    ForgetParts();
}

// The links are filled once every element exists, and answer once the program starts.
void TRyxGDIPCalendar::StartCallback(void* object) {
    auto* calendar = static_cast<TRyxGDIPCalendar*>(object);
    if (LiveCalendars().count(calendar)) calendar->ConnectTargetKeys();
}

// The toolkit controls the calendar made answer to it through their notifications; they go
// with the calendar's control, after this object.
void TRyxGDIPCalendar::ForgetParts() {
    if (!Control) return;
    ForgetCalendarDescription(*this);
    for (toolkit::Label* l : {CaptionLabel, PreviousMonthLabel, NextMonthLabel, PreviousYearLabel, NextYearLabel}) {
        if (!l) continue;
        l->on_mouse_up = nullptr;
        l->on_mouse_enter = nullptr;
        l->on_mouse_leave = nullptr;
    }
    if (YearList) {
        YearList->on_item_dblclk = nullptr;
        YearList->on_key_down = nullptr;
    }
    if (MonthMenu) MonthMenu->on_item = nullptr;
    Model.OnShow = nullptr;
    if (m_press_listener) toolkit::remove_press_listener(m_press_listener);
    m_press_listener = 0;
    if (m_date_listener) toolkit::remove_date_listener(m_date_listener);
    m_date_listener = 0;
    // The parts go after this object: none of their hooks may reach it.
    auto unhook = [](toolkit::Control* c) {
        if (!c) return;
        c->on_mouse_wheel = nullptr;
        c->on_key_down = nullptr;
    };
    unhook(Control);
    for (auto& p : Panels)
        if (p) unhook(p->Control);
    for (auto& l : WeekdayLabels)
        if (l) unhook(l->Control);
    for (auto& b : DayCells)
        if (b) unhook(b->Control);
}

// ---- Init -----------------------------------------------------------------------------------------

void TRyxGDIPCalendar::Init() {
    Control = toolkit::new_panel(Parent);
    TRyxWin::Init();
    if (!Control) return;
    Model.SetChangeLink(&OnChange);
    Model.OnShow = [this] { ShowCells(); };
    Control->set_spacing(0); // the rows keep the spacing inside themselves
    if (DoubleBuffered) Control->set_double_buffered(true);
    CornerSizes = MakeCornerSizes(RoundSize, RoundTopLeft, RoundTopRight, RoundBottomRight, RoundBottomLeft);
    ResolvedTopColor = platform::resolve_color(TopColor);
    ResolvedBottomColor = platform::resolve_color(BottomColor);
    if (AutoTextColors) OtherMonthTextColor = ShiftColor(DayBottomColor, 80, true);
    Control->on_paint = [this](toolkit::Control& c, platform::DC& dc) { PaintBackground(c, dc); };
    LeaveErasing(Control);
    // The rows and what they hold are drawn elements and labels that begin with the picture
    // under them.
    Control->set_children_paint_over_first(true);

    const TCalendarLayout layout = CalendarLayout(Control->width(), Control->height(), Spacing);
    RowHeight = layout.RowHeight;
    CellWidth = layout.CellWidth;
    Control->set_width(layout.Width);
    const toolkit::Tracker alive(Control);
    for (int row = 0; row < 8 && alive.exists(); ++row) MakePanel(row);
    if (alive.deleted()) return;
    HookWheel(Control);
    m_press_listener =
        toolkit::add_press_listener([this](toolkit::Control* target, bool down) { MousePressed(target, down); });
    m_date_listener = toolkit::add_date_listener([this] { TodayMayHaveMoved(); });
    LiveCalendars().insert(this);
    AddStartCallback(&TRyxGDIPCalendar::StartCallback, this);
    DescribeCalendar(*this);
    Model.ShowDate(CurrentDateTime());
    Control->invalidate_all(true);
    Control->set_height(layout.Height);
}

void TRyxGDIPCalendar::MakePanel(int row) {
    auto panel = std::make_unique<TRyxGDIPPanel>(Control);
    panel->TopColor = TopColor;
    panel->BottomColor = BottomColor;
    panel->TopAlpha = 0;
    panel->BottomAlpha = 0;
    panel->Spacing = std::max(Spacing, 0);
    panel->Height = row < 2 ? kHeaderHeight : RowHeight;
    panel->Align = TRyxWin::AlignTop;
    panel->Init();
    toolkit::Control* c = panel->Control;
    LeaveErasing(c);
    Panels[std::size_t(row)] = std::move(panel);
    if (!c) return;
    c->set_children_paint_over_first(true);
    HookWheel(c);
    if (row == 0)
        MakeHeader(c);
    else if (row == 1)
        MakeWeekdayLabels(c);
    else
        for (int k = 0; k < 7; ++k) MakeDayCell(c, (row - 2) * 7 + k + 1);
}

// One maker serves the four arrows: op is a pointer to the model's navigation method, copied into
// the release handler and called inside Navigate.
toolkit::Label* TRyxGDIPCalendar::MakeArrow(toolkit::Control* panel, const char* text, toolkit::Align align,
                                            bool (TDateModel::*op)()) {
    toolkit::Label* l = toolkit::new_label(panel, text);
    l->set_transparent(true);
    l->set_text_format(kArrowFormat);
    l->set_width(kArrowWidth);
    l->set_align(align);
    l->on_mouse_up = [this, op](toolkit::Control&, toolkit::MouseData&) {
        Navigate([this, op] { return (Model.*op)(); });
    };
    l->on_mouse_enter = [this](toolkit::Control& c) { c.set_font_color(ArrowHotColor); };
    // Font.Color is read when the pointer leaves, so a colour changed after Init takes effect
    // here.
    l->on_mouse_leave = [this](toolkit::Control& c) { c.set_font_color(Font.Color); };
    return l;
}

// Made in this order, so that the alignment reads "<<", "<", caption, ">", ">>". The labels take
// the header panel's font, which comes from an empty font record.
void TRyxGDIPCalendar::MakeHeader(toolkit::Control* panel) {
    PreviousYearLabel = MakeArrow(panel, "<<", toolkit::Align::Left, &TDateModel::PreviousYear);
    PreviousMonthLabel = MakeArrow(panel, "<", toolkit::Align::Left, &TDateModel::PreviousMonth);
    NextYearLabel = MakeArrow(panel, ">>", toolkit::Align::Right, &TDateModel::NextYear);
    NextMonthLabel = MakeArrow(panel, ">", toolkit::Align::Right, &TDateModel::NextMonth);
    CaptionLabel = toolkit::new_label(panel, "");
    CaptionLabel->set_transparent(true);
    CaptionLabel->set_text_format(kCaptionFormat);
    CaptionLabel->set_height(24 - 2 * std::max(Spacing, 0));
    // Takes the width the four arrows leave over, which is why the caption is made last.
    CaptionLabel->set_align(toolkit::Align::Client);
    CaptionLabel->on_mouse_up = [this](toolkit::Control&, toolkit::MouseData& m) { CaptionReleased(m.x); };
}

void TRyxGDIPCalendar::MakeWeekdayLabels(toolkit::Control* panel) {
    const std::array<std::string, 7> names = Model.WeekdayNames();
    for (int k = 0; k < 7; ++k) {
        auto label = std::make_unique<TRyxGDIPLabel>(panel);
        label->Align = TRyxWin::AlignLeft;
        label->Width = CellWidth;
        label->Height = 24;
        label->HorzAlign = gdip::TRyxTextBox::HorzCentre;
        label->VertAlign = gdip::TRyxTextBox::VertCentre;
        label->Caption = names[std::size_t(k)];
        if (k >= 5) label->Font.Color = kWeekendColor;
        label->Init();
        LeaveErasing(label->Control);
        HookWheel(label->Control);
        if (label->Control) label->Control->invalidate();
        WeekdayLabels[std::size_t(k)] = std::move(label);
    }
}

void TRyxGDIPCalendar::MakeDayCell(toolkit::Control* panel, int cell) {
    auto b = std::make_unique<TRyxGDIPButton>(panel);
    b->Font = Font;
    b->Width = CellWidth;
    b->Align = TRyxWin::AlignLeft;
    b->TopColor = DayTopColor;
    b->BottomColor = DayBottomColor;
    b->HotColor = SelectedTopColor;
    b->HighlightColor = SelectedBottomColor;
    b->TextFromColor = AutoTextColors;
    b->TopAlpha = 255;
    b->BottomAlpha = 255;
    b->RoundSize = DayRoundSize;
    b->RoundTopLeft = DayRoundTopLeft;
    b->RoundTopRight = DayRoundTopRight;
    b->RoundBottomRight = DayRoundBottomRight;
    b->RoundBottomLeft = DayRoundBottomLeft;
    b->Border = Border;
    b->ButtonMode = TRyxGDIPButton::ModeGroup;
    const auto index = std::uint16_t(cell);
    b->OnDblClick = MakeLink(index, &TRyxGDIPCalendar::CellDoubleClicked, this);
    b->OnMouseDown = MakeLink(index, &TRyxGDIPCalendar::CellPressed, this);
    b->OnMouseUp = MakeLink(index, &TRyxGDIPCalendar::CellReleased, this);
    b->OnKeyUp = MakeLink(index, &TRyxGDIPCalendar::CellKeyUp, this);
    b->Init();
    LeaveErasing(b->Control);
    HookWheel(b->Control);
    if (toolkit::Control* c = b->Control) {
        auto own_paint = c->on_paint;
        c->on_paint = [this, own_paint, cell](toolkit::Control& ctl, platform::DC& dc) {
            if (own_paint) own_paint(ctl, dc);
            if (ShowsTodayMark(cell)) PaintTodayMark(cell);
        };
        // The day keys come first; what they leave goes to the cell's own handling.
        auto own = c->on_key_down;
        c->on_key_down = [this, own](toolkit::Control& ctl, int& key, unsigned shift) {
            if (CellKey(key, shift)) {
                key = 0; // no character follows, and nothing else sees the key
                return;
            }
            if (own) own(ctl, key, shift);
        };
    }
    DayCells[std::size_t(cell - 1)] = std::move(b);
}

// ---- Background -------------------------------------------------------------------------------------

void TRyxGDIPCalendar::PaintBackground(toolkit::Control& control, platform::DC&) {
    PaintParentBackgroundFirst(&control);
    const platform::Size cs = control.client_size();
    const std::int32_t w = cs.cx - MarginLeft - MarginRight, h = cs.cy - MarginTop - MarginBottom;
    const ARGB solid = ToARGB(platform::resolve_color(SolidColor), 255);
    const ARGB top = Gradient ? ToARGB(ResolvedTopColor, std::uint8_t(TopAlpha)) : solid;
    const ARGB bottom = Gradient ? ToARGB(ResolvedBottomColor, std::uint8_t(BottomAlpha)) : solid;
    const ARGB outline = ToARGB(ShiftColor(BottomColor, 48, false), std::uint8_t(TopAlpha));
    // The background under the day cells is the same on every repaint but the first.
    TLookKey key;
    key.Add(cs.cx).Add(cs.cy).Add(w).Add(h).Add(top).Add(bottom).Add(outline).Add(Border);
    key.Add(CornerSizes.TopLeft).Add(CornerSizes.TopRight).Add(CornerSizes.BottomRight).Add(CornerSizes.BottomLeft);
    platform::DC* dc = control.canvas().dc();
    const platform::Rect area = control.client_rect();
    if (m_Look.Restore(dc, area, key)) return;
    if (auto g = CanvasGraphics(&control)) {
        TGdipPtr<GpPath> path(RoundRectPath(0, 0, w, h, CornerSizes));
        FillGradientPath(g.get(), path.get(), w, h, top, bottom, Border, outline);
    }
    m_Look.Keep(dc, area, key);
}

// ---- Showing a date -----------------------------------------------------------------------------------

void TRyxGDIPCalendar::ShowCells() {
    m_shown = true;
    m_today = std::trunc(CurrentDateTime());
    CalendarNamesChanged(*this);
    for (int c = 1; c <= kGridCells; ++c) ShowCell(c);
    CalendarStatesChanged(*this);
    if (CaptionLabel) CaptionLabel->set_text(Model.HeaderText());
    if (Control) Control->invalidate_all(true);
}

void TRyxGDIPCalendar::ShowCell(int cell) {
    TRyxGDIPButton* b = DayCells[std::size_t(cell - 1)].get();
    toolkit::Control* c = b ? b->Control : nullptr;
    if (!c) return;
    const TDayCell& day = Model.Cells()[std::size_t(cell - 1)];
    // The 42 cells are one stop for Tab, the checked day, as a group of radio buttons is:
    // otherwise Tab would walk some 250 cells across the window.
    c->set_tab_stop(day.Selected);
    b->Caption = day.Number;
    b->Highlight = false;
    // A day of a neighbouring month gets its number and dimmed colour and is done: no mark,
    // highlight or focus.
    if (day.Kind != TDayKind::CurrentMonth) {
        c->set_text(day.Number);
        b->Font.Color = OtherMonthTextColor;
        c->set_font_color(OtherMonthTextColor);
        b->TextBaseColor = OtherMonthTextColor;
        return;
    }
    // Cells are reused, so this one may still carry the colour of another month's day or of an
    // earlier selection.
    b->Font.Color = Font.Color;
    c->set_font_color(Font.Color);
    if (AutoTextColors) b->TextBaseColor = DayBottomColor;
    if (!day.Selected) return;
    c->set_prop("LOCK", 1);
    b->Highlight = true;
    // A hidden calendar (the drop-down before it is shown) leaves the focus where it is.
    if (Control && Control->visible()) c->set_focus();
    b->Font.Color = SelectedTextColor;
    c->set_font_color(SelectedTextColor);
    b->HighlightTextColor = SelectedTextColor;
}

// Takes in all rows: going from cell 10 in the second row to cell 20 in the third would otherwise
// leave both marked.
void TRyxGDIPCalendar::ClearMarks() {
    for (auto& b : DayCells)
        if (b && b->Control) b->Control->set_prop("LOCK", 0);
}

// The operation's result is not used; m_shown decides. NextYear in 9999, for example, never
// reaches ShowDate, so the flag stays false and ShowCells puts back the mark ClearMarks removed.
template <class Op> void TRyxGDIPCalendar::Navigate(Op op) {
    m_shown = false;
    ClearMarks();
    op();
    // An operation that changed nothing (a date beyond the years there are) showed nothing:
    // the selected cell gets its mark back.
    if (!m_shown) ShowCells();
}

// ---- Gestures -------------------------------------------------------------------------------------------

void TRyxGDIPCalendar::CaptionReleased(int x) {
    if (!CaptionLabel) return;
    // The right half opens the years and the left half the months; the middle pixel counts as
    // left. At width 101, x = 50 gives months and 51 gives years.
    if (x > CaptionLabel->width() / 2)
        ShowYearList();
    else
        ShowMonthMenu();
}

void TRyxGDIPCalendar::ShowYearList() {
    if (!YearListCreated) {
        YearListCreated = true;
        YearList = toolkit::new_list_box(Control);
        YearList->set_visible(false); // the toggle below shows it
        platform::LogFont lf = Control->font();
        lf.face = "Arial";
        lf.weight = 400;
        lf.italic = lf.underline = lf.strike_out = false;
        YearList->set_font(lf);
        // Directly under the caption, as wide as it.
        const platform::Point at = Control->screen_to_client(CaptionLabel->client_to_screen({0, 0}));
        const int height = int(std::lrint(Control->height() / 1.3)); // a half to the even neighbour
        YearList->set_bounds(
            platform::Rect::from_xywh(at.x, at.y + CaptionLabel->height(), CaptionLabel->width(), height));
        for (const std::string& year : Model.YearEntries()) YearList->add(year);
        YearList->on_item_dblclk = [this](toolkit::ListBox&) { YearPicked(); };
        YearList->on_key_down = [this](toolkit::Control&, int& key, unsigned) {
            if (YearListKey(key)) key = 0;
        };
    }
    if (!YearList) return;
    // The press that began this release closed the list already: the release leaves it closed.
    const bool shown = YearList->visible() || m_list_closed_by_press;
    m_list_closed_by_press = false;
    const bool had_focus = YearList->focused();
    YearList->set_visible(!shown);
    // Closed under the keyboard's user, the list gives the focus back to the day.
    if (shown && had_focus) FocusSelectedCell();
    YearList->set_current(Model.YearEntryIndex());
    if (YearList->visible()) YearList->bring_to_front();
}

void TRyxGDIPCalendar::ShowMonthMenu() {
    if (!MonthMenuCreated) {
        MonthMenuCreated = true;
        MonthMenu = toolkit::new_popup_menu(CaptionLabel);
        const auto& names = Model.MonthNameList();
        for (std::size_t i = 0; i < names.size(); ++i) MonthMenu->append(toolkit::UINT(i + 1), names[i]);
        // The commands are numbered from 1, but the handler passes the entry's position, which
        // ChooseMonth takes with January as 0.
        MonthMenu->on_item = [this](toolkit::PopupMenu&, int pos) {
            Navigate([this, pos] { return Model.ChooseMonth(pos); });
        };
    }
    if (!MonthMenu) return;
    // At the bottom edge of the header, b - 8 pixels right of the caption's left edge.
    const int b = std::max(Spacing, 0);
    // Passing the label's own left and top counts its offset in the header twice; the subtraction
    // below takes the horizontal part back. With spacing 2 the caption starts at 2 + 16 + 2 + 16 +
    // 2 = 38, and 38 - 44 = -6, which is b - 8.
    platform::Point at = CaptionLabel->client_to_screen({CaptionLabel->left(), CaptionLabel->top()});
    at.x -= 2 * b + 40;
    at.y += CaptionLabel->height();
    MonthMenu->track(at, toolkit::TPM_LEFTALIGN | toolkit::TPM_TOPALIGN | toolkit::TPM_LEFTBUTTON);
}

void TRyxGDIPCalendar::YearPicked() {
    if (!YearList) return;
    const int year = ParseNumber(YearList->item_text(YearList->current()), 0);
    Navigate([this, year] {
        // Hidden before the year changes, so the list is already gone when the selected cell takes
        // the focus and OnChange fires.
        YearList->set_visible(false);
        return Model.ChooseYear(year);
    });
}

void TRyxGDIPCalendar::CellPressed(TData&, std::uint16_t cell) { CellGesture(TDayGesture::Press, cell); }

void TRyxGDIPCalendar::CellReleased(TData&, std::uint16_t cell) { CellGesture(TDayGesture::Release, cell); }

void TRyxGDIPCalendar::CellKeyUp(TData& data, std::uint16_t cell) {
    CellGesture(ToInteger(data) == std::int32_t(kVkSpace) ? TDayGesture::SpaceUp : TDayGesture::OtherKeyUp, cell);
}

void TRyxGDIPCalendar::CellDoubleClicked(TData&, std::uint16_t cell) { CellGesture(TDayGesture::DoubleClick, cell); }

// Every gesture on a day cell goes through the one table of calendar/DayCellRules.
void TRyxGDIPCalendar::CellGesture(TDayGesture gesture, int cell) {
    const TDayCellRule& rule = DayCellRuleFor(gesture, m_picked_cell == cell);
    switch (rule.Then) {
    case TPickMemory::Forget: m_picked_cell = 0; break;
    case TPickMemory::RememberThis: m_picked_cell = cell; break;
    case TPickMemory::Keep: break;
    }
    switch (rule.Action) {
    case TDayAction::Nothing: break;
    case TDayAction::SelectDay: SelectCell(cell); break;
    case TDayAction::KeepDate: Navigate([] { return false; }); break;
    case TDayAction::Pick: Pick(); break;
    }
}

void TRyxGDIPCalendar::SelectCell(int cell) {
    if (cell < 1 || cell > kGridCells) return;
    const TDayCell& day = Model.Cells()[std::size_t(cell - 1)];
    // Kind and number are copied out first, because day refers into the model's grid, which is
    // rewritten while the operation runs.
    const TDayKind kind = day.Kind;
    const int number = ParseNumber(day.Number, 0);
    Navigate([this, kind, number] { return Model.SelectDay(kind, number); });
}

// The pick: a double click of any button on a day cell, after its first release selected the day.
void TRyxGDIPCalendar::Pick() {
    const std::string text = Model.DateText();
    if (toolkit::Control* target = Target()) {
        const toolkit::Tracker alive(Control);
        target->set_text(text); // the target's change notification may end the calendar
        if (HideOnPick && alive.exists()) {
            m_dropped = false;
            Control->set_visible(false);
            // The drop-down closed: typing goes on where the date went.
            if (toolkit::Control* back = Target()) back->set_focus();
        }
    }
    FireEvent(OnDblClick, text);
}

// ---- Drop-down --------------------------------------------------------------------------------------------

toolkit::Control* TRyxGDIPCalendar::Target() { return toolkit::control_at(ReadObject(TargetControl, "")); }

void TRyxGDIPCalendar::DropDown(TData&, std::uint16_t) {
    toolkit::Control* target = Target();
    if (!target) return;
    const platform::Point origin = target->client_to_screen({0, 0});
    const std::uint32_t x = std::uint16_t(origin.x), y = std::uint16_t(origin.y + target->height());
    TData at;
    // Packed in the form DropDownAt unpacks: a target at screen (300, 200) and 22 high gives x =
    // 300, y = 222, so 222 * 65536 + 300 = 14549292.
    SetInteger(at, std::int32_t((y << 16) | x));
    DropDownAt(at, 0);
}

void TRyxGDIPCalendar::DropDownAt(TData& data, std::uint16_t) {
    if (!Control) return;
    const toolkit::Tracker alive(Control);
    // A press outside the drop-down closed it already when that press was on what drops it
    // down ("Cal"): the click then closes it, as it always did, rather than opening it again.
    const bool shown = Control->visible() || m_drop_closed_by_press;
    m_drop_closed_by_press = false;
    if (shown) {
        m_dropped = false;
        Control->set_visible(false);
        if (toolkit::Control* target = Target()) {
            target->set_focus();
            target->invalidate();
        }
    } else {
        m_dropped = true;
        Control->set_visible(true);
        if (alive.exists()) Control->bring_to_front();
    }
    if (alive.deleted()) return;
    const auto v = std::uint32_t(ToInteger(data));
    // The screen point in the parent's client coordinates.
    platform::Point p{};
    if (toolkit::Control* parent = Control->parent()) p = parent->screen_to_client({0, 0});
    TData left, top;
    SetInteger(left, std::int32_t(v & 0xFFFF) + p.x);
    SetInteger(top, std::int32_t(v >> 16) + p.y);
    SetLeft(left, 0);
    SetTop(top, 0);
}

// ---- Keyboard ---------------------------------------------------------------------------------------------

namespace {
constexpr unsigned kVkNumpad0 = 0x60;

bool Held(unsigned shift, toolkit::WPARAM bit) { return (shift & bit) != 0; }
} // namespace

// The keys of a focused day cell. Each move is one date change through the model, as a click
// is, so OnChange fires once and the focus follows the selected day to its new cell.
bool TRyxGDIPCalendar::CellKey(int key, unsigned shift) {
    const bool alt = Held(shift, toolkit::MK_ALT), ctrl = Held(shift, toolkit::MK_CONTROL);
    const bool with_shift = Held(shift, toolkit::MK_SHIFT);
    auto move = [this](auto op) {
        Navigate(op);
        return true;
    };
    const TDateValue date = std::trunc(Model.Date());
    const int weekday = WeekdayOf(date);
    switch (unsigned(key)) {
    case toolkit::VK_LEFT:
    case toolkit::VK_RIGHT:
    case toolkit::VK_UP:
        if (alt) return false;
        return move([this, key] {
            return Model.MoveDays(key == int(toolkit::VK_LEFT) ? -1 : key == int(toolkit::VK_RIGHT) ? 1 : -7);
        });
    case toolkit::VK_DOWN:
        if (alt) {
            OpenYearListByKey();
            return true;
        }
        return move([this] { return Model.MoveDays(7); });
    case toolkit::VK_F4:
        if (alt || ctrl) return false;
        OpenYearListByKey();
        return true;
    case toolkit::VK_PRIOR:
    case toolkit::VK_NEXT: {
        if (alt) return false;
        const int step = key == int(toolkit::VK_PRIOR) ? -1 : 1;
        return move([this, step, with_shift] { return with_shift ? Model.MoveYears(step) : Model.MoveMonths(step); });
    }
    case toolkit::VK_HOME:
        if (alt) return false;
        if (ctrl) return move([this] { return Model.ChooseDate(CurrentDateTime()); });
        return move([this, date, weekday] { return Model.ChooseDate(date - (weekday - 1)); });
    case toolkit::VK_END:
        if (alt || ctrl) return false;
        return move([this, date, weekday] { return Model.ChooseDate(date + (7 - weekday)); });
    case toolkit::VK_RETURN:
        if (alt) return false;
        Pick();
        return true;
    case toolkit::VK_APPS: OpenMonthMenuByKey(); return true;
    case toolkit::VK_F10:
        if (!with_shift) return false;
        OpenMonthMenuByKey();
        return true;
    case toolkit::VK_ESCAPE:
        if (!m_dropped) return false;
        HideDropDown();
        return true;
    default: return false;
    }
}

void TRyxGDIPCalendar::OpenMonthMenuByKey() {
    if (!CaptionLabel) return;
    ShowMonthMenu();
    // It starts on the shown month: Enter at once chooses what is shown.
    if (MonthMenu && MonthMenu->is_open()) MonthMenu->highlight_item(Model.Month() - 1);
}

void TRyxGDIPCalendar::OpenYearListByKey() {
    if (!CaptionLabel) return;
    if (!YearList || !YearList->visible()) ShowYearList();
    if (!YearList || !YearList->visible()) return;
    YearList->set_current(Model.YearEntryIndex());
    m_typed_year.clear();
    YearList->set_focus();
}

// Up, Down, Page Up, Page Down, Home and End are the list's own.
bool TRyxGDIPCalendar::YearListKey(int key) {
    if (!YearList) return false;
    if (key == int(toolkit::VK_RETURN)) {
        const int year = ParseNumber(YearList->item_text(YearList->current()), 0);
        if (year == 0) return true;
        // A key chooses the year: no double click's release is on its way to the grid.
        Navigate([this, year] {
            YearList->set_visible(false);
            return Model.ChooseYear(year, false);
        });
        FocusSelectedCell();
        return true;
    }
    if (key == int(toolkit::VK_ESCAPE)) {
        YearList->set_visible(false);
        FocusSelectedCell();
        return true;
    }
    if (key >= '0' && key <= '9') {
        YearTyped(key - '0');
        return true;
    }
    if (key >= int(kVkNumpad0) && key <= int(kVkNumpad0) + 9) {
        YearTyped(key - int(kVkNumpad0));
        return true;
    }
    return false;
}

// Digits typed in quick succession spell a year: the list goes to the first year that begins
// with them, or, when none does, with the last digit alone; a digit that fits neither is left out.
void TRyxGDIPCalendar::YearTyped(int digit) {
    const std::uint32_t now = toolkit::get_tick_count();
    if (now - m_typed_at > std::uint32_t(kYearTypingMs)) m_typed_year.clear();
    m_typed_at = now;
    m_typed_year += char('0' + digit);
    const std::vector<std::string> years = Model.YearEntries();
    for (const std::string& prefix : {m_typed_year, std::string(1, char('0' + digit))}) {
        for (std::size_t i = 0; i < years.size(); ++i)
            if (years[i].compare(0, prefix.size(), prefix) == 0) {
                m_typed_year = prefix;
                YearList->set_current(int(i));
                return;
            }
    }
    m_typed_year.pop_back(); // the digits before it still stand
}

void TRyxGDIPCalendar::FocusSelectedCell() {
    const int cell = Model.SelectedCell();
    if (cell < 1 || cell > kGridCells || !Control || !Control->is_showing()) return;
    if (TRyxGDIPButton* b = DayCells[std::size_t(cell - 1)].get(); b && b->Control) b->Control->set_focus();
}

// Escape on the drop-down: hidden where it is, the focus back where the dates go, the text as it was.
void TRyxGDIPCalendar::HideDropDown() {
    if (!Control) return;
    m_dropped = false;
    Control->set_visible(false);
    if (toolkit::Control* target = Target()) {
        target->set_focus();
        target->invalidate();
    }
}

void TRyxGDIPCalendar::ConnectTargetKeys() {
    toolkit::Control* target = Target();
    if (!target || target == m_keys_target) return;
    m_keys_target = target;
    auto own = target->message_handler();
    const std::weak_ptr<bool> life = m_life;
    target->set_message_handler([this, life, own](toolkit::Message& m, toolkit::LRESULT& result) {
        const bool key = m.msg == toolkit::WM_KEYDOWN || m.msg == toolkit::WM_SYSKEYDOWN;
        const bool alt = (m.lparam & (toolkit::LPARAM(1) << 29)) != 0;
        if (key && !life.expired() && ((m.wparam == toolkit::VK_DOWN && alt) || (m.wparam == toolkit::VK_F4 && !alt))) {
            m.wparam = 0;
            result = 0;
            TargetDropKey();
            return true;
        }
        return own ? own(m, result) : false;
    });
}

// Alt+Down or F4 in the target: as "Cal", with the focus on the selected day. A date the target
// holds in this calendar's picture is shown first, without a word to anyone.
void TRyxGDIPCalendar::TargetDropKey() {
    if (!Control) return;
    const toolkit::Tracker alive(Control);
    const bool opening = !Control->visible();
    if (opening)
        if (toolkit::Control* target = Target()) {
            const TDateValue x = ParseDate(DateFormat, target->text());
            if (x != 0 && x != std::trunc(Model.Date())) {
                ClearMarks();
                Model.ShowDate(x);
            }
        }
    TData none;
    DropDown(none, 0);
    if (opening && alive.exists() && Control->visible()) FocusSelectedCell();
}

// ---- Wheel and clicks elsewhere ---------------------------------------------------------------------------

void TRyxGDIPCalendar::HookWheel(toolkit::Control* c) {
    if (!c) return;
    auto own = c->on_mouse_wheel;
    c->on_mouse_wheel = [this, own](toolkit::Control& ctl, toolkit::MouseData& m) {
        if (own) own(ctl, m);
        Wheel(m);
    };
}

// Up (away from the user) is the month before, as "<"; down the month after, as ">".
void TRyxGDIPCalendar::Wheel(toolkit::MouseData& m) {
    const toolkit::Tracker alive(Control);
    m_wheel_rest += toolkit::get_wheel_delta(m.keys);
    while (m_wheel_rest >= toolkit::WHEEL_DELTA || m_wheel_rest <= -toolkit::WHEEL_DELTA) {
        const bool back = m_wheel_rest > 0;
        m_wheel_rest += back ? -toolkit::WHEEL_DELTA : toolkit::WHEEL_DELTA;
        Navigate([this, back] { return back ? Model.PreviousMonth() : Model.NextMonth(); });
        if (alive.deleted()) return;
    }
}

// A press outside the open year list or the dropped-down calendar closes it; the press then
// goes on to do what it does.
void TRyxGDIPCalendar::MousePressed(toolkit::Control* target, bool down) {
    if (!down) {
        m_list_closed_by_press = m_drop_closed_by_press = false;
        return;
    }
    m_list_closed_by_press = m_drop_closed_by_press = false;
    // A press while a menu is open is the menu's: it closes the menu and nothing else, and the
    // focus goes back where it was, maybe into the year list.
    if (!Control || !target || dynamic_cast<toolkit::PopupMenu*>(target)) return;
    auto holds = [](toolkit::Control* c, toolkit::Control* x) { return x && (c == x || c->is_ancestor_of(x)); };
    auto inside = [&](toolkit::Control* c) { return holds(c, target); };
    toolkit::Control* focus = toolkit::control_from(toolkit::get_focus());
    if (YearList && YearList->visible() && !inside(YearList)) {
        const bool had_focus = holds(YearList, focus);
        YearList->set_visible(false);
        m_list_closed_by_press = true;
        if (had_focus) FocusSelectedCell();
    }
    if (m_dropped && Control->visible() && !inside(Control)) {
        const bool had_focus = holds(Control, focus);
        m_dropped = false;
        Control->set_visible(false);
        m_drop_closed_by_press = true;
        if (had_focus)
            if (toolkit::Control* t = Target()) t->set_focus();
    }
}

// ---- Today ----------------------------------------------------------------------------------------------

bool TRyxGDIPCalendar::ShowsTodayMark(int cell) const {
    return m_today != 0 && cell != Model.SelectedCell() && Model.CellDate(cell) == m_today;
}

// A ring in the selected day's top colour along the cell's own rounded edge, over its outline:
// the cell keeps its body, caption and focus rectangle, so today reads apart from the selection
// (a whole body in the selection's colours) and from the focus (dotted, inside).
void TRyxGDIPCalendar::PaintTodayMark(int cell) {
    TRyxGDIPButton* b = DayCells[std::size_t(cell - 1)].get();
    if (!b || !b->Control) return;
    const platform::Size cs = b->Control->client_size();
    if (cs.cx < 6 || cs.cy < 6) return;
    auto g = CanvasGraphics(b->Control);
    if (!g) return;
    TGdipPtr<GpPath> path(RoundRectPath(1, 1, cs.cx - 2, cs.cy - 2, b->CornerSizes));
    GpPen* pen = nullptr;
    GdipCreatePen1(ToARGB(platform::resolve_color(SelectedTopColor), 255), 2.0f, UnitWorld, &pen);
    TGdipPtr<GpPen> owned_pen(pen);
    GdipDrawPath(g.get(), pen, path.get());
}

// At midnight, or after the clock was set: the mark goes to the new day; the selection stays.
void TRyxGDIPCalendar::TodayMayHaveMoved() {
    const TDateValue today = std::trunc(CurrentDateTime());
    if (today == m_today) return;
    const TDateValue was = m_today;
    m_today = today;
    for (int c = 1; c <= kGridCells; ++c) {
        const TDateValue d = Model.CellDate(c);
        if (d != was && d != today) continue;
        if (TRyxGDIPButton* b = DayCells[std::size_t(c - 1)].get(); b && b->Control) {
            b->Control->invalidate();
            // ", today" moves with the mark.
            toolkit::accessible_changed(b->Control, toolkit::AccessibleChange::Name);
        }
    }
}
