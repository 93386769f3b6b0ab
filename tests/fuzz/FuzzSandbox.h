#pragma once
// One folder for a whole fuzz run, in memory where there is a tmpfs, removed when the run ends.
// A target that writes files keeps them all in it, so that it can check nothing lands beside.

#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

namespace fuzz {

// The folder made on the first call, named after `name` ("ryx-<name>-XXXXXX"); every later call
// gives the same folder, whatever name it passes.
inline const std::filesystem::path& sandbox(const char* name) {
    static const std::filesystem::path path = [name] {
        const char* shm = "/dev/shm";
        std::string pattern =
            (std::filesystem::is_directory(shm) ? std::filesystem::path(shm) : std::filesystem::temp_directory_path()) /
            (std::string("ryx-") + name + "-XXXXXX");
        if (!::mkdtemp(pattern.data())) fail();
        std::atexit([] { std::filesystem::remove_all(path); });
        return std::filesystem::path(pattern);
    }();
    return path;
}

} // namespace fuzz
