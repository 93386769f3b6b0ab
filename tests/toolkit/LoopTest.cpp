/*
 * Runs the toolkit's message loop against a headless screen whose clock and events the tests
 * control, and checks the order and timing of what comes out. A test either injects something and
 * pumps it with process(), or hands control to Application::run(), which comes back once a quit
 * has been asked for, here mostly by a form's handler or a close. Forms, timers and quit state
 * belong to the Application and WindowManager singletons, while the results are collected in
 * locals that the handlers capture by reference.
 */
#include "ToolkitFixture.h"

namespace toolkit_test {
namespace {

class LoopTest : public ToolkitTest {};

// A sent message is handled inside the send_message call; a posted one waits until the running
// handler has returned. B is posted before C is sent, yet C comes first.
TEST_F(LoopTest, PostedMessagesArriveAfterTheCurrentOne) {
    Form* f = make_form();
    Control* p = make_panel(f, {0, 0, 10, 10});
    const UINT A = WM_USER + 1, B = WM_USER + 2, C = WM_USER + 3;
    std::vector<std::string> order;
    p->set_message_handler([&](Message& m, LRESULT&) {
        if (m.msg == A) {
            order.push_back("A begins");
            post_message(m.hwnd, B);
            send_message(m.hwnd, C);
            order.push_back("A ends");
        } else if (m.msg == B)
            order.push_back("B");
        else if (m.msg == C)
            order.push_back("C");
        return false;
    });
    post_message(p->handle(), A);
    process();
    EXPECT_EQ(order, (std::vector<std::string>{"A begins", "C", "A ends", "B"}));
    // The panel still exists when this function returns, so the handler must let go of the local
    // vector first.
    p->set_message_handler(nullptr);
}

TEST_F(LoopTest, TimersTickInVirtualTimeAndTheLoopSleepsBetweenThem) {
    Form* f = make_form();
    // The clock moves on by itself while the loop waits, so three seconds of ticks take no real
    // time.
    screen->auto_advance = true;
    screen->waits.clear();
    const std::int64_t start = screen->now_ms();
    std::vector<std::int64_t> ticks;
    set_timer(f->handle(), 7, 1000);
    f->set_message_handler([&](Message& m, LRESULT&) {
        if (m.msg == WM_TIMER && m.wparam == 7) {
            ticks.push_back(screen->now_ms() - start);
            // The timer repeats until told otherwise, so the third tick has to end the loop; 5
            // becomes run()'s result.
            if (ticks.size() == 3) post_quit_message(5);
        }
        return false;
    });
    EXPECT_EQ(Application::instance()->run(), 5);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{1000, 2000, 3000}));
    // Three sleeps of a full second each, nothing polled in between.
    ASSERT_EQ(screen->waits.size(), 3u);
    for (const auto& w : screen->waits) {
        EXPECT_EQ(w.timeout, 1000);
        EXPECT_FALSE(w.got_event);
    }
}

TEST_F(LoopTest, TimerCallbacksAndKillTimer) {
    make_form();
    int a = 0, b = 0;
    // Without a window, id 0 makes set_timer pick the id, which is needed later to kill or reset
    // the timer.
    auto ta = set_timer(kNoWindow, 0, 100, [&] { ++a; });
    auto tb = set_timer(kNoWindow, 0, 250, [&] { ++b; });
    EXPECT_NE(ta, tb);
    // The clock goes from 0 to 500. Timer b is due at 250 but noticed at 300; its second tick by
    // 500 shows that the next due time counts from 250, not from the late tick.
    for (int i = 0; i < 5; ++i) {
        screen->advance_clock(100);
        process();
    }
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 2);
    EXPECT_TRUE(kill_timer(kNoWindow, ta));
    screen->advance_clock(1000); // a late loop ticks once, not once per missed interval
    // The jump to 1500 passes b's due times 750, 1000, 1250 and 1500, and b still goes only from 2
    // to 3.
    process();
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 3);
}

// SetTimer with the id of a running timer re-sets that timer (new interval, counted from now),
// with or without a window; it does not add a second one.
TEST_F(LoopTest, SettingARunningTimerAgainReplacesIt) {
    Form* f = make_form();
    int window_ticks = 0, free_ticks = 0;
    f->set_message_handler([&](Message& m, LRESULT&) {
        if (m.msg == WM_TIMER && m.wparam == 3) ++window_ticks;
        return false;
    });
    set_timer(f->handle(), 3, 100);
    const auto id = set_timer(kNoWindow, 0, 100, [&] { ++free_ticks; });
    // At 50 both timers have 50 ms left. Setting them again with 300 moves them from 100 to 350,
    // so the next delay is 300.
    screen->advance_clock(50);
    EXPECT_EQ(set_timer(f->handle(), 3, 300), 3u);
    EXPECT_EQ(set_timer(kNoWindow, id, 300, [&] { ++free_ticks; }), id);
    EXPECT_EQ(WindowManager::instance().next_timer_delay(), 300);
    // This reaches 349, well past the old due time of 100, so a leftover first timer would show up
    // here.
    screen->advance_clock(299);
    process();
    EXPECT_EQ(window_ticks + free_ticks, 0);
    screen->advance_clock(1);
    process();
    EXPECT_EQ(window_ticks, 1);
    EXPECT_EQ(free_ticks, 1);
    f->set_message_handler(nullptr);
}

TEST_F(LoopTest, IdleLoopWithoutTimersWaitsWithoutLimit) {
    make_form();
    screen->auto_advance = true;
    screen->waits.clear();
    Application::instance()->run(); // the headless screen ends a wait that could never end
    ASSERT_EQ(screen->waits.size(), 1u);
    // A timeout of -1 means no limit: without a timer there is no due time to wake for.
    EXPECT_EQ(screen->waits[0].timeout, -1);
}

TEST_F(LoopTest, ClosingTheMainFormEndsTheLoopAndDestroysEveryWindow) {
    Form* f = make_form();
    Control* p = make_panel(f, {0, 0, 10, 10});
    Form* second = new_form(nullptr, "Second");
    std::vector<std::string> destroyed;
    f->on_destroy = [&](Control&) { destroyed.push_back("form"); };
    p->on_destroy = [&](Control&) { destroyed.push_back("panel"); };
    second->on_destroy = [&](Control&) { destroyed.push_back("second"); };
    // The handles are saved because the controls are gone after run(), and is_window() can still
    // be asked about a number.
    const HWND fh = f->handle(), ph = p->handle();
    EXPECT_EQ(Application::instance()->main_form(), f);
    screen->request_close(f->native_window());
    EXPECT_EQ(Application::instance()->run(), 0);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"form", "panel", "second"}));
    EXPECT_FALSE(is_window(fh));
    EXPECT_FALSE(is_window(ph));
    // The Application object goes too, so f, p and second must not be used from here on.
    EXPECT_EQ(Application::instance(), nullptr);
    EXPECT_TRUE(screen->windows().empty());
}

TEST_F(LoopTest, ACloseThatIsRefusedKeepsTheLoopRunning) {
    Form* f = make_form();
    bool allow = false;
    // The form reads the answer back from accept. Since allow is captured by reference, the same
    // handler refuses first and agrees later.
    f->on_close = [&](Control&, bool& accept) { accept = allow; };
    f->close();
    EXPECT_FALSE(WindowManager::instance().quit_requested());
    allow = true;
    f->close();
    EXPECT_TRUE(WindowManager::instance().quit_requested());
}

// SIGTERM and SIGINT reach the toolkit as a quit request: the main form closes as on the user's
// close, so whatever its close handler does (saving the placement) happens before the loop ends.
TEST_F(LoopTest, AQuitRequestClosesTheMainFormAsTheUserWould) {
    Form* f = make_form();
    std::vector<std::string> steps;
    // Leaving accept untouched lets the close go ahead.
    f->on_close = [&](Control&, bool&) { steps.push_back("close"); };
    f->on_destroy = [&](Control&) { steps.push_back("destroy"); };
    BackendEvent quit;
    quit.type = BackendEventType::Quit;
    screen->post_event(quit);
    EXPECT_EQ(Application::instance()->run(), 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"close", "destroy"}));
}

// A main form that keeps itself open keeps the program running, as its close button would; a
// second request ends the loop anyway, so that a signal can always end the program.
TEST_F(LoopTest, ASecondQuitRequestEndsTheLoopThatAFormKeptRunning) {
    Form* f = make_form();
    int asked = 0;
    f->on_close = [&](Control&, bool& accept) {
        ++asked;
        accept = false;
    };
    auto& wm = WindowManager::instance();
    wm.quit_request();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(wm.quit_requested());
    wm.quit_request();
    EXPECT_EQ(asked, 1) << "the second request does not ask again";
    EXPECT_TRUE(wm.quit_requested());
}

TEST_F(LoopTest, AQuitRequestWithoutAMainFormEndsTheLoop) {
    Application::create();
    // There is no form whose close handler could object, so the first request is already enough.
    WindowManager::instance().quit_request();
    EXPECT_TRUE(WindowManager::instance().quit_requested());
}

TEST_F(LoopTest, ASecondFormHidesWhenClosed) {
    make_form();
    Form* second = new_form(nullptr, "Second");
    second->set_visible(true);
    // Only the main form's close ends the loop; this form is hidden and keeps its handle.
    second->close();
    EXPECT_FALSE(WindowManager::instance().quit_requested());
    EXPECT_FALSE(second->visible());
    EXPECT_TRUE(is_window(second->handle()));
}

TEST_F(LoopTest, EndOfSessionGoesToTheApplicationObject) {
    make_form();
    int ended = 0;
    WindowManager::instance().set_end_session_handler([&] { ++ended; });
    BackendEvent e;
    e.type = BackendEventType::EndSession;
    screen->post_event(e);
    process();
    EXPECT_EQ(ended, 1);
}

TEST_F(LoopTest, ActivationIsReportedToForms) {
    Form* a = make_form();
    Form* b = new_form(nullptr, "B");
    std::vector<std::pair<Control*, WPARAM>> seen;
    for (Form* f : {a, b})
        f->set_message_handler([&seen, f](Message& m, LRESULT&) {
            if (m.msg == WM_ACTIVATE) seen.push_back({f, m.wparam});
            return false;
        });
    b->activate();
    // The window that loses activation is told before the one that gains it, in both directions.
    screen->focus_window(a->native_window(), true);
    process();
    EXPECT_EQ(seen, (std::vector<std::pair<Control*, WPARAM>>{
                        {a, WA_INACTIVE}, {b, WA_ACTIVE}, {b, WA_INACTIVE}, {a, WA_ACTIVE}}));
    a->set_message_handler(nullptr);
    b->set_message_handler(nullptr);
}

TEST_F(LoopTest, UserResizeOfTheNativeWindowResizesTheForm) {
    Form* f = make_form(400, 300);
    Control* fill = make_panel(f, {0, 0, 10, 10});
    fill->set_align(Align::Client);
    screen->resize_window_by_user(f->native_window(), {500, 400});
    screen->move_window_by_user(f->native_window(), {20, 40});
    process();
    // The native position and size are those of the client area, and the form's bounds add the
    // frame: 20 - 8 = 12, 40 - 31 = 9, 500 + 16 = 516 and 400 + 39 = 439.
    EXPECT_EQ(f->bounds(), Rect::from_xywh(12, 9, 516, 439));
    EXPECT_EQ(fill->bounds(), (Rect{0, 0, 500, 400}));

    // Beyond the form's limit the native window is held to it too.
    f->set_max_width(600);
    screen->resize_window_by_user(f->native_window(), {700, 400});
    process();
    EXPECT_EQ(f->width(), 600);
    // The frame takes 16 of the 600 allowed, which leaves 584 for the client.
    EXPECT_EQ(screen->window(f->native_window())->desc.client.width(), 584);
}

} // namespace
} // namespace toolkit_test
