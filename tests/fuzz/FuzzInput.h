#pragma once
// Reads typed values from a fuzzer's bytes: integers and flags from the end, strings from the
// front, so that a change in one kind of value leaves the others where they were. When the
// bytes run out every value reads as zero or empty. It works the same under libFuzzer and
// under the replay driver, which is built without clang.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <span>
#include <string>
#include <type_traits>

namespace fuzz {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::size_t remaining() const { return m_size; }

    template <class T> T integral() {
        static_assert(std::is_integral_v<T>);
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < sizeof(T) && m_size > 0; ++i) v = (v << 8) | m_data[--m_size];
        return static_cast<T>(v);
    }

    // A value in [lo, hi], taking only as many bytes as the range needs.
    template <class T> T in_range(T lo, T hi) {
        const std::uint64_t range = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
        std::uint64_t v = 0;
        for (std::uint64_t seen = 0; seen < range && m_size > 0; seen = (seen << 8) | 0xFF)
            v = (v << 8) | m_data[--m_size];
        if (range != std::numeric_limits<std::uint64_t>::max()) v %= range + 1;
        return static_cast<T>(static_cast<std::uint64_t>(lo) + v);
    }

    bool flag() { return integral<std::uint8_t>() & 1; }

    // Up to max_length bytes from the front; a backslash followed by another byte ends the
    // string (a doubled backslash is one), so a mutation can cut a string anywhere.
    std::string string(std::size_t max_length) {
        std::string out;
        while (m_size > 0 && out.size() < max_length) {
            const char c = static_cast<char>(*m_data);
            ++m_data;
            --m_size;
            if (c == '\\') {
                if (m_size == 0 || *m_data != '\\') break;
                ++m_data;
                --m_size;
            }
            out.push_back(c);
        }
        return out;
    }

    std::string rest() {
        std::string out(reinterpret_cast<const char*>(m_data), m_size);
        m_data += m_size;
        m_size = 0;
        return out;
    }
    std::span<const std::uint8_t> rest_bytes() {
        std::span<const std::uint8_t> out(m_data, m_size);
        m_data += m_size;
        m_size = 0;
        return out;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

// Stops the run: a libFuzzer crash, a failed replay; says which check failed first.
// (__builtin_FILE and __builtin_LINE, not std::source_location, which clang 14 lacks.)
[[noreturn]] inline void fail(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    std::fprintf(stderr, "fuzz check failed at %s:%d\n", file, line);
    __builtin_trap();
}
inline void check(bool ok, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    if (!ok) fail(file, line);
}

} // namespace fuzz
