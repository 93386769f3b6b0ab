// The wall-clock alarm of the backends that run on real windows, on two timerfds their wait
// sleeps on beside the display:
// - one on CLOCK_REALTIME with TFD_TIMER_CANCEL_ON_SET, set for a time that never comes, which
//   becomes readable whenever the clock is set (by hand, by a time service, at a resume from
//   suspend: the kernel counts each as a setting of the clock);
// - one on CLOCK_BOOTTIME for the delay itself, which goes on counting while the machine sleeps.
// Neither depends on what the process believes the time to be, so a program started under a
// faked clock (libfaketime) gets its alarm after the delay it asked for, and no storm of them.

#include "toolkit/backends/WallClockAlarm.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

namespace toolkit {

namespace {

constexpr time_t kNever = 4102444800; // 1 January 2100

bool take(int fd) {
    if (fd < 0) return false;
    std::uint64_t expirations = 0;
    const ssize_t n = ::read(fd, &expirations, sizeof expirations);
    // ECANCELED: the clock was set; that timer itself stays where it was.
    return n == ssize_t(sizeof expirations) || (n < 0 && errno == ECANCELED);
}

} // namespace

WallClockAlarm::~WallClockAlarm() {
    if (m_set_fd >= 0) ::close(m_set_fd);
    if (m_delay_fd >= 0) ::close(m_delay_fd);
}

bool WallClockAlarm::arm(std::int64_t delay_ms) {
    if (m_set_fd < 0) {
        m_set_fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        itimerspec never{};
        never.it_value.tv_sec = kNever;
        if (m_set_fd >= 0 &&
            timerfd_settime(m_set_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &never, nullptr) != 0) {
            ::close(m_set_fd);
            m_set_fd = -1;
        }
    }
    if (m_delay_fd < 0) m_delay_fd = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_set_fd < 0 || m_delay_fd < 0) return delay_ms < 0;
    // What came before this call is not this alarm's.
    (void)fired();
    itimerspec spec{}; // all zero: disarmed
    if (delay_ms >= 0) {
        spec.it_value.tv_sec = time_t(delay_ms / 1000);
        spec.it_value.tv_nsec = long(delay_ms % 1000) * 1000000;
        if (delay_ms == 0) spec.it_value.tv_nsec = 1; // a zero it_value would disarm it
    }
    return timerfd_settime(m_delay_fd, 0, &spec, nullptr) == 0;
}

bool WallClockAlarm::fired() {
    const bool set = take(m_set_fd);
    const bool due = take(m_delay_fd);
    return set || due;
}

} // namespace toolkit
