#include "toolkit/ProcessEnd.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace toolkit {

namespace {

std::atomic<ProcessEndHook> g_hook{nullptr};
std::atomic<bool> g_ending{false};

} // namespace

void set_process_end_hook(ProcessEndHook hook) { g_hook = hook; }

void end_process(int status) {
    if (!g_ending.exchange(true)) {
        if (const ProcessEndHook hook = g_hook.exchange(nullptr)) hook();
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
    }
    std::_Exit(status);
}

} // namespace toolkit
