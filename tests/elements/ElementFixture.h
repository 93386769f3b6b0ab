#pragma once
// Shared pieces of the element tests: a recording input, a plain element on a panel control,
// and a fixture that gives every test a fresh toolkit with dispatch on.

#include "elements/Win.h"
#include "elements/ryxMainForm.h"
#include "runtime/Share.h"
#include "tests/toolkit/ScreenInput.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// An input that records what it is given and can answer a data pull.
struct Recorder {
    std::vector<TData> Got;
    std::function<void(TData&)> Answer;

    void Input(TData& data, std::uint16_t) {
        Got.push_back(data);
        if (Answer) Answer(data);
    }
    TEventLink Link() { return MakeLink(0, &Recorder::Input, this); }
    std::vector<std::int32_t> Integers() const {
        std::vector<std::int32_t> out;
        for (const TData& d : Got) out.push_back(ToInteger(d));
        return out;
    }
};

// The smallest visible element: a panel control, everything else the base's.
class TTestElement : public TRyxWin {
public:
    using TRyxWin::TRyxWin;
    std::uint32_t CreateStyle = toolkit::WS_VISIBLE;
    std::uint32_t CreateExStyle = 0;
    // Each replaces the base's keyboard operation when set.
    std::function<void(int& key)> OnKeyDownSlot;
    std::function<void(int& key)> OnKeyUpSlot;
    std::function<void(char& ch)> OnCharSlot;
    // A handler the element finds on its control, as a derived element's own filter would be.
    toolkit::MessageHandler PreInitHandler;

    void Init() override {
        Control = toolkit::new_control(Parent, "TestElement", CreateStyle, CreateExStyle);
        if (Control && PreInitHandler) Control->set_message_handler(PreInitHandler);
        TRyxWin::Init();
    }
    void KeyDown(int& key) override { OnKeyDownSlot ? OnKeyDownSlot(key) : TRyxWin::KeyDown(key); }
    void KeyUp(int& key) override { OnKeyUpSlot ? OnKeyUpSlot(key) : TRyxWin::KeyUp(key); }
    void KeyChar(char& ch) override { OnCharSlot ? OnCharSlot(ch) : TRyxWin::KeyChar(ch); }
};

class ElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        toolkit::WindowManager::instance().reset();
        Screen = &toolkit::install_headless_backend();
        InitializeMainFormModule();
        EnableDispatch();
    }
    void TearDown() override {
        DisableDispatch();
        toolkit::WindowManager::instance().reset();
        FinalizeShare();
        FinalizeMainFormModule();
    }

    // A form with a client area to put elements on.
    toolkit::Control* MakeHostForm() {
        toolkit::Form* form = toolkit::new_form(nullptr, "host");
        form->set_bounds(platform::Rect::from_xywh(0, 0, 640, 480));
        return form;
    }

    // The same form shown and active, so that the keyboard reaches it and its children.
    toolkit::Form* MakeActiveHostForm() {
        auto* form = static_cast<toolkit::Form*>(MakeHostForm());
        form->set_visible(true);
        form->activate();
        return form;
    }

    static void Process() { test_support::Process(); }

    // A key pressed and released with the kMod* modifiers held, then everything it caused.
    void Press(unsigned vk, unsigned mods = 0) {
        Screen->set_modifiers(mods);
        Screen->key_press(vk);
        Screen->set_modifiers(0);
        Process();
    }
    // Text typed through the windowing system's text input (UTF-8).
    void Type(std::string_view utf8) {
        Screen->type_text(utf8);
        Process();
    }

    toolkit::HeadlessBackend* Screen = nullptr;

    static void SendMouse(toolkit::Control* c, toolkit::UINT msg, toolkit::WPARAM keys, int x = 5, int y = 5) {
        toolkit::send_message(c->handle(), msg, keys, toolkit::make_lparam(x, y));
    }
};
