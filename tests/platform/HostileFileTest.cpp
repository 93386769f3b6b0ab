// The settings files as an unlucky user or an attacker leaves them: something else than a
// regular file where the file should be, huge sections, saves killed half-way.

#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "platform/SettingsStore.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `call` and fails the test when it has not returned within two seconds; then opens the
// FIFO for writing, which lets a reader blocked in open go on, so the test ends either way.
template <class F> void returns_promptly(const std::filesystem::path& fifo, F call) {
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(2s) == std::future_status::ready) {
        done.get();
        return;
    }
    ADD_FAILURE() << "blocked on " << fifo;
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    done.wait();
    if (fd >= 0) ::close(fd);
}

} // namespace

TEST(HostileFiles, AFifoInPlaceOfASettingsFileReadsAsNoValueWithoutBlocking) {
    TempFolder dir;
    const auto ini = dir / "app.ini";
    ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0);
    returns_promptly(ini, [&] {
        EXPECT_EQ(platform::read_whole_file(ini), std::nullopt);
        EXPECT_EQ(platform::get_private_profile_int("Main", "Left", 7, ini), 7);
        EXPECT_FALSE(platform::IniFile::load_for_update(ini));
        EXPECT_FALSE(platform::write_private_profile_string("Main", "Left", "1", ini));
    });
    EXPECT_TRUE(std::filesystem::is_fifo(ini)); // a save never replaces what it could not read

    const platform::SettingsStore store(dir / "store");
    ASSERT_TRUE(store.write_dword("Demo\\Main", "Left", 1));
    const auto values = store.key_folder("Demo\\Main") / ".values";
    std::filesystem::remove(values);
    ASSERT_EQ(::mkfifo(values.c_str(), 0600), 0);
    returns_promptly(values, [&] {
        EXPECT_EQ(store.read_dword("Demo\\Main", "Left"), std::nullopt);
        EXPECT_FALSE(store.write_dword("Demo\\Main", "Left", 2));
    });

    // A character device is refused the same way, before it is opened.
    EXPECT_EQ(platform::read_whole_file("/dev/zero"), std::nullopt);
}

TEST(HostileFiles, AKeyAddedToAHugeSectionLandsAfterItsLastEntry) {
    std::string text = "[Main]\nFirst=1\n";
    for (int i = 0; i < 40000; ++i) text += "\n";
    text += "; end of Main\n[Other]\nx=1\n";
    platform::IniFile ini = platform::IniFile::parse(text);
    ASSERT_TRUE(ini.set_value("Main", "Left", "10"));
    ASSERT_TRUE(ini.set_value("Main", "First", "2"));
    ASSERT_TRUE(ini.set_value("Other", "y", "3"));
    std::string expected = "[Main]\nFirst=2\nLeft=10\n";
    for (int i = 0; i < 40000; ++i) expected += "\n";
    expected += "; end of Main\n[Other]\nx=1\ny=3\n";
    EXPECT_EQ(ini.text(), expected);
}

TEST(HostileFiles, KilledSavesLeaveNothingBehindAfterTheNextSave) {
    TempFolder dir;
    const auto target = dir / "app.ini";
    // Big enough that a save takes a while, so that the kills land at every stage of it.
    const std::string big(1 << 20, 'x');
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) platform::write_file_atomically(target, big);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    ASSERT_TRUE(platform::write_file_atomically(target, "[Main]\nLeft=1\n"));
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"app.ini"});
    EXPECT_EQ(TempFolder::read(target), "[Main]\nLeft=1\n");
}

TEST(HostileFiles, OnlyTemporaryFilesThatNoSaveHoldsAreRemoved) {
    TempFolder dir;
    const auto target = dir / "app.ini";
    const std::vector<std::string> kept = {".app.ini.Held01", ".app.ini.toolong", ".app.ini.ab-cde",
                                           ".other.ini.Abc123", "app.ini.Abc123"};
    for (const std::string& name : kept) TempFolder::write(dir / name, "x");
    TempFolder::write(dir / ".app.ini.Stale1", "left by a killed save");
    // A save still running holds its temporary file locked.
    ScopedFd held(::open((dir / ".app.ini.Held01").c_str(), O_RDONLY));
    ASSERT_GE(held.get(), 0);
    ASSERT_EQ(::flock(held.get(), LOCK_EX), 0);

    ASSERT_TRUE(platform::write_file_atomically(target, "new"));
    std::vector<std::string> expected = kept;
    expected.push_back("app.ini");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(dir.path()), expected);
    held.close();

    ASSERT_TRUE(platform::write_file_atomically(target, "newer")); // released: now it goes
    expected.erase(std::find(expected.begin(), expected.end(), ".app.ini.Held01"));
    EXPECT_EQ(names_in(dir.path()), expected);
}

TEST(HostileFiles, ALastLineEndingInCrKeepsItsMeaningWhenAKeyIsAdded) {
    // The CR alone at the very end would become half of a CR LF once a line follows it.
    platform::IniFile ini = platform::IniFile::parse("[Main]\nLeft=5\nWidth\r");
    EXPECT_EQ(ini.text(), "[Main]\nLeft=5\nWidth\r");
    ASSERT_TRUE(ini.set_value("Main", "Top", "1"));
    const platform::IniFile reread = platform::IniFile::parse(ini.text());
    for (const char* key : {"Width", "Left", "Top"})
        EXPECT_EQ(reread.value("Main", key), ini.value("Main", key)) << key;
    EXPECT_EQ(ini.text(), "[Main]\nLeft=5\nWidth\r\nTop=1\n");
}
