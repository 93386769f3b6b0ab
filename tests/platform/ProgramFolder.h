#pragma once
// The program as if installed in a folder of the test's: its path is <folder>/bin/demo and its
// user settings live under <folder>/config for one scope. Both go back to the real ones at the
// end of the scope, however the test leaves it (a failed assertion returns early), so that no
// later test reads or writes settings in a folder that is gone.

#include "platform/ProgramPath.h"
#include "platform/SettingsStore.h"

#include <filesystem>
#include <optional>

class ScopedProgramFolder {
public:
    explicit ScopedProgramFolder(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder / "bin");
        platform::set_program_path_override((folder / "bin" / "demo").string());
        platform::set_user_settings_root_override(folder / "config");
    }
    ~ScopedProgramFolder() {
        platform::set_program_path_override(std::nullopt);
        platform::set_user_settings_root_override(std::nullopt);
    }
    ScopedProgramFolder(const ScopedProgramFolder&) = delete;
    ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;
};
