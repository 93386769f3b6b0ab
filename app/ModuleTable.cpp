#include "app/ModuleTable.h"

#include "app/ModuleProcs.h"
#include "toolkit/ProcessEnd.h"
#include "toolkit/WindowManager.h"

#include <array>
#include <cstdlib>

namespace app {

namespace {

// Positions 1-10 and 18 stand for the language run-time and the platform declarations; C++
// starts and stops those itself, so their rows only keep the order visible.
constexpr std::array<ModuleEntry, module_count> k_table{{
    {"runtime1"},
    {"runtime2"},
    {"winapi3"},
    {"winapi4"},
    {"winapi5"},
    {"winapi6"},
    {"winapi7"},
    {"Toolkit", nullptr, modules::toolkit_fin},
    {"module09"},
    {"module10"},
    {"Share", nullptr, modules::share_fin},
    {"HintManagerIconData", modules::hint_icon_data_init, modules::hint_icon_data_fin},
    {"ryxHintManager", modules::hint_manager_init, modules::hint_manager_fin},
    {"module14"},
    {"module15"},
    {"module16"},
    {"module17"},
    {"GDIPAPI"},
    {"GDIPOBJ", modules::gdipobj_init, modules::gdipobj_fin},
    {"TKTextBox"},
    {"ryxGDIPPanel"},
    {"ryxWinGDIPSplitter", modules::gdip_splitter_init, modules::gdip_splitter_fin},
    {"ryxEdit"},
    {"Win", modules::win_init, modules::win_fin},
    {"module25"},
    {"module26"},
    {"ryxMainForm", modules::main_form_init, modules::main_form_fin},
    {"module28"},
    {"ryxGDIPLabel"},
    {"GDIPButton"},
    {"ryxGDIPCalendar"},
    {"ryxButton"},
    {"module33"},
    {"ryxGDIPClock"},
    {"ryxMainForm_3CBCAD0", nullptr, modules::schema_fin},
    {"GDIPCalendar"},
}};

// The lifetime whose modules are up, for the ways out that do not return through it.
ModuleLifetime* g_active = nullptr;

void finalise_at_exit() {
    if (g_active) g_active->finalise();
}

} // namespace

std::span<const ModuleEntry> module_table() { return k_table; }

ModuleLifetime::ModuleLifetime(ModuleObserver* observer) : m_observer(observer) {
    if (g_active) return;
    // On exit() the finalisations still end windows: the window manager, made before the handler
    // is registered, is destroyed only after the handler has run.
    // That is only a backstop for an exit() from outside the program: the program's own ways out
    // of the loop's depths end the process through toolkit::end_process, which finalises first.
    static const bool registered = (toolkit::WindowManager::instance(), std::atexit(finalise_at_exit) == 0);
    (void)registered;
    g_active = this;
    m_active = true;
    toolkit::set_process_end_hook(finalise_at_exit);
    for (const ModuleEntry& m : k_table) {
        if (m_observer) m_observer->module_initialising(m.name);
        if (m.init) m.init();
    }
}

ModuleLifetime::~ModuleLifetime() { finalise(); }

void ModuleLifetime::finalise() {
    if (!m_active) return;
    m_active = false;
    toolkit::set_process_end_hook(nullptr);
    for (auto it = k_table.rbegin(); it != k_table.rend(); ++it) {
        if (m_observer) m_observer->module_finalising(it->name);
        if (it->fin) it->fin();
    }
    g_active = nullptr;
}

} // namespace app
