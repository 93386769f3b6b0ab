#pragma once
// Whole-file reads and crash-safe whole-file writes for the program's small settings files.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Settings files are small; anything larger is treated as not ours rather than read whole.
inline constexpr std::size_t kMaxSettingsFileBytes = 4u << 20;

// The file's bytes, or nothing when it is missing, unreadable, not a regular file (a FIFO, a
// device, a folder: refused without blocking) or larger than max_bytes.
std::optional<std::string> read_whole_file(const std::filesystem::path& path,
                                           std::size_t max_bytes = kMaxSettingsFileBytes);

// Replaces the file with `bytes` so that a reader (or a crash at any moment) sees either the
// old file or the new one, never a partial one: the bytes go to a temporary file in the same
// folder (unnamed until written, where the file system allows), are flushed to disk, and the
// temporary file is renamed over the target. A save that was killed can leave its temporary
// file ("." + name + ".XXXXXX") behind; the next save of the same target removes such files,
// but never one that a running save still holds. The folder must exist. A file that existed
// keeps its permission bits. Returns false when nothing was replaced.
bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace platform
