#include "toolkit/Timer.h"

#include "toolkit/Api.h"

namespace toolkit {

void Timer::set_interval(int ms) {
    m_interval = ms;
    if (enabled()) start();
}

void Timer::set_enabled(bool on) {
    if (on == enabled()) return;
    on ? start() : stop();
}

void Timer::start() {
    // The tick copies the handler before calling it, so a handler that frees this timer does not
    // pull the code it runs from under itself.
    m_id = set_timer(kNoWindow, m_id, m_interval, [this] {
        if (auto handler = m_on_tick) handler();
    });
}

void Timer::stop() {
    if (m_id) kill_timer(kNoWindow, m_id);
    m_id = 0;
}

} // namespace toolkit
