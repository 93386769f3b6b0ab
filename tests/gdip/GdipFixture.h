#pragma once
// A fresh toolkit on a headless screen for each test, with dispatch on, a shown form and on it a
// parent painted in a known checker pattern, so that whatever a GDI+ drawn element lets through
// of its parent can be told apart from what it draws itself.

#include "elements/Win.h"
#include "platform/DC.h"
#include "platform/DrawRecord.h"
#include "runtime/Share.h"
#include "tests/toolkit/ScreenInput.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gdip_test {

using platform::Point;
using platform::Rect;

// An input that records what it is given.
struct Recorder {
    std::vector<TData> Got;
    std::vector<std::string>* Log = nullptr; // a log shared by several recorders
    std::string Name;

    void Input(TData& data, std::uint16_t) {
        Got.push_back(data);
        if (Log) Log->push_back(Name + " " + (IsInteger(data) ? std::to_string(ToInteger(data)) : "-"));
    }
    TEventLink Link() { return MakeLink(0, &Recorder::Input, this); }
};

// The checker's two colours (0xAARRGGBB) in squares of 4 pixels.
inline constexpr std::uint32_t kCheckerA = 0xFF3060A0;
inline constexpr std::uint32_t kCheckerB = 0xFFE0C040;
inline constexpr int kCheckerSquare = 4;
inline std::uint32_t checker_at(int x, int y) {
    return ((x / kCheckerSquare + y / kCheckerSquare) % 2) ? kCheckerB : kCheckerA;
}

class GdipTest : public ::testing::Test {
protected:
    void SetUp() override {
        toolkit::WindowManager::instance().reset();
        Screen = &toolkit::install_headless_backend();
        toolkit::Application::create();
        EnableDispatch();
        Form = toolkit::new_form(nullptr, "host");
        Form->set_bounds(Rect::from_xywh(0, 0, 400, 300));
        Form->set_visible(true);
        // The parent: a checker in client coordinates, so each child's part of it is known.
        Host = toolkit::new_panel(Form);
        Host->set_bounds(Rect::from_xywh(0, 0, 360, 260));
        Host->on_paint = [](toolkit::Control& c, platform::DC& dc) {
            const Rect r = c.client_rect();
            for (int y = r.top; y < r.bottom; y += kCheckerSquare)
                for (int x = r.left; x < r.right; x += kCheckerSquare) {
                    const std::uint32_t argb = checker_at(x, y);
                    const platform::ColorRef ref = platform::rgb((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
                    dc.fill_rect({x, y, x + kCheckerSquare, y + kCheckerSquare}, platform::Brush::solid(ref));
                }
        };
    }
    void TearDown() override {
        // Elements end their controls, in the reverse order of their making.
        while (!Elements.empty()) Elements.pop_back();
        DisableDispatch();
        toolkit::WindowManager::instance().reset();
        FinalizeShare();
    }

    template <class T> T& Make(toolkit::Control* parent = nullptr) {
        auto e = std::make_unique<T>(parent ? parent : Host);
        T& ref = *e;
        Elements.push_back(std::move(e));
        return ref;
    }

    static void Process() { test_support::Process(); }

    // What the screen shows at a client point of a control, after everything has painted.
    std::uint32_t Pixel(toolkit::Control* c, int x, int y) {
        const Point p = c->client_origin_in_top_level() + Point{x, y};
        return Screen->window_pixel(Form->native_window(), p);
    }

    // The control's client area painted into a memory DC that records every drawing call.
    std::unique_ptr<platform::DC> PrintRecorded(toolkit::Control* c, platform::DrawRecord& record) {
        auto dc = platform::DC::create_memory(std::max(1, c->width()), std::max(1, c->height()));
        dc->set_record(&record);
        c->send(toolkit::WM_PRINTCLIENT, toolkit::to_wparam(dc.get()), toolkit::PRF_CLIENT);
        dc->set_record(nullptr);
        return dc;
    }

    // A left click at a client point of a control, through the screen.
    void Click(toolkit::Control* c, int x = 3, int y = 3) { test_support::ClickNow(*Screen, c, {x, y}); }

    toolkit::HeadlessBackend* Screen = nullptr;
    toolkit::Form* Form = nullptr;
    toolkit::Control* Host = nullptr;
    std::vector<std::unique_ptr<TRyxWin>> Elements;
};

} // namespace gdip_test
