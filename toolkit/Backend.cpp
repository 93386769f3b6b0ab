#include "toolkit/Backend.h"

#include "platform/Scale.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include <poll.h>

namespace toolkit {

namespace {
std::unique_ptr<Backend>& current() {
    static std::unique_ptr<Backend> b;
    return b;
}

// The program draws at RYX_SCALE when it is set, else at what the window system asks for.
void apply_scale(Backend& b) {
    const double f = platform::scale_from_environment().value_or(platform::nearest_scale(b.preferred_scale()));
    platform::set_draw_scale(f);
    b.set_scale(f);
}

} // namespace

void install_backend(std::unique_ptr<Backend> backend) {
    current() = std::move(backend);
    if (current()) apply_scale(*current());
}

bool Backend::wait_event_or_ready(BackendEvent& out, int timeout_ms, std::vector<WaitDescriptor>& fds) {
    if (!fds.empty()) {
        std::vector<pollfd> p(fds.size());
        for (std::size_t i = 0; i < fds.size(); ++i) p[i] = {fds[i].fd, fds[i].events, 0};
        const int ready = poll(p.data(), nfds_t(p.size()), 0);
        for (std::size_t i = 0; i < fds.size(); ++i) fds[i].revents = ready > 0 ? p[i].revents : short(0);
        if (ready > 0) return wait_event(out, 0);
    }
    return wait_event(out, timeout_ms);
}

Backend& backend() {
    auto& b = current();
    if (!b) {
        b = std::make_unique<HeadlessBackend>();
        apply_scale(*b);
    }
    return *b;
}

} // namespace toolkit
