#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora::fuzz {

// Reads a fuzzer's bytes as a sequence of small values. Past the end every read gives zero or
// empty text, so a target never has to check how much is left.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size);

    bool AtEnd() const { return m_rest.empty(); }
    uint8_t Byte();
    int64_t Int64();
    // The bytes up to the next 0x00 (which is consumed), or the rest.
    std::string_view Chunk();
    // Chunk() decoded as a file name would be (invalid UTF-8 kept as escaped bytes).
    QString Text();

private:
    std::string_view m_rest;
};

}  // namespace velmora::fuzz
