// The agent protocol: any byte stream is cut into frames without a crash or an allocation past
// the frame limit, and every message that decodes encodes back to the same frame.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzzcheck.h"
#include "platform/remote/protocol.h"

namespace {

using namespace velmora::remote;

template <typename M>
void CheckRoundTrip(const Frame& frame) {
    if (const std::optional<M> message = DecodeMessage<M>(frame)) {
        FUZZ_CHECK(EncodeMessage(*message) == EncodeFrame(frame.type, frame.payload));
    }
}

void CheckFrame(const Frame& frame) {
    FUZZ_CHECK(frame.payload.size() <= kMaxPayload);
    CheckRoundTrip<Hello>(frame);
    CheckRoundTrip<Serve>(frame);
    CheckRoundTrip<Scan>(frame);
    CheckRoundTrip<Stat>(frame);
    CheckRoundTrip<Read>(frame);
    CheckRoundTrip<Write>(frame);
    CheckRoundTrip<WriteData>(frame);
    CheckRoundTrip<MakeFolder>(frame);
    CheckRoundTrip<Remove>(frame);
    CheckRoundTrip<Trash>(frame);
    CheckRoundTrip<MakeLink>(frame);
    CheckRoundTrip<SetMode>(frame);
    CheckRoundTrip<Identify>(frame);
    CheckRoundTrip<Machine>(frame);
    CheckRoundTrip<Cancel>(frame);
    CheckRoundTrip<Done>(frame);
    CheckRoundTrip<Failed>(frame);
    CheckRoundTrip<Status>(frame);
    CheckRoundTrip<Folder>(frame);
    CheckRoundTrip<Entries>(frame);
    CheckRoundTrip<Unreadable>(frame);
    CheckRoundTrip<ScanEnd>(frame);
    CheckRoundTrip<ReadBegin>(frame);
    CheckRoundTrip<ReadData>(frame);
    CheckRoundTrip<ReadEnd>(frame);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The stream arrives in pieces whose sizes the input's first byte chooses.
    const size_t piece = size > 0 ? 1 + data[0] % 64 : 1;
    FrameBuffer buffer;
    size_t taken = 0;
    for (size_t offset = 0; offset < bytes.size(); offset += piece) {
        buffer.Append(bytes.substr(offset, piece));
        Frame frame;
        FrameBuffer::Status status;
        while ((status = buffer.Next(frame)) == FrameBuffer::Status::Complete) {
            taken += kFrameHeaderSize + frame.payload.size();
            CheckFrame(frame);
        }
        if (status == FrameBuffer::Status::TooLong) {
            return 0;
        }
    }
    FUZZ_CHECK(taken + buffer.Pending() == size);
    return 0;
}
