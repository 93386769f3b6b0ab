// The text of an edit box read as a date in a picture, both from the fuzzer's bytes, in one of a
// few locales. Besides crashes and sanitizer findings it checks that a date found writes back, in
// the same picture, as a text that reads as the same date.

#include "calendar/DateModel.h"

#include "tests/fuzz/FuzzInput.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    static const char* const kLocales[] = {"en_US.UTF-8", "ru_RU.UTF-8", "de_DE.UTF-8", "C"};
    setenv("LC_ALL", kLocales[in.in_range(0, 3)], 1);
    const std::string picture = in.string(40);
    const std::string text = in.rest();
    const TDateValue x = ParseDate(picture, text);
    if (x == 0) return 0;
    if (!(x >= kFirstDay && x <= kLastDay) || x != static_cast<double>(static_cast<std::int64_t>(x))) std::abort();
    const std::string written = CapitalizeWords(FormatDate(picture, x));
    if (ParseDate(picture, written) != x) std::abort();
    return 0;
}
