#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::remote {

// The agent's byte stream is a sequence of frames: a u32 payload length, a u8 message type and
// the payload. Integers are little endian; byte strings are a u32 length and the bytes (names
// are bytes, they need not be UTF-8). Everything here is pure and safe on hostile input: a
// length is checked against what is there before anything is taken or allocated.

// A frame's payload is never longer: a larger length is a broken or hostile stream.
constexpr uint32_t kMaxPayload = 16u << 20;
constexpr size_t kFrameHeaderSize = 5;

struct Frame {
    uint8_t type = 0;
    std::string payload;
};

// The bytes of one frame.
std::string EncodeFrame(uint8_t type, std::string_view payload);

// Appends fields to a payload.
class WireWriter {
public:
    void U8(uint8_t value);
    void U16(uint16_t value);
    void U32(uint32_t value);
    void I64(int64_t value);
    void Bytes(std::string_view bytes);

    const std::string& Data() const { return m_data; }

private:
    std::string m_data;
};

// Takes fields from a payload. A field that is not all there fails, and so does every later
// one: a decoder checks only the last result (or Ok()) and AtEnd().
class WireReader {
public:
    explicit WireReader(std::string_view data) : m_data(data) {}

    bool U8(uint8_t& value);
    bool U16(uint16_t& value);
    bool U32(uint32_t& value);
    bool I64(int64_t& value);
    bool Bytes(std::string& bytes);

    bool Ok() const { return !m_failed; }
    size_t Remaining() const { return m_data.size() - m_offset; }
    // True when every byte was taken and nothing failed.
    bool AtEnd() const { return !m_failed && m_offset == m_data.size(); }

private:
    // The next `count` bytes, or nullptr (and failed from now on) when fewer are left.
    const unsigned char* Take(size_t count);

    std::string_view m_data;
    size_t m_offset = 0;
    bool m_failed = false;
};

// Cuts a byte stream into frames as its bytes arrive.
class FrameBuffer {
public:
    enum class Status { Complete, NeedMore, TooLong };

    void Append(std::string_view bytes) { m_bytes.append(bytes); }
    // Takes the next complete frame. TooLong: the announced length is past kMaxPayload; the
    // stream cannot be trusted after that.
    Status Next(Frame& frame);
    // Bytes received but not yet taken as a frame.
    size_t Pending() const { return m_bytes.size() - m_start; }

private:
    std::string m_bytes;
    size_t m_start = 0;
};

}  // namespace velmora::remote
