/*
 * Reads the fuzzer's bytes front to back through the shrinking view m_rest: each Byte, Int64 and
 * Chunk call removes what it returns, so values come out in call order, and Text decodes one
 * Chunk.
 */
#include "fuzzinput.h"

#include "platform/namecodec.h"

namespace velmora::fuzz {

FuzzInput::FuzzInput(const uint8_t* data, size_t size)
    : m_rest(reinterpret_cast<const char*>(data), size) {}

uint8_t FuzzInput::Byte() {
    if (m_rest.empty()) {
        return 0;
    }
    const auto byte = static_cast<uint8_t>(m_rest.front());
    m_rest.remove_prefix(1);
    return byte;
}

int64_t FuzzInput::Int64() {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        value = (value << 8) | Byte();
    }
    return static_cast<int64_t>(value);
}

std::string_view FuzzInput::Chunk() {
    const size_t end = m_rest.find('\0');
    const std::string_view chunk = m_rest.substr(0, end);
    // Without a 0x00 the whole rest is taken; otherwise the terminator is dropped too, so it never
    // starts the next chunk.
    m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
    return chunk;
}

QString FuzzInput::Text() {
    return DecodeName(Chunk());
}

}  // namespace velmora::fuzz
