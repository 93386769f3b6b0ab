#pragma once
// The program's modules, started in one fixed order before the entry's own logic and stopped in
// exactly the reverse order on every way out. Later modules rely on earlier ones being up: GDI+
// runs before any element exists and stops only after every element is gone, and the hint
// manager and the "inner message" number exist before the schema is built.

#include <cstddef>
#include <span>
#include <string_view>

namespace app {

// One row of the table. A module with nothing to do has null procedures.
struct ModuleEntry {
    std::string_view name;
    void (*init)() = nullptr;
    void (*fin)() = nullptr;
};

inline constexpr std::size_t module_count = 36;

// The table in start-up order (position 1 first).
std::span<const ModuleEntry> module_table();

// Told about every step, with or without a procedure to run, so a test can read the order.
class ModuleObserver {
public:
    virtual ~ModuleObserver() = default;
    virtual void module_initialising(std::string_view name) = 0;
    virtual void module_finalising(std::string_view name) = 0;
};

// Initialises every module in table order when constructed and finalises them in reverse when
// destroyed. Only one may be alive at a time (the modules' state is process-wide); a second one
// constructed while another lives does nothing.
//
// If the process ends from the loop's depths while modules are up (the session ending, the
// display lost), toolkit::end_process runs the finalisations before anything static is
// destroyed; an exit() from elsewhere still runs them, from an atexit handler.
class ModuleLifetime {
public:
    explicit ModuleLifetime(ModuleObserver* observer = nullptr);
    ~ModuleLifetime();
    ModuleLifetime(const ModuleLifetime&) = delete;
    ModuleLifetime& operator=(const ModuleLifetime&) = delete;

    bool active() const { return m_active; }

    // Runs the finalisations now (idempotent); the destructor then has nothing left to do.
    void finalise();

private:
    ModuleObserver* m_observer = nullptr;
    bool m_active = false;
};

} // namespace app
