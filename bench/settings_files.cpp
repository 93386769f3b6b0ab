// Saving a key into a section of the settings file as it grows: a "[Main]" header followed by
// blank lines (10,000, 40,000 and 80,000 of them), the file on disk or the INI text in memory.
// The time must grow linearly with the lines (the complexity fit reports it).

#include "platform/IniFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <stdlib.h>

namespace {

std::string section_of_blank_lines(std::int64_t lines) {
    std::string text = "[Main]\n";
    text.append(static_cast<std::size_t>(lines), '\n');
    return text;
}

void SetValueInMemory(benchmark::State& state) {
    const std::string text = section_of_blank_lines(state.range(0));
    for (auto _ : state) {
        platform::IniFile ini = platform::IniFile::parse(text);
        ini.set_value("Main", "Left", "10");
        benchmark::DoNotOptimize(ini.text());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SetValueInMemory)->Arg(10000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity();

// WritePrivateProfileString of a new key: read, edit, atomic replacement. The file lives in
// /dev/shm where there is one, so that the disk's flush time does not hide the editing time.
void WriteProfileString(benchmark::State& state) {
    std::string pattern =
        (std::filesystem::exists("/dev/shm") ? std::string("/dev/shm") : std::string("/tmp")) + "/ryx-bench-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path file = std::filesystem::path(pattern) / "app.ini";
    const std::string text = section_of_blank_lines(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(file, std::ios::binary) << text;
        state.ResumeTiming();
        platform::write_private_profile_string("Main", "Left", "10", file);
    }
    std::filesystem::remove_all(pattern);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(WriteProfileString)->Arg(10000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
