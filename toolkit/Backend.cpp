#include "toolkit/Backend.h"

#include "platform/Scale.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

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

Backend& backend() {
    auto& b = current();
    if (!b) {
        b = std::make_unique<HeadlessBackend>();
        apply_scale(*b);
    }
    return *b;
}

} // namespace toolkit
