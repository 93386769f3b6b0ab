#include "platform/Caches.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

bool read_switch() {
    const char* value = std::getenv("RYX_NO_CACHES");
    const std::string_view v = value ? value : "";
    if (v == "1") return false;
    if (!v.empty() && v != "0")
        std::fprintf(stderr, "RYX_NO_CACHES: \"%.*s\" is neither 1 nor 0; the caches stay on\n", int(v.size()),
                     v.data());
    return true;
}

bool& enabled() {
    static bool on = read_switch();
    return on;
}

} // namespace

bool caches_enabled() { return enabled(); }

ScopedCaches::ScopedCaches(bool on) : m_previous(enabled()) { enabled() = on; }

ScopedCaches::~ScopedCaches() { enabled() = m_previous; }

} // namespace platform
