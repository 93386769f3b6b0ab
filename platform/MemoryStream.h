#pragma once
// A stream of bytes in memory, standing where the elements open a COM stream over a picture
// file's bytes: it owns its bytes, has a position, and reads, writes and seeks.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class MemoryStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    MemoryStream(const void* data, std::size_t size) {
        write(data, size);
        seek(0);
    }

    std::size_t size() const { return m_bytes.size(); }
    std::size_t position() const { return m_position; }
    // Positions past the end are clamped to the end.
    void seek(std::size_t position) { m_position = position < m_bytes.size() ? position : m_bytes.size(); }

    // Writes at the position, growing the stream as needed; returns the bytes written.
    std::size_t write(const void* data, std::size_t size);
    // Reads from the position; returns the bytes read (fewer at the end).
    std::size_t read(void* out, std::size_t size);

    std::span<const std::uint8_t> bytes() const { return m_bytes; }
    // The bytes from the position to the end.
    std::span<const std::uint8_t> remaining() const { return bytes().subspan(m_position); }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

} // namespace platform
