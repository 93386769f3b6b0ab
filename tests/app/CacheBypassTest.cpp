// Every cache and kept picture between the elements and the screen is only right if its key
// holds everything its result depends on. The demo window lives through one gesture script
// twice, with the caches and with none (RYX_NO_CACHES), and every frame the toolkit presents
// must be the same bytes in both: a key that misses something shows as a frame that differs.

#include "tests/app/DemoFixture.h"

#include "platform/Caches.h"
#include "toolkit/ListBox.h"
#include "toolkit/Menu.h"

#include <cairo.h>

#include <cstring>
#include <functional>
#include <sstream>

using namespace app::test;
using toolkit::MouseButton;

namespace {

// One present: which window, what part of it, and that part's bytes as the back buffer held them.
struct Frame {
    std::string step; // the gesture it belongs to
    toolkit::NativeWindowId window = 0;
    platform::Rect dirty;
    std::vector<std::uint32_t> pixels; // the dirty part, row by row
};

// The headless screen, keeping every frame presented to it. Outside the dirty part a present
// changes nothing, so the frames' dirty parts are the whole of what the screen showed.
class FrameRecorder : public toolkit::HeadlessBackend {
public:
    void present(toolkit::NativeWindowId id, cairo_surface_t* back_buffer, const platform::Rect& dirty) override {
        HeadlessBackend::present(id, back_buffer, dirty);
        if (!back_buffer) return;
        cairo_surface_flush(back_buffer);
        const int bw = cairo_image_surface_get_width(back_buffer), bh = cairo_image_surface_get_height(back_buffer);
        const platform::Rect r = dirty.intersect({0, 0, bw, bh});
        Frame f{step, id, r, {}};
        const unsigned char* data = cairo_image_surface_get_data(back_buffer);
        const int stride = cairo_image_surface_get_stride(back_buffer);
        f.pixels.resize(std::size_t(std::max(r.width(), 0)) * std::size_t(std::max(r.height(), 0)));
        for (int y = r.top; y < r.bottom; ++y)
            std::memcpy(&f.pixels[std::size_t(y - r.top) * std::size_t(r.width())],
                        data + std::ptrdiff_t(y) * stride + std::ptrdiff_t(r.left) * 4, std::size_t(r.width()) * 4);
        frames.push_back(std::move(f));
    }
    std::string step = "start";
    std::vector<Frame> frames;
};

class CacheBypassTest : public DemoTest {
protected:
    // A fresh window on a fresh recording screen, the script, and what the screen was shown.
    std::vector<Frame> Run(bool caches) {
        const platform::ScopedCaches switched(caches);
        schema.reset();
        toolkit::WindowManager::instance().reset();
        modules.reset();
        auto backend = std::make_unique<FrameRecorder>();
        recorder = backend.get();
        screen = recorder;
        screen->auto_advance = false;
        toolkit::install_backend(std::move(backend));
        modules.emplace();
        Build();
        Script();
        std::vector<Frame> frames = std::move(recorder->frames);
        schema.reset();
        toolkit::WindowManager::instance().reset();
        modules.reset();
        return frames;
    }

    void Step(const std::string& name, const std::function<void()>& gesture) {
        recorder->step = name;
        gesture();
        Process();
    }

    // Lets the window live through ms of virtual time, timer by timer (the clock's ticks).
    void Live(std::int64_t ms) {
        auto& wm = toolkit::WindowManager::instance();
        const std::int64_t end = screen->now_ms() + ms;
        for (int guard = 0; guard < 10000; ++guard) {
            Process();
            const int next = wm.next_timer_delay();
            if (next < 0 || screen->now_ms() + next > end) break;
            screen->advance_clock(next);
        }
        screen->set_clock(end);
        Process();
    }

    void Script() {
        const auto cals = Calendars();
        TRyxGDIPCalendar* first = cals[0];
        Step("a tick", [&] { Live(1500); });
        Step("a day of the month", [&] { ClickCell(first, 12); });
        Step("a day of the next month", [&] { ClickCell(first, 40); });
        Step("a day of the month before", [&] { ClickCell(first, 2); });
        Step("a right-button release on a day", [&] { Click(Cell(cals[1], 20), {4, 4}, MouseButton::Right); });
        Step("the arrows", [&] {
            Click(cals[3]->NextMonthLabel, Centre(cals[3]->NextMonthLabel));
            Click(cals[4]->PreviousYearLabel, Centre(cals[4]->PreviousYearLabel));
            Click(cals[5]->NextYearLabel, Centre(cals[5]->NextYearLabel));
            Click(cals[6]->PreviousMonthLabel, Centre(cals[6]->PreviousMonthLabel));
        });
        Step("hovering an arrow and leaving it", [&] {
            screen->mouse_move(first->NextMonthLabel->client_to_screen({8, 8}));
            Process();
            screen->mouse_move(first->CaptionLabel->client_to_screen({4, 4}));
        });
        Step("the month menu", [&] {
            Click(cals[1]->CaptionLabel, {5, 5});
            ASSERT_TRUE(cals[1]->MonthMenu && cals[1]->MonthMenu->is_open());
            Live(300);
            Click(cals[1]->MonthMenu, {20, cals[1]->MonthMenu->item_rect(2).top + 3});
        });
        Step("the year list", [&] {
            toolkit::Label* caption = cals[5]->CaptionLabel;
            Click(caption, {caption->width() - 5, 5});
            toolkit::ListBox* list = cals[5]->YearList;
            ASSERT_TRUE(list && list->visible());
            const platform::Rect item = list->item_rect(list->current() + 3);
            DoubleClick(list, {item.left + 5, item.top + 2});
        });
        Step("Cal", [&] { Click(schema->CalButton->Control, Centre(schema->CalButton->Control)); });
        Step("a day of the drop-down", [&] { ClickCell(cals[2], 30); });
        Step("a pick in the drop-down", [&] {
            DoubleClick(Cell(cals[2], 17), Centre(Cell(cals[2], 17)));
            ASSERT_FALSE(cals[2]->Control->visible());
        });
        Step("Cal twice", [&] {
            Click(schema->CalButton->Control, Centre(schema->CalButton->Control));
            Click(schema->CalButton->Control, Centre(schema->CalButton->Control));
        });
        Step("typing", [&] {
            Click(schema->Edit->Control, {30, 5});
            screen->type_text("Hello, 2027");
            Process();
            screen->key_press(0x08); // Backspace
            Process();
            screen->key_press(0x24); // Home
        });
        Step("ticks", [&] { Live(3000); });
    }

    FrameRecorder* recorder = nullptr;
};

// Where two frames of the same place first differ, for the failure message.
std::string FirstDifference(const Frame& a, const Frame& b) {
    std::ostringstream out;
    out << "step \"" << a.step << "\", window " << a.window << ", part (" << a.dirty.left << "," << a.dirty.top << ")-("
        << a.dirty.right << "," << a.dirty.bottom << ")";
    if (a.dirty != b.dirty || a.window != b.window) {
        out << " against window " << b.window << " part (" << b.dirty.left << "," << b.dirty.top << ")-("
            << b.dirty.right << "," << b.dirty.bottom << ")";
        return out.str();
    }
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        if (a.pixels[i] != b.pixels[i]) {
            const int w = std::max(a.dirty.width(), 1);
            out << ": first at (" << a.dirty.left + int(i) % w << "," << a.dirty.top + int(i) / w << ") " << std::hex
                << a.pixels[i] << " with the caches, " << b.pixels[i] << " without";
            break;
        }
    return out.str();
}

} // namespace

TEST_F(CacheBypassTest, EveryFrameIsTheSameWithoutTheCaches) {
    const std::vector<Frame> cached = Run(true);
    const std::vector<Frame> uncached = Run(false);
    ASSERT_FALSE(cached.empty());
    // Every gesture of the script showed something.
    for (const char* step :
         {"a tick", "a day of the next month", "the month menu", "the year list", "Cal", "typing", "ticks"})
        EXPECT_TRUE(std::any_of(cached.begin(), cached.end(), [&](const Frame& f) { return f.step == step; })) << step;
    ASSERT_EQ(cached.size(), uncached.size());
    int differing = 0;
    for (std::size_t i = 0; i < cached.size(); ++i) {
        const bool same = cached[i].window == uncached[i].window && cached[i].dirty == uncached[i].dirty &&
                          cached[i].pixels == uncached[i].pixels;
        if (!same && ++differing <= 5)
            ADD_FAILURE() << "frame " << i << ": " << FirstDifference(cached[i], uncached[i]);
    }
    EXPECT_EQ(differing, 0);
}
