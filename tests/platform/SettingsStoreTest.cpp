#include "platform/SettingsStore.h"
#include "platform/ProgramPath.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using platform::SettingsStore;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

bool inside(const std::filesystem::path& root, const std::filesystem::path& p) {
    const auto rel = p.lexically_normal().lexically_relative(root.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

} // namespace

TEST(SettingsStore, DwordsRoundTripByKeyAndNameIgnoringCase) {
    TempFolder dir;
    const SettingsStore store(dir.path());
    EXPECT_FALSE(store.key_exists("Demo\\Main"));
    EXPECT_EQ(store.read_dword("Demo\\Main", "Left"), std::nullopt);

    ASSERT_TRUE(store.write_dword("Demo\\Main", "Left", 0xFFFFFFF6u)); // -10 as a DWORD
    ASSERT_TRUE(store.write_dwords("Demo\\Main", {{"Top", 20}, {"Width", 740}}));
    EXPECT_TRUE(store.key_exists("demo\\MAIN"));
    EXPECT_TRUE(store.key_exists("Demo"));
    EXPECT_EQ(store.read_dword("DEMO/main", "left"), 0xFFFFFFF6u);
    EXPECT_EQ(store.read_dword("Demo\\Main", "Top"), 20u);
    EXPECT_EQ(store.read_dword("Demo\\Main", "Width"), 740u);
    EXPECT_EQ(store.read_dword("Demo\\Main", "Height"), std::nullopt);
    EXPECT_EQ(store.read_dword("Demo", "Left"), std::nullopt); // values belong to their own key

    ASSERT_TRUE(store.write_dword("Demo\\Main", "TOP", 21)); // same value, other spelling
    EXPECT_EQ(TempFolder::read(store.key_folder("Demo\\Main") / ".values"),
              "[Values]\nLeft=dword:fffffff6\nTop=dword:00000015\nWidth=dword:000002e4\n");
}

TEST(SettingsStore, ValuesThatAreNotDwordsReadAsMissing) {
    TempFolder dir;
    const SettingsStore store(dir.path());
    ASSERT_TRUE(store.write_dword("K", "Good", 1));
    TempFolder::write(store.key_folder("K") / ".values",
                      "[Values]\nGood=dword:1\nText=hello\nLong=dword:123456789\nBad=dword:12g4\nEmpty=dword:\n");
    EXPECT_EQ(store.read_dword("K", "Good"), 1u);
    for (const char* name : {"Text", "Long", "Bad", "Empty", "Missing"})
        EXPECT_EQ(store.read_dword("K", name), std::nullopt) << name;
    EXPECT_FALSE(store.write_dword("K", "a=b", 1));
    EXPECT_FALSE(store.write_dword("K", "", 1));
}

TEST(SettingsStore, HostileKeyPathsStayInsideTheStore) {
    TempFolder dir;
    const auto root = dir / "store";
    const SettingsStore store(root);
    const char* const paths[] = {
        "..\\..\\etc",
        "../../outside",
        "/etc/passwd",
        "\\\\server\\share\\x",
        "a\\..\\..\\..\\b",
        ".",
        "..",
        "C:\\Windows",
        "%2E%2E\\x",
        "~/x",
        "a\\.\\b",
        "",
    };
    for (const char* key : paths) {
        EXPECT_TRUE(inside(root, store.key_folder(key)) || store.key_folder(key) == root) << key;
        EXPECT_TRUE(store.write_dword(key, "V", 5)) << key;
        EXPECT_EQ(store.read_dword(key, "V"), 5u) << key;
    }
    // Nothing was created beside the store.
    std::size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(e.path().filename(), "store");
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
    // Dots are names, not steps: ".." is a key of its own, and differs from ".".
    EXPECT_NE(store.key_folder(".."), store.key_folder("."));
    EXPECT_NE(store.key_folder(".."), root);
}

TEST(SettingsStore, ComponentEncoding) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Demo", "demo"}, {"my.app", "my.app"}, {".hidden", "%2Ehidden"}, {"..", "%2E."},
        {"a b", "a%20b"}, {"100%", "100%25"},   {"\xC0\xFF", "%C0%FF"},
    };
    for (const Case& c : cases) EXPECT_EQ(SettingsStore::encode_component(c.in), c.out) << c.in;
}

TEST(SettingsStore, DefaultRootFollowsXdgConfigHome) {
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/xdg-test");
        EXPECT_EQ(SettingsStore::default_root("gdipcalendar"), "/tmp/xdg-test/gdipcalendar");
    }
    for (const char* unusable : {"relative/dir", "", static_cast<const char*>(nullptr)}) {
        ScopedEnv xdg("XDG_CONFIG_HOME", unusable);
        ScopedEnv home("HOME", "/home/someone");
        EXPECT_EQ(SettingsStore::default_root("gdipcalendar"), "/home/someone/.config/gdipcalendar");
    }
}

TEST(SettingsStore, UserSettingsUseTheProgramNameOrTheTestRoot) {
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/xdg-test");
        EXPECT_EQ(platform::user_settings().root(),
                  std::filesystem::path("/tmp/xdg-test") / SettingsStore::encode_component(platform::program_name()));
    }
    platform::set_user_settings_root_override("/tmp/elsewhere");
    EXPECT_EQ(platform::user_settings().root(), "/tmp/elsewhere");
    platform::set_user_settings_root_override(std::nullopt);
}
