// Stored placements where the file is not a regular file: the form keeps its bounds and the
// program does not hang at its first show.

#include "elements/FormPlacement.h"

#include "platform/SettingsStore.h"
#include "tests/platform/ProgramFolder.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

TEST(FormPlacement, AFifoInPlaceOfTheStoredPlacementIsNoStoredValue) {
    TempFolder dir;
    const ScopedProgramFolder program(dir.path());
    const platform::Rect current = platform::Rect::from_xywh(50, 60, 300, 200);

    const TPlacementTarget ini = ResolvePlacementKey("app.ini\\Main");
    const TPlacementTarget settings = ResolvePlacementKey("Demo\\Main");
    // This save creates the key's folder and .values. The file is then removed because mkfifo
    // fails on a name that exists.
    ASSERT_TRUE(SavePlacement(settings, current));
    const auto values = platform::user_settings().key_folder("Demo\\Main") / ".values";
    std::filesystem::remove(values);
    for (const auto& fifo : {ini.File, values}) ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    for (const TPlacementTarget& target : {ini, settings}) {
        // Opening a FIFO to read can wait for a writer without end, so the read runs on its own
        // thread and the test waits two seconds at most.
        auto load = std::async(std::launch::async, [&] { return ReadPlacement(target); });
        if (load.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
            ADD_FAILURE() << "ReadPlacement blocked";
            for (const auto& fifo : {ini.File, values}) { // let the blocked open go on
                // O_NONBLOCK makes this open fail at once on the FIFO that has no reader, so the
                // loop cannot block too. Without it, load.get() below might never return.
                const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
        }
        EXPECT_TRUE(load.get().empty());
        EXPECT_FALSE(SavePlacement(target, platform::Rect::from_xywh(1, 2, 3, 4)));
    }
    // A refused save must not have put a regular file in the FIFO's place either.
    EXPECT_TRUE(std::filesystem::is_fifo(ini.File));
    EXPECT_TRUE(std::filesystem::is_fifo(values));
}
