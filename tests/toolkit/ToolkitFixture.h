#pragma once
// A fresh toolkit on a headless screen for every test, and a form to put controls on.

#include "tests/toolkit/ScreenInput.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <vector>

namespace toolkit_test {

using namespace toolkit;

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowManager::instance().reset();
        screen = &install_headless_backend();
    }
    void TearDown() override { WindowManager::instance().reset(); }

    // A shown sizable form whose client area starts at (108, 131) on the screen.
    Form* make_form(int width = 400, int height = 300) {
        Application::create();
        Form* f = new_form(nullptr, "Test");
        f->set_bounds(Rect::from_xywh(100, 100, width, height));
        f->set_visible(true);
        process();
        return f;
    }
    Control* make_panel(Control* parent, Rect r) {
        Control* p = new_panel(parent);
        p->set_bounds(r);
        return p;
    }
    void process() { test_support::Process(); }
    Point on_screen(Control* c, Point client) { return c->client_to_screen(client); }

    HeadlessBackend* screen = nullptr;
};

// Records the numbers of the messages a control receives (only those in `wanted`, when given)
// and passes every message on.
struct MessageLog {
    explicit MessageLog(std::vector<UINT> only = {}) : wanted(std::move(only)) {}
    MessageLog(const MessageLog&) = delete;
    // The windows outlive the test body's locals: stop listening before this log goes.
    ~MessageLog() {
        for (HWND h : attached)
            if (Control* c = control_from(h)) c->set_message_handler(nullptr);
    }
    std::vector<HWND> attached;
    std::vector<UINT> seen;
    std::vector<Message> messages;
    std::vector<UINT> wanted;
    void attach(Control* c) {
        attached.push_back(c->handle());
        c->set_message_handler([this](Message& m, LRESULT&) {
            if (wanted.empty() || std::find(wanted.begin(), wanted.end(), m.msg) != wanted.end()) {
                seen.push_back(m.msg);
                messages.push_back(m);
            }
            return false;
        });
    }
};

inline const std::vector<UINT> kButtonMessages{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                               WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};

} // namespace toolkit_test
