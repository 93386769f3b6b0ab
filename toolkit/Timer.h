#pragma once
// A timer object as elements hold one: an interval, an on/off switch and a tick handler. Its
// ticks arrive on the GUI thread through the loop, so they never overlap a paint or another
// tick. A switched-off timer costs nothing: the loop sleeps as if it did not exist.

#include <cstdint>
#include <functional>

namespace toolkit {

class Timer {
public:
    explicit Timer(int interval_ms = 1000) : m_interval(interval_ms) {}
    ~Timer() { stop(); }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int interval() const { return m_interval; }
    // A running timer starts counting the new interval from now.
    void set_interval(int ms);

    bool enabled() const { return m_id != 0; }
    void set_enabled(bool on);

    // The handler may switch the timer off or free it while it runs.
    void set_on_tick(std::function<void()> handler) { m_on_tick = std::move(handler); }

private:
    void start();
    void stop();

    int m_interval;
    std::uintptr_t m_id = 0;
    std::function<void()> m_on_tick;
};

} // namespace toolkit
