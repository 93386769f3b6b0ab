#include "toolkit/Backend.h"

#include "toolkit/backends/headless/HeadlessBackend.h"

namespace toolkit {

namespace {
std::unique_ptr<Backend>& current() {
    static std::unique_ptr<Backend> b;
    return b;
}
} // namespace

void install_backend(std::unique_ptr<Backend> backend) { current() = std::move(backend); }

Backend& backend() {
    auto& b = current();
    if (!b) b = std::make_unique<HeadlessBackend>();
    return *b;
}

} // namespace toolkit
