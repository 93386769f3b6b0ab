// SIGTERM, SIGINT and SIGHUP: a quit request into SDL's queue, or the end of the message box on
// screen; a second one ends a program whose loop has not taken the first in time.

#include "toolkit/backends/sdl/SdlBackendImpl.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace toolkit::sdl {

namespace {

struct SignalState {
    std::mutex mutex;
    bool queue_open = false;
    int box_depth = 0;
    bool box_interrupted = false;
    bool watching = false;
    // A quit request the loop has not taken yet, and since when: a loop stuck in a read never
    // takes it, and then the next signal ends the process.
    bool request_pending = false;
    std::chrono::steady_clock::time_point requested_at{};
    pid_t watcher = 0; // the watcher's thread id, once it is about to wait for a signal
    std::condition_variable watcher_started;
    sigset_t previous_mask{};
    // A quit request comes from the watcher thread; the backend may sleep on descriptors of its
    // own rather than in SDL, so the request also writes here to wake it.
    int wake[2] = {-1, -1};
    SignalState() {
        if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) wake[0] = wake[1] = -1;
    }
};

SignalState& state() {
    // Never destroyed: the watcher thread uses it until the process is gone.
    static SignalState& s = *new SignalState;
    return s;
}

sigset_t ending_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

// How long the loop may take to turn a quit request into the window's close before a second
// signal counts as the user giving up on it.
constexpr std::chrono::seconds k_quit_patience{2};

// SDL shows a message box from a forked copy of this process, or through zenity, which it starts
// from another fork (and when that fails, it tries the next way). The box's processes are this
// process's only children: ending them all, with whatever they started, ends the box (SDL then
// reports a failed box, which message_box answers as the box's close).
void descendants_of(pid_t pid, std::vector<pid_t>& out) {
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream children(task.path() / "children");
        for (pid_t child; children >> child;) {
            out.push_back(child);
            descendants_of(child, out);
        }
    }
}

void end_box_processes() {
    std::vector<pid_t> pids;
    descendants_of(getpid(), pids);
    for (pid_t pid : pids) kill(pid, SIGKILL);
}

// The process's end when it would not close: as the signal itself would have ended it.
[[noreturn]] void end_at_once(int sig) {
    signal(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(sig);
    std::_Exit(128 + sig);
}

void push_quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    if (state().wake[1] >= 0) (void)!write(state().wake[1], "q", 1);
}

// A message box forks this process, and a fork copies only the forking thread: a lock another
// thread held at that moment (the allocator's, say, while a thread is being set up) stays locked
// in the copy for ever, and the box never comes up. The watcher is the only other thread then
// (the one making text ready has ended: message_box waits for it), and it holds nothing while
// it sleeps in sigwait; so the watch counts as started only once the watcher
// sleeps there (its state in /proc reads "S"), not as soon as the thread exists.
bool sleeping(pid_t tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true; // no /proc to ask: the start is all we can wait for
    const std::size_t name_end = line.rfind(')');
    return name_end == std::string::npos || line.compare(name_end, 4, ") S ") == 0;
}

void wait_until_watcher_sleeps(pid_t tid) {
    for (int i = 0; i < 1000 && !sleeping(tid); ++i) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void watch(sigset_t set) {
    SignalState& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.watcher = gettid();
    }
    s.watcher_started.notify_all();
    for (;;) {
        int sig = 0;
        if (sigwait(&set, &sig) != 0) continue;
        std::unique_lock lock(s.mutex);
        const auto now = std::chrono::steady_clock::now();
        if (s.request_pending && s.box_depth == 0 && now - s.requested_at >= k_quit_patience) end_at_once(sig);
        if (!s.request_pending) {
            s.request_pending = true;
            s.requested_at = now;
        }
        if (s.queue_open) push_quit();
        if (s.box_depth == 0) continue;
        s.box_interrupted = true;
        // The box's process may not be there yet: keep ending it until the box has returned.
        while (s.box_depth > 0) {
            lock.unlock();
            end_box_processes();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            lock.lock();
        }
    }
}

} // namespace

void block_ending_signals() {
    const sigset_t set = ending_signals();
    pthread_sigmask(SIG_BLOCK, &set, &state().previous_mask);
}

void unblock_ending_signals() { pthread_sigmask(SIG_SETMASK, &state().previous_mask, nullptr); }

int signal_wake_fd() { return state().wake[0]; }

void drain_signal_wake() {
    char bytes[16];
    if (state().wake[0] >= 0)
        while (read(state().wake[0], bytes, sizeof bytes) > 0) {}
}

void start_signal_watch() {
    SignalState& s = state();
    std::unique_lock lock(s.mutex);
    if (s.watching) return;
    s.watching = true;
    std::thread(watch, ending_signals()).detach();
    s.watcher_started.wait(lock, [&] { return s.watcher != 0; });
    const pid_t watcher = s.watcher;
    lock.unlock();
    wait_until_watcher_sleeps(watcher);
}

void set_signal_queue_open(bool open) {
    std::lock_guard lock(state().mutex);
    state().queue_open = open;
    // A signal that came while the display was being opened is the first thing the loop sees.
    if (open && state().request_pending) push_quit();
}

void note_quit_taken() {
    std::lock_guard lock(state().mutex);
    state().request_pending = false;
}

MessageBoxSignalScope::MessageBoxSignalScope() {
    std::lock_guard lock(state().mutex);
    if (state().box_depth++ == 0) state().box_interrupted = false;
}

MessageBoxSignalScope::~MessageBoxSignalScope() {
    std::lock_guard lock(state().mutex);
    --state().box_depth;
}

bool MessageBoxSignalScope::interrupted() const {
    std::lock_guard lock(state().mutex);
    return state().box_interrupted;
}

} // namespace toolkit::sdl
