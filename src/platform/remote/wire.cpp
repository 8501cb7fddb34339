/*
 * Encodes the agent protocol's little-endian data: a frame is a 4-byte payload length, one type
 * byte, then the payload. WireWriter appends fixed-size integers and length-prefixed byte strings;
 * WireReader takes them back in the same order, and its failure stays once set, so a caller may
 * read several fields and check only the results. FrameBuffer cuts received bytes into whole
 * frames and keeps an incomplete one until more arrive.
 */
#include "platform/remote/wire.h"

namespace velmora::remote {

namespace {

uint32_t LittleEndian32(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void AppendLittleEndian(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

// The length comes first, then the type, so a reader knows how much to wait for after the first
// bytes.
std::string EncodeFrame(uint8_t type, std::string_view payload) {
    std::string frame;
    frame.reserve(kFrameHeaderSize + payload.size());
    AppendLittleEndian(frame, payload.size(), 4);
    frame.push_back(static_cast<char>(type));
    frame.append(payload);
    return frame;
}

void WireWriter::U8(uint8_t value) {
    m_data.push_back(static_cast<char>(value));
}

void WireWriter::U16(uint16_t value) {
    AppendLittleEndian(m_data, value, 2);
}

void WireWriter::U32(uint32_t value) {
    AppendLittleEndian(m_data, value, 4);
}

void WireWriter::I64(int64_t value) {
    AppendLittleEndian(m_data, static_cast<uint64_t>(value), 8);
}

// A 32-bit length goes before the bytes.
void WireWriter::Bytes(std::string_view bytes) {
    U32(static_cast<uint32_t>(bytes.size()));
    m_data.append(bytes);
}

// Once one take fails, every later take fails too, even one that would fit.
const unsigned char* WireReader::Take(size_t count) {
    if (m_failed || Remaining() < count) {
        m_failed = true;
        return nullptr;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_data.data() + m_offset);
    m_offset += count;
    return bytes;
}

bool WireReader::U8(uint8_t& value) {
    const unsigned char* bytes = Take(1);
    if (bytes != nullptr) {
        value = bytes[0];
    }
    return bytes != nullptr;
}

bool WireReader::U16(uint16_t& value) {
    const unsigned char* bytes = Take(2);
    if (bytes != nullptr) {
        value = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    }
    return bytes != nullptr;
}

bool WireReader::U32(uint32_t& value) {
    const unsigned char* bytes = Take(4);
    if (bytes != nullptr) {
        value = LittleEndian32(bytes);
    }
    return bytes != nullptr;
}

bool WireReader::I64(int64_t& value) {
    const unsigned char* bytes = Take(8);
    if (bytes != nullptr) {
        const uint64_t low = LittleEndian32(bytes);
        const uint64_t high = LittleEndian32(bytes + 4);
        // The two halves are joined unsigned; bytes 01 00 00 00 00 00 00 80 give
        // 0x8000000000000001, which is negative as int64_t.
        value = static_cast<int64_t>(low | high << 32);
    }
    return bytes != nullptr;
}

bool WireReader::Bytes(std::string& bytes) {
    uint32_t length = 0;
    if (!U32(length)) {
        return false;
    }
    // Checked before anything is allocated: a hostile length fails here.
    const unsigned char* data = Take(length);
    if (data == nullptr) {
        return false;
    }
    bytes.assign(reinterpret_cast<const char*>(data), length);
    return true;
}

FrameBuffer::Status FrameBuffer::Next(Frame& frame) {
    if (Pending() < kFrameHeaderSize) {
        return Status::NeedMore;
    }
    const auto* header = reinterpret_cast<const unsigned char*>(m_bytes.data() + m_start);
    const uint32_t length = LittleEndian32(header);
    // The length is checked before the payload is waited for, so an oversized frame fails at once
    // instead of being buffered.
    if (length > kMaxPayload) {
        return Status::TooLong;
    }
    if (Pending() < kFrameHeaderSize + length) {
        return Status::NeedMore;
    }
    // The type is the byte right after the 4-byte length.
    frame.type = header[4];
    frame.payload.assign(m_bytes, m_start + kFrameHeaderSize, length);
    m_start += kFrameHeaderSize + length;
    // The taken bytes go once they are most of the buffer, so a long stream does not keep them.
    if (m_start == m_bytes.size()) {
        m_bytes.clear();
        m_start = 0;
    } else if (m_start > (1u << 20) && m_start > m_bytes.size() / 2) {
        m_bytes.erase(0, m_start);
        m_start = 0;
    }
    return Status::Complete;
}

}  // namespace velmora::remote
