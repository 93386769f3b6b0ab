#include "platform/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace platform {

std::size_t MemoryStream::write(const void* data, std::size_t size) {
    if (!data || size == 0) return 0;
    if (m_position + size > m_bytes.size()) m_bytes.resize(m_position + size);
    std::memcpy(m_bytes.data() + m_position, data, size);
    m_position += size;
    return size;
}

std::size_t MemoryStream::read(void* out, std::size_t size) {
    std::size_t n = std::min(size, m_bytes.size() - m_position);
    if (!out || n == 0) return 0;
    std::memcpy(out, m_bytes.data() + m_position, n);
    m_position += n;
    return n;
}

} // namespace platform
