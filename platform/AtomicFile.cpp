#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Closes the descriptor on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }

    int get() const { return m_fd; }
    void reset(int fd) {
        close();
        m_fd = fd;
    }
    bool valid() const { return m_fd >= 0; }
    bool close() {
        if (m_fd < 0) return true;
        const bool ok = ::close(m_fd) == 0;
        m_fd = -1;
        return ok;
    }

private:
    int m_fd = -1;
};

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Temporary files are named "." + target name + "." + six letters or digits, as mkstemp names
// them.
constexpr std::size_t kTempSuffixLength = 6;
constexpr std::string_view kTempLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool is_temp_name(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + kTempSuffixLength || !name.starts_with(prefix)) return false;
    return name.substr(prefix.size()).find_first_not_of(kTempLetters) == std::string_view::npos;
}

// A save that is killed after its temporary file got a name and before the rename leaves that
// file behind. Every save holds an exclusive flock on its temporary file from before the file
// has a name until after the rename, and the kernel drops the lock when the process dies, so a
// temporary file of this target that can be locked belongs to no running save.
void remove_abandoned_temp_files(const std::filesystem::path& folder, std::string_view prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (is_temp_name(entry->d_name, prefix)) names.emplace_back(entry->d_name);
    const int dir_fd = ::dirfd(dir);
    for (const std::string& name : names) {
        FileDescriptor fd(::openat(dir_fd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
        struct stat opened {
        }, named{};
        if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue; // a running save's
        // Still the file that was locked under that name (not renamed away in the meantime).
        if (::fstatat(dir_fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino)
            ::unlinkat(dir_fd, name.c_str(), 0);
    }
    ::closedir(dir);
}

// Gives an unnamed (O_TMPFILE) file a temporary name in the folder; empty when that fails.
std::string link_unnamed(int fd, const std::filesystem::path& folder, std::string_view prefix) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const std::string source = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::string name(prefix);
        for (std::size_t i = 0; i < kTempSuffixLength; ++i) name += kTempLetters[random() % kTempLetters.size()];
        std::string temp = (folder / name).string();
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) return temp;
        if (errno != EEXIST) return {};
    }
    return {};
}

} // namespace

std::optional<std::string> read_whole_file(const std::filesystem::path& path, std::size_t max_bytes) {
    // Only a regular file is ours to read. Opening anything else may block for ever (a FIFO
    // without a writer) or act on a device, so the type is checked before the open, and again
    // on what was opened in case the name was swapped in between; O_NONBLOCK makes that open
    // return at once even then.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid()) return std::nullopt;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (static_cast<unsigned long long>(st.st_size) > max_bytes) return std::nullopt;

    std::string bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        // The file may have grown since fstat.
        if (bytes.size() + static_cast<std::size_t>(n) > max_bytes) return std::nullopt;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes) {
    if (path.filename().empty()) return false;
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    const std::string prefix = "." + path.filename().string() + ".";
    remove_abandoned_temp_files(folder, prefix);

    // A new file gets the mode an ordinary create would give it; a file that existed keeps its
    // own (mkstemp makes 0600, O_TMPFILE applies the umask).
    mode_t mode = 0;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    std::string temp_name;
    FileDescriptor fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (fd.valid()) {
        // Locked before it can have a name, so that no other save ever takes it for abandoned.
        ::flock(fd.get(), LOCK_EX);
        ::fchmod(fd.get(), mode);
        if (!write_all(fd.get(), bytes) || ::fsync(fd.get()) != 0) return false; // unnamed: nothing to clean up
        temp_name = link_unnamed(fd.get(), folder, prefix);
        if (temp_name.empty()) return false;
    } else {
        // File systems without unnamed files: a named one from the start.
        temp_name = (folder / (prefix + "XXXXXX")).string();
        fd.reset(::mkstemp(temp_name.data()));
        if (!fd.valid()) return false;
        ::flock(fd.get(), LOCK_EX);
        ::fchmod(fd.get(), mode);
        if (!write_all(fd.get(), bytes) || ::fsync(fd.get()) != 0) {
            ::unlink(temp_name.c_str());
            return false;
        }
    }

    // The lock is held until after the rename: the descriptor closes last.
    if (::rename(temp_name.c_str(), path.c_str()) != 0) {
        ::unlink(temp_name.c_str());
        return false;
    }
    if (!fd.close()) return false;

    // Make the rename itself durable; a failure here loses nothing already on disk.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) ::fsync(dir.get());
    return true;
}

} // namespace platform
