// A storm of random mouse gestures over the whole window: moves, presses, releases, clicks and
// double clicks of every button anywhere, menu and year-list choices, the Cal button; and, in the
// second storm, the keys too, mixed in among them. After each one, every calendar has exactly one
// checked cell, its selected day, the edit box holds the date text that the calendar heard from
// last sent it, and the focus is on one control that is on the screen.

#include "tests/app/DemoFixture.h"

#include "toolkit/ListBox.h"
#include "toolkit/Menu.h"

#include <algorithm>
#include <random>
#include <sstream>

using namespace app::test;
using toolkit::MouseButton;

namespace {

// Stands between a calendar and the edit box: notes who spoke last, then passes the text on.
struct Relay {
    TEventLink Next;
    int Calendar = 0;
    int* LastSpeaker = nullptr;
    std::string* LastText = nullptr;
    void Input(TData& data, std::uint16_t) {
        *LastSpeaker = Calendar;
        *LastText = data.StrData;
        FireEvent(Next, data);
    }
};

class DemoStormTest : public DemoTest {
protected:
    std::mt19937 rng{20261223};
    std::ostringstream log; // the last gestures, for a failure message
    int last_speaker = 0;   // 1..7, 0 before any
    std::string last_text;
    std::array<Relay, 7> change_relays, pick_relays;

    int Pick(int n) { return std::uniform_int_distribution<int>(0, std::max(1, n) - 1)(rng); }
    MouseButton AnyButton() {
        static constexpr MouseButton buttons[] = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};
        return buttons[Pick(3)];
    }
    Point Inside(toolkit::Control* c) { return c->client_to_screen({Pick(c->width()), Pick(c->height())}); }

    // A calendar's date changes reach the edit box through OnChange; a pick (a double click on a
    // day) writes the text into the edit box directly only where the calendar has a target.
    void Intercept(TRyxGDIPCalendar* cal, int index) {
        auto relay = [&](std::array<Relay, 7>& relays, TEventLink& link) {
            Relay& r = relays[std::size_t(index - 1)];
            r = {link, index, &last_speaker, &last_text};
            link = MakeLink(0, &Relay::Input, &r);
        };
        relay(change_relays, cal->OnChange);
        if (!IsEmptyLink(cal->TargetControl)) relay(pick_relays, cal->OnDblClick);
    }

    // A point on one of the parts a user aims at, or anywhere on the window.
    Point Target() {
        TRyxGDIPCalendar* cal = Calendars()[std::size_t(Pick(7))];
        toolkit::Control* button = schema->CalButton->Control;
        switch (Pick(8)) {
        case 0: {
            toolkit::Control* arrows[] = {cal->PreviousYearLabel, cal->PreviousMonthLabel, cal->NextMonthLabel,
                                          cal->NextYearLabel, cal->CaptionLabel};
            return Inside(arrows[Pick(5)]);
        }
        case 1:
        case 2: return Inside(Cell(cal, 1 + Pick(42)));
        case 3: return Inside(button);
        case 4:
            if (cal->MonthMenu && cal->MonthMenu->is_open()) return Inside(cal->MonthMenu);
            break;
        case 5:
            if (cal->YearList && cal->YearList->visible()) return Inside(cal->YearList);
            break;
        default: break;
        }
        toolkit::Control* form = schema->MainForm->Control;
        return form->client_to_screen({Pick(form->client_rect().width()), Pick(form->client_rect().height())});
    }

    // A key a user of the calendars presses, to whatever has the focus. In the edit box only the
    // keys that leave its text alone: typing there is not about the calendars' dates.
    void KeyGesture() {
        struct Key {
            unsigned vk, mods;
            const char* name;
        };
        using namespace toolkit;
        static constexpr Key keys[] = {
            {VK_LEFT, 0, "left"},
            {VK_RIGHT, 0, "right"},
            {VK_UP, 0, "up"},
            {VK_DOWN, 0, "down"},
            {VK_PRIOR, 0, "pgup"},
            {VK_NEXT, 0, "pgdn"},
            {VK_PRIOR, kModShift, "S-pgup"},
            {VK_NEXT, kModShift, "S-pgdn"},
            {VK_HOME, 0, "home"},
            {VK_END, 0, "end"},
            {VK_HOME, kModCtrl, "C-home"},
            {VK_RETURN, 0, "enter"},
            {VK_SPACE, 0, "space"},
            {VK_APPS, 0, "menu"},
            {VK_F10, kModShift, "S-F10"},
            {VK_DOWN, kModAlt, "A-down"},
            {VK_F4, 0, "F4"},
            {VK_ESCAPE, 0, "esc"},
            {VK_TAB, 0, "tab"},
            {VK_TAB, kModShift, "S-tab"},
            {'2', 0, "2"},
            {'0', 0, "0"},
            {'3', 0, "3"},
        };
        static constexpr Key edit_keys[] = {
            {VK_DOWN, kModAlt, "A-down"}, {VK_F4, 0, "F4"},     {VK_TAB, 0, "tab"},
            {VK_TAB, kModShift, "S-tab"}, {VK_LEFT, 0, "left"},
        };
        const bool in_edit = toolkit::WindowManager::instance().focus() == schema->Edit->Control;
        const Key k = in_edit ? edit_keys[Pick(std::size(edit_keys))] : keys[Pick(std::size(keys))];
        log << ' ' << k.name;
        screen->advance_clock(Pick(4) == 0 ? 50 : 300);
        screen->set_modifiers(k.mods);
        screen->key_press(k.vk);
        screen->set_modifiers(0);
        Process();
    }

    void Gesture(bool with_keys) {
        if (with_keys && Pick(2) == 0) {
            KeyGesture();
            return;
        }
        const Point at = Target();
        MouseButton b = AnyButton();
        // The edit box's own menu (undo, paste, delete) edits its text as typing would; the storm
        // is about the calendars' dates, so the edit box only gets the left button.
        toolkit::Control* edit = schema->Edit->Control;
        if (edit->bounds().contains(edit->parent()->screen_to_client(at))) b = MouseButton::Left;
        screen->advance_clock(Pick(4) == 0 ? 50 : 700);
        switch (Pick(6)) {
        case 0:
            log << " move" << at.x << ',' << at.y;
            screen->mouse_move(at);
            break;
        case 1:
            log << " down" << at.x << ',' << at.y;
            screen->mouse_move(at);
            screen->mouse_down(at, b);
            break;
        case 2:
            log << " up" << at.x << ',' << at.y;
            screen->mouse_move(at);
            screen->mouse_up(at, b);
            break;
        case 3:
            log << " double" << at.x << ',' << at.y;
            screen->click(at, b);
            screen->advance_clock(40);
            screen->click(at, b);
            break;
        case 4:
            log << " wheel" << at.x << ',' << at.y;
            screen->wheel(at, Pick(7) - 3);
            break;
        default:
            log << " click" << at.x << ',' << at.y;
            screen->click(at, b);
            break;
        }
        Process();
    }

    void Check(int gesture) {
        for (TRyxGDIPCalendar* cal : Calendars())
            ASSERT_EQ(Checked(cal), std::vector<int>{cal->Model.SelectedCell()})
                << "gesture " << gesture << ":" << log.str();
        if (last_speaker) {
            ASSERT_EQ(EditText(), last_text) << "gesture " << gesture << ":" << log.str();
            ASSERT_EQ(last_text, Calendars()[std::size_t(last_speaker - 1)]->Model.DateText());
        } else {
            ASSERT_EQ(EditText(), "");
        }
        toolkit::Control* focus = toolkit::WindowManager::instance().focus();
        ASSERT_TRUE(focus && focus->is_showing())
            << "gesture " << gesture << ":" << log.str() << " focus " << (focus ? focus->class_name() : "none");
    }

    void Storm(int gestures, bool with_keys) {
        Build();
        int index = 0;
        for (TRyxGDIPCalendar* cal : Calendars()) Intercept(cal, ++index);
        for (int g = 0; g < gestures; ++g) {
            if (g % 16 == 0) log.str("");
            Gesture(with_keys);
            Check(g);
            if (HasFatalFailure()) return;
        }
    }
};

// The sanitizer build runs a shorter storm: each gesture repaints most of the window.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kGestures = 2000;
#else
constexpr int kGestures = 10000;
#endif

TEST_F(DemoStormTest, EveryGestureLeavesOneCheckedDayPerCalendarAndTheLastDateInTheEditBox) { Storm(kGestures, false); }

TEST_F(DemoStormTest, KeysMixedIntoTheGesturesKeepTheSameOrder) {
    rng.seed(20270102);
    Storm(kGestures / 2, true);
}

} // namespace
