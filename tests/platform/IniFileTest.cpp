/*
 * Pins down how settings text is looked up, edited and saved, from parsed text in memory up to
 * files on disk. The first tests parse a string, change it through IniFile and compare the
 * resulting text byte for byte, so line ends and untouched lines count as much as values. The
 * profile tests then do the same through a path, where a file that cannot be read yields the
 * caller's default and refuses a write. The last ones look at the folder itself, to see that a
 * save swaps the file as a whole and leaves nothing beside it.
 */
#include "platform/IniFile.h"
#include "platform/AtomicFile.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using platform::IniFile;

namespace {

// Mixes the awkward forms in one text: spaces around key and value, both kinds of quotes, a key
// without '=', and a section repeated in another case. The editing test spells out this text again
// with its changes, so the two must be altered together.
const char* const kSample = "; settings\r\n"
                            "[Main]\r\n"
                            "Left=10\r\n"
                            "  Top =  20  \r\n"
                            "Name=\"quoted text\"\r\n"
                            "Bare\r\n"
                            "\r\n"
                            "[main]\r\n"
                            "Left=99\r\n"
                            "[Other]\r\n"
                            "Left='7'\r\n";

} // namespace

// An empty string and nullopt are different answers: Bare is present without a value, while Width
// is not in the section at all.
TEST(IniFile, LookupIsCaseInsensitiveTrimmedAndFirstMatchWins) {
    const IniFile ini = IniFile::parse(kSample);
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    } cases[] = {
        {"Main", "Left", "10"}, // the first [main] wins over the second
        {"MAIN", "left", "10"},
        {" Main ", " Left ", "10"},
        {"Main", "Top", "20"},
        {"Main", "Name", "quoted text"}, // one pair of quotes removed
        {"Other", "Left", "7"},
        {"Main", "Bare", ""}, // a line without '=' is a key without a value
        {"Main", "Width", std::nullopt},
        {"Missing", "Left", std::nullopt},
        {"Main", "; settings", std::nullopt}, // comments are not keys
    };
    for (const Case& c : cases) EXPECT_EQ(ini.value(c.section, c.key), c.expected) << c.section << "/" << c.key;
}

TEST(IniFile, EntriesBeforeAnySectionBelongToNoSection) {
    const IniFile ini = IniFile::parse("Left=1\n[A]\nTop=2\n");
    // Even an empty section name does not reach the line above the first header.
    EXPECT_EQ(ini.value("", "Left"), std::nullopt);
    EXPECT_EQ(ini.value("A", "Left"), std::nullopt);
    EXPECT_EQ(ini.value("A", "Top"), "2");
}

// Blank text gives the default, here 555, but text without a leading number gives 0. Digits count
// up to the first other character, so "12abc" is 12. Values past the signed range wrap at 32 bits:
// 4294967295 is 2^32 - 1 and becomes -1, and 2147483648 is 2^31 and becomes INT32_MIN.
TEST(IniFile, ProfileIntReading) {
    struct Case {
        const char* text;
        std::int32_t expected;
    } cases[] = {
        {"100", 100}, {"-20", -20}, {"+7", 7}, {" 42 ", 42}, {"0x1F", 31},       {"12abc", 12},
        {"abc", 0},   {"-", 0},     {"", 555}, {"   ", 555}, {"4294967295", -1}, {"2147483648", INT32_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::parse_profile_int(c.text, 555), c.expected) << '"' << c.text << '"';
}

TEST(IniFile, EditingKeepsEveryOtherLineByteForByte) {
    IniFile ini = IniFile::parse(kSample);
    ASSERT_TRUE(ini.set_value("MAIN", "top", "30"));    // replaced in place, spelled as in the file
    ASSERT_TRUE(ini.set_value("Main", "Width", "640")); // after the last entry, before the blank line
    ASSERT_TRUE(ini.set_value("New", "Height", "480")); // new section at the end
    // The replaced Top line loses its inner and outer spaces, the added lines take the file's CR
    // LF ending, and the second [main] stays as it was.
    EXPECT_EQ(ini.text(), "; settings\r\n"
                          "[Main]\r\n"
                          "Left=10\r\n"
                          "Top=30\r\n"
                          "Name=\"quoted text\"\r\n"
                          "Bare\r\n"
                          "Width=640\r\n"
                          "\r\n"
                          "[main]\r\n"
                          "Left=99\r\n"
                          "[Other]\r\n"
                          "Left='7'\r\n"
                          "[New]\r\n"
                          "Height=480\r\n");
}

// Without the added line end, the first edit would run together as "x=1y=2". The new lines end in
// LF here, as the existing ones do.
TEST(IniFile, FileWithoutFinalLineEndGainsOneBeforeNewLines) {
    IniFile ini = IniFile::parse("[A]\nx=1");
    ASSERT_TRUE(ini.set_value("A", "y", "2"));
    ASSERT_TRUE(ini.set_value("B", "z", "3"));
    EXPECT_EQ(ini.text(), "[A]\nx=1\ny=2\n[B]\nz=3\n");
}

TEST(IniFile, RemovingKeysAndSections) {
    IniFile ini = IniFile::parse("[A]\nx=1\ny=2\n[B]\nz=3\n");
    // Names match without regard to case when removing too, so "a" and "X" find x in [A].
    ini.remove_key("a", "X");
    EXPECT_EQ(ini.text(), "[A]\ny=2\n[B]\nz=3\n");
    // The header goes together with the entries still under it, here y=2.
    ini.remove_section("A");
    EXPECT_EQ(ini.text(), "[B]\nz=3\n");
    ini.remove_section("Missing");
    ini.remove_key("B", "missing");
    EXPECT_EQ(ini.text(), "[B]\nz=3\n");
}

// A line break in a value or section name would start lines of its own, an '=' in a key would blur
// where the value begins, and a leading ';' would turn the entry into a comment. A refused edit
// returns false and leaves the text as it was.
TEST(IniFile, RefusesTextThatWouldBreakTheFileApart) {
    IniFile ini = IniFile::parse("[A]\nx=1\n");
    EXPECT_FALSE(ini.set_value("A", "x", "1\n[Evil]\ny=2"));
    EXPECT_FALSE(ini.set_value("A", "k=v", "1"));
    EXPECT_FALSE(ini.set_value("A]\n[B", "x", "1"));
    EXPECT_FALSE(ini.set_value("A", "", "1"));
    EXPECT_FALSE(ini.set_value("A", ";x", "1"));
    EXPECT_EQ(ini.text(), "[A]\nx=1\n");
}

TEST(PrivateProfile, WriteCreatesTheFileAndReadsBack) {
    TempFolder dir;
    const auto file = dir / "app.ini";
    EXPECT_EQ(platform::get_private_profile_int("Main", "Left", -5, file), -5); // no file yet
    EXPECT_EQ(platform::get_private_profile_string("Main", "Left", "none", file), "none");

    ASSERT_TRUE(platform::write_private_profile_string("Main", "Left", "-12", file));
    ASSERT_TRUE(platform::write_private_profile_string("Main", "Top", "34", file));
    EXPECT_EQ(TempFolder::read(file), "[Main]\nLeft=-12\nTop=34\n");
    EXPECT_EQ(platform::get_private_profile_int("main", "LEFT", 0, file), -12);
    EXPECT_EQ(platform::get_private_profile_int("Main", "Top", 0, file), 34);
    EXPECT_EQ(platform::get_private_profile_int("Main", "Width", 77, file), 77);

    // A missing value removes the key, and a missing key removes the whole section. Removing a
    // section that is not there, such as Gone, still counts as success.
    ASSERT_TRUE(platform::write_private_profile_string("Main", "Left", std::nullopt, file));
    ASSERT_TRUE(platform::write_private_profile_string("Gone", std::nullopt, std::nullopt, file));
    EXPECT_EQ(TempFolder::read(file), "[Main]\nTop=34\n");
    ASSERT_TRUE(platform::write_private_profile_string("Main", std::nullopt, std::nullopt, file));
    EXPECT_EQ(TempFolder::read(file), "");
}

TEST(PrivateProfile, UnreadableOrOversizedFilesReadAsAbsentAndAreNeverReplaced) {
    TempFolder dir;
    // A folder where the file should be cannot be read.
    const auto folder_file = dir / "folder.ini";
    std::filesystem::create_directory(folder_file);
    EXPECT_EQ(platform::get_private_profile_int("A", "x", 9, folder_file), 9);
    EXPECT_FALSE(platform::write_private_profile_string("A", "x", "1", folder_file));
    EXPECT_TRUE(std::filesystem::is_directory(folder_file));

    const auto big = dir / "big.ini";
    std::string bytes = "[A]\nx=1\n";
    // The 8 bytes already in the text push the file just over the limit. The valid x=1 at its head
    // would be found by a partial read, so getting the default 9 shows that the file is refused as
    // a whole.
    bytes.append(platform::kMaxSettingsFileBytes, ';');
    TempFolder::write(big, bytes);
    EXPECT_EQ(platform::get_private_profile_int("A", "x", 9, big), 9);
    EXPECT_FALSE(platform::write_private_profile_string("A", "y", "2", big));
    // An unchanged size shows that the refused write did not save a shortened copy over the file.
    EXPECT_EQ(std::filesystem::file_size(big), bytes.size());

    // A missing folder: nothing written, nothing reported as written.
    EXPECT_FALSE(platform::write_private_profile_string("A", "x", "1", dir / "no" / "such.ini"));
}

TEST(AtomicFile, ReplacesTheFileInsteadOfRewritingIt) {
    TempFolder dir;
    const auto file = dir / "app.ini";
    TempFolder::write(file, "[Main]\nLeft=1\n");
    // 0640 differs from the usual 0600 and 0644, so a mode not carried over to the new file would
    // show.
    std::filesystem::permissions(file, std::filesystem::perms(0640));

    // A reader that opened the old file keeps seeing all of it: the new bytes went to another
    // file, so an interrupted write can never leave this one cut short.
    ScopedFd old_fd(::open(file.c_str(), O_RDONLY));
    ASSERT_GE(old_fd.get(), 0);
    ASSERT_TRUE(platform::write_private_profile_string("Main", "Left", "2", file));
    char buffer[64] = {};
    // The open descriptor still refers to the old file, although the name now leads to the new
    // one. A failed read returns -1, which the next check turns into an empty string instead of a
    // huge length.
    const ssize_t n = ::pread(old_fd.get(), buffer, sizeof buffer - 1, 0);
    old_fd.close();
    EXPECT_EQ(std::string(buffer, n > 0 ? std::size_t(n) : 0), "[Main]\nLeft=1\n");
    EXPECT_EQ(TempFolder::read(file), "[Main]\nLeft=2\n");

    // The mode survives and no temporary file is left behind.
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0640));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST(AtomicFile, FailedWriteLeavesNoTemporaryFile) {
    TempFolder dir;
    // The target is a non-empty folder: the rename fails after the temporary file was written.
    const auto target = dir / "busy";
    std::filesystem::create_directory(target);
    TempFolder::write(target / "inside", "x");
    EXPECT_FALSE(platform::write_file_atomically(target, "data"));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    // The one entry is the folder "busy" itself; the iterator does not descend, so "inside" is not
    // counted.
    EXPECT_EQ(entries, 1u);
    // Reading a folder gives nullopt, which callers can tell apart from an empty file.
    EXPECT_EQ(platform::read_whole_file(target), std::nullopt);
}
