#pragma once
// Runs the entry on the headless backend and keeps one trace of what happened in order: module
// steps, the information box, the window's start.

#include "app/Entry.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app::test {

struct PrintingObserver : ModuleObserver {
    void module_initialising(std::string_view) override {}
    void module_finalising(std::string_view name) override {
        std::fprintf(stderr, "fin %.*s\n", static_cast<int>(name.size()), name.data());
    }
};

// The headless backend, noting into the shared trace when a box is shown and which native
// windows were made.
class TracingBackend : public toolkit::HeadlessBackend {
public:
    explicit TracingBackend(std::vector<std::string>& trace) : m_trace(trace) {}
    std::vector<std::string> windows_made;

    toolkit::NativeWindowId create_window(const toolkit::NativeWindowDesc& desc) override {
        windows_made.push_back(desc.caption);
        return HeadlessBackend::create_window(desc);
    }
    int message_box(toolkit::NativeWindowId owner, std::string_view caption, std::string_view text,
                    unsigned type) override {
        m_trace.push_back("box");
        return HeadlessBackend::message_box(owner, caption, text, type);
    }

private:
    std::vector<std::string>& m_trace;
};

class EntryFixture : public ::testing::Test, public ModuleObserver {
public:
    static void install_headless() { toolkit::install_headless_backend(); }

    void SetUp() override { reset(); }
    void TearDown() override { toolkit::WindowManager::instance().reset(); }

    void reset() {
        toolkit::WindowManager::instance().reset();
        m_trace.clear();
        m_started = false;
        auto backend = std::make_unique<TracingBackend>(m_trace);
        m_backend = backend.get();
        toolkit::install_backend(std::move(backend));
    }

    // Runs the entry with these arguments. Once the window is up, on_started runs and the main
    // form is closed as a user closes it, which must end the loop.
    int run(const std::vector<std::string>& args, bool display = true, std::ostream* out = nullptr,
            std::ostream* err = nullptr) {
        EntryOptions options;
        options.display = display;
        options.observer = this;
        options.out = out;
        options.err = err;
        options.started = [this] {
            m_started = true;
            m_trace.push_back("started");
            if (on_started) on_started();
            if (toolkit::Application* application = toolkit::Application::instance())
                if (auto* form = dynamic_cast<toolkit::Form*>(application->main_form())) form->close();
        };
        return run_entry(args, options);
    }

    const std::vector<std::string>& trace() const { return m_trace; }
    const std::vector<toolkit::HeadlessBackend::MessageBoxCall>& boxes() const { return m_backend->message_boxes; }
    const std::vector<std::string>& windows_made() const { return m_backend->windows_made; }
    bool started() const { return m_started; }
    TracingBackend& screen() { return *m_backend; }

    std::function<void()> on_started;

    void module_initialising(std::string_view name) override { m_trace.push_back("init " + std::string(name)); }
    void module_finalising(std::string_view name) override { m_trace.push_back("fin " + std::string(name)); }

private:
    std::vector<std::string> m_trace;
    TracingBackend* m_backend = nullptr;
    bool m_started = false;
};

} // namespace app::test
