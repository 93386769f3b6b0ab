#pragma once
// The calendar's description for screen readers (toolkit/Accessible.h): see CalendarAccessible.cpp.

class TRyxGDIPCalendar;

// Gives the calendar's control and parts their descriptions (after Init made them).
void DescribeCalendar(TRyxGDIPCalendar& calendar);
// Takes them back: the parts' controls may outlive the calendar a moment.
void ForgetCalendarDescription(TRyxGDIPCalendar& calendar);
// A new month or day: the names, before the focus moves to the selected day; then the states.
void CalendarNamesChanged(TRyxGDIPCalendar& calendar);
void CalendarStatesChanged(TRyxGDIPCalendar& calendar);
