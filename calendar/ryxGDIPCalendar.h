#pragma once
// TRyxGDIPCalendar: the month calendar element. Its Init builds it from other elements and
// toolkit controls: eight transparent GDI+ panels stacked top to bottom (the header, the weekday
// names, six rows of days), five transparent toolkit labels in the header ("<<", "<", the
// caption, ">", ">>"), seven GDI+ labels with the weekday names, and 42 group-mode GDI+ buttons
// as day cells, built once and only relabelled when the date changes. A list box of years and a
// popup menu of months are made the first time they are asked for. The calendar itself paints
// only its background, a rounded rectangle with a vertical gradient or a solid colour.
//
// It maps the user's gestures to its date model (calendar/DateModel.h): a release of any mouse
// button on an arrow, a day cell or the caption, Space on a focused day cell, a month menu
// entry, a double click in the year list. Each changes the date at most once and fires OnChange
// with the date text; a double click on a day cell (the pick) sends the text to the target
// control and fires OnDblClick with it. DropDown and DropDownAt show and hide the calendar as a
// drop-down under another element's control.
//
// Exactly one day cell is checked at any time, the model's selected one: the calendar clears
// every cell's "LOCK" mark before each operation and marks the selected cell after it, because
// a cell's own group behaviour only reaches the cells of its row.

#include "calendar/DateModel.h"
#include "calendar/DayCellRules.h"
#include "elements/Win.h"
#include "gdip/GDIPButton.h"
#include "gdip/ryxGDIPLabel.h"
#include "gdip/ryxGDIPPanel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace toolkit {
class Label;
class ListBox;
class PopupMenu;
} // namespace toolkit

// The sizes Init gives a calendar set to width x height with spacing b: six day rows of
// RowHeight = (height - 40) div 6 under a header and a weekday row of 20 each, seven cells of
// CellWidth = (width - 7b) div 7 a row, b apart and b from the edges. The calendar becomes
// Width = 7 CellWidth + 8b wide and Height = 6 RowHeight + 40 high; a day cell is CellWidth x
// CellHeight. Sizes too small for that (below 40 high, below 7b wide) give rows or cells of no
// size instead of negative ones; a negative spacing counts as 0.
struct TCalendarLayout {
    std::int32_t RowHeight = 0;
    std::int32_t CellWidth = 0;
    std::int32_t CellHeight = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    friend bool operator==(const TCalendarLayout&, const TCalendarLayout&) = default;
};
TCalendarLayout CalendarLayout(std::int32_t width, std::int32_t height, std::int32_t spacing);

class TRyxGDIPCalendar : public TRyxWin {
public:
    using TRyxWin::TRyxWin;
    ~TRyxGDIPCalendar() override;

    void Init() override; // 15

    // ---- Inputs -------------------------------------------------------------------------------------
    // Shows the calendar under the TargetControl, or hides it when it is shown.
    void DropDown(TData& data, std::uint16_t index);
    // Shows or hides the calendar with its top-left corner at a screen point: x in the low 16
    // bits, y in the high 16 bits, both unsigned.
    void DropDownAt(TData& data, std::uint16_t index);

    // Lets the TargetControl drop the calendar down from the keyboard (Alt+Down or F4, as a
    // combo box does). Runs by itself when the program starts (the links answer from then on);
    // does nothing without a target, or for the target it has already been run for.
    void ConnectTargetKeys();

    // ---- Fields, in their order ---------------------------------------------------------------------
    std::uint32_t ResolvedTopColor = 0;
    std::uint32_t ResolvedBottomColor = 0;
    TCornerSizes CornerSizes;
    std::array<std::unique_ptr<TRyxGDIPPanel>, 8> Panels;             // header, weekday names, six day rows
    std::array<std::unique_ptr<TRyxGDIPLabel>, 7> WeekdayLabels;      // Monday to Sunday
    std::array<std::unique_ptr<TRyxGDIPButton>, kGridCells> DayCells; // cells 1..42, row by row
    std::int32_t RowHeight = 0;
    std::int32_t CellWidth = 0;
    TDateModel Model; // the date, its grid, the header text, the month names, the ignored release
    toolkit::Label* CaptionLabel = nullptr;
    toolkit::Label* PreviousMonthLabel = nullptr;
    toolkit::Label* NextMonthLabel = nullptr;
    toolkit::Label* PreviousYearLabel = nullptr;
    toolkit::Label* NextYearLabel = nullptr;
    toolkit::PopupMenu* MonthMenu = nullptr;
    bool YearListCreated = false;
    bool MonthMenuCreated = false;
    toolkit::ListBox* YearList = nullptr;

    // ---- Properties (set before Init) ---------------------------------------------------------------
    std::uint32_t SolidColor = 0;
    std::uint32_t TopColor = 0;
    std::uint32_t BottomColor = 0;
    std::uint32_t DayTopColor = 0;
    std::uint32_t DayBottomColor = 0;
    std::uint32_t SelectedTopColor = 0;
    std::uint32_t SelectedBottomColor = 0;
    std::uint32_t ArrowHotColor = 0;
    std::uint32_t SelectedTextColor = 0;
    std::uint32_t OtherMonthTextColor = 0;
    std::int32_t TopAlpha = 0;    // low byte used; also the outline's
    std::int32_t BottomAlpha = 0; // low byte used
    std::int32_t RoundSize = 0;
    std::int32_t DayRoundSize = 0;
    bool Border = false;
    bool DoubleBuffered = false;
    bool RoundTopLeft = false;
    bool RoundTopRight = false;
    bool RoundBottomRight = false;
    bool RoundBottomLeft = false;
    bool Gradient = false;
    bool DayRoundTopLeft = false;
    bool DayRoundTopRight = false;
    bool DayRoundBottomRight = false;
    bool DayRoundBottomLeft = false;
    std::string& MonthNames = Model.MonthNames;
    std::string& DayNames = Model.DayNames;
    std::int32_t& FirstYear = Model.FirstYear;
    std::int32_t& LastYear = Model.LastYear;
    std::string& DateFormat = Model.DateFormat;
    bool AutoTextColors = false;
    bool HideOnPick = false;

    // ---- Data pull and event ------------------------------------------------------------------------
    TEventLink TargetControl; // answers the control the drop-down belongs to
    TEventLink OnChange;      // the date text after each date change

private:
    // The parts, made by Init in this order.
    void MakePanel(int row);
    void MakeHeader(toolkit::Control* panel);
    toolkit::Label* MakeArrow(toolkit::Control* panel, const char* text, toolkit::Align align,
                              bool (TDateModel::*op)());
    void MakeWeekdayLabels(toolkit::Control* panel);
    void MakeDayCell(toolkit::Control* panel, int cell);

    // The control's paint handler: the background.
    void PaintBackground(toolkit::Control& control, platform::DC& dc);

    // The visual part of showing a date, run by the model after it computed the grid.
    void ShowCells();
    void ShowCell(int cell);
    void ClearMarks();
    // Runs a gesture's operation between the clearing of the marks and the marking of the
    // selected cell (also when the operation changes nothing).
    template <class Op> void Navigate(Op op);

    // The parts' notifications.
    void CaptionReleased(int x);
    void ShowYearList();
    void ShowMonthMenu();
    void YearPicked();
    void CellPressed(TData& data, std::uint16_t cell);
    void CellReleased(TData& data, std::uint16_t cell);
    void CellKeyUp(TData& data, std::uint16_t cell);
    void CellDoubleClicked(TData& data, std::uint16_t cell);
    void CellGesture(TDayGesture gesture, int cell);
    void SelectCell(int cell);
    void Pick();

    // The keyboard (the focused day cell, the year list, the target control) and the wheel.
    bool CellKey(int key, unsigned shift);
    bool YearListKey(int key);
    void OpenMonthMenuByKey();
    void OpenYearListByKey();
    void YearTyped(int digit);
    void HideDropDown();
    void TargetDropKey();
    void FocusSelectedCell();
    void Wheel(toolkit::MouseData& m);
    void HookWheel(toolkit::Control* c);
    void MousePressed(toolkit::Control* target, bool down);

    // Today's cell carries a mark of its own (unless it is the selected one, which has its look).
    bool ShowsTodayMark(int cell) const;
    void PaintTodayMark(int cell);
    void TodayMayHaveMoved();
    static void StartCallback(void* object);

    // The TargetControl's answer when it is a live control; null otherwise.
    toolkit::Control* Target();
    void ForgetParts();

    std::shared_ptr<bool> m_life = std::make_shared<bool>(true); // for hooks on controls not the calendar's
    bool m_dropped = false;              // shown by DropDownAt: Escape and a click outside close it
    bool m_list_closed_by_press = false; // the press being handled closed the year list
    bool m_drop_closed_by_press = false; // ... or the drop-down
    int m_press_listener = 0;
    int m_date_listener = 0;
    TDateValue m_today = 0;                    // the day the today mark is on
    toolkit::Control* m_keys_target = nullptr; // the target ConnectTargetKeys hooked
    int m_wheel_rest = 0;                      // wheel movement short of a notch
    std::string m_typed_year;                  // digits typed into the year list
    std::uint32_t m_typed_at = 0;              // when the last one came
    bool m_shown = false;                      // ShowCells ran during the current operation
    int m_picked_cell = 0;                     // the cell whose double click was picked, until its release
    TKeptLook m_Look;                          // the background's last picture
};
