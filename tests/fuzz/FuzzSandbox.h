#pragma once
// One folder for a whole fuzz run, in memory where there is a tmpfs, removed when the run ends.
// A target that writes files keeps them all in it, so that it can check nothing lands beside.

#include "tests/fuzz/FuzzInput.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace fuzz {

// The folder made on the first call, named after `name` ("ryx-<name>-XXXXXX"); every later call
// gives the same folder, whatever name it passes. It is removed with the static objects at the
// run's end, so its removal cannot outlive the name it removes.
inline const std::filesystem::path& sandbox(const char* name) {
    struct Folder {
        std::filesystem::path path;
        explicit Folder(const char* name) {
            const char* shm = "/dev/shm";
            std::string pattern = (std::filesystem::is_directory(shm) ? std::filesystem::path(shm)
                                                                      : std::filesystem::temp_directory_path()) /
                                  (std::string("ryx-") + name + "-XXXXXX");
            if (!::mkdtemp(pattern.data())) fail();
            path = pattern;
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder(name);
    return folder.path;
}

} // namespace fuzz
