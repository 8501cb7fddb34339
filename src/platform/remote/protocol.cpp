/*
 * Encodes and decodes the payloads of the protocol messages with WireWriter and WireReader. Each
 * Put writes its fields in a fixed order, and the matching Get reads them back in that order,
 * chaining the reads with && so that the first short read or out-of-range value stops decoding and
 * returns false. Shared helpers handle times, kinds, item states and expectations. Range checks
 * sit only on the Get side, so Put writes whatever the caller holds. AgreedProtocol picks the
 * version from the two Hello ranges.
 */
#include "platform/remote/protocol.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/remote/treepath.h"

namespace velmora::remote {

namespace {

// Upper bound, exclusive, for the nanoseconds field of every decoded time.
constexpr uint32_t kNanosecondsPerSecond = 1000000000;
// Byte limits for the program text in Hello and the id in Machine; a longer field fails the whole
// message.
constexpr size_t kLongestProgramName = 256;
constexpr size_t kLongestMachineId = 256;

void PutTime(WireWriter& out, const FileTime& time) {
    out.I64(time.seconds);
    out.U32(time.nanoseconds);
}

// The nanoseconds must be below one second: 999999999 passes, 1000000000 fails the message.
bool GetTime(WireReader& in, FileTime& time) {
    return in.I64(time.seconds) && in.U32(time.nanoseconds) &&
           time.nanoseconds < kNanosecondsPerSecond;
}

// Refuses any byte above `highest`, so one helper serves item states (up to Other) and listed
// entries (only up to Directory).
bool GetKind(WireReader& in, WireKind& kind, WireKind highest) {
    uint8_t value = 0;
    if (!in.U8(value) || value > static_cast<uint8_t>(highest)) {
        return false;
    }
    kind = static_cast<WireKind>(value);
    return true;
}

void PutState(WireWriter& out, const ItemState& state) {
    out.U8(static_cast<uint8_t>(state.kind));
    out.I64(state.size);
    PutTime(out, state.mtime);
    out.U32(state.mode);
    PutTime(out, state.ctime);
}

// A negative size is refused; mode is not checked here because it holds a whole st_mode, file type
// bits included.
bool GetState(WireReader& in, ItemState& state) {
    return GetKind(in, state.kind, WireKind::Other) && in.I64(state.size) && state.size >= 0 &&
           GetTime(in, state.mtime) && in.U32(state.mode) && GetTime(in, state.ctime);
}

// The state travels only with Same, so that every expectation that decodes encodes back alike.
void PutExpectation(WireWriter& out, const Expectation& expect) {
    out.U8(static_cast<uint8_t>(expect.kind));
    if (expect.kind == Expectation::Kind::Same) {
        PutState(out, expect.state);
    }
}

// A kind byte above Same (2) fails; Any and Missing carry no state, so `expect.state` keeps
// whatever it held before.
bool GetExpectation(WireReader& in, Expectation& expect) {
    uint8_t kind = 0;
    if (!in.U8(kind) || kind > static_cast<uint8_t>(Expectation::Kind::Same)) {
        return false;
    }
    expect.kind = static_cast<Expectation::Kind>(kind);
    return expect.kind != Expectation::Kind::Same || GetState(in, expect.state);
}

// Allows only permission, setuid, setgid and sticky bits: 0644 passes, while 0100644 (a regular
// file's st_mode) fails.
bool IsPermissionBits(uint32_t mode) {
    return (mode & ~07777u) == 0;
}

}  // namespace

void Put(WireWriter& out, const Hello& message) {
    out.Bytes(kHelloMagic);
    out.U16(message.lowest);
    out.U16(message.highest);
    out.Bytes(message.program);
}

// The magic is read first, so a stream that is not from the agent fails on its first field; a
// range whose lowest is above its highest is refused.
bool Get(WireReader& in, Hello& message) {
    std::string magic;
    return in.Bytes(magic) && magic == kHelloMagic && in.U16(message.lowest) &&
           in.U16(message.highest) && message.lowest <= message.highest &&
           in.Bytes(message.program) && message.program.size() <= kLongestProgramName;
}

void Put(WireWriter& out, const Machine& message) {
    out.Bytes(message.id);
}

bool Get(WireReader& in, Machine& message) {
    return in.Bytes(message.id) && message.id.size() <= kLongestMachineId;
}

// A request path is kept as sent, while an answer's path must pass IsTreePath.
bool GetPath(WireReader& in, std::string& path, bool isRequest) {
    return in.Bytes(path) && (isRequest || IsTreePath(path));
}

void Put(WireWriter& out, const Scan& message) {
    out.Bytes(message.path);
    out.U8(message.flags);
}

// Only the three known flag bits may be set: 0x7 passes and 0x8 fails.
bool Get(WireReader& in, Scan& message) {
    return GetPath(in, message.path, true) && in.U8(message.flags) &&
           (message.flags & ~(kScanSubfolders | kScanListFolders | kScanTemporaries)) == 0;
}

void Put(WireWriter& out, const Status& message) {
    PutState(out, message.state);
}

bool Get(WireReader& in, Status& message) {
    return GetState(in, message.state);
}

void Put(WireWriter& out, const ReadBegin& message) {
    PutState(out, message.state);
}

bool Get(WireReader& in, ReadBegin& message) {
    // A read can only begin on a file or a link; a Directory or Other state fails the message.
    return GetState(in, message.state) &&
           (message.state.kind == WireKind::File || message.state.kind == WireKind::Symlink);
}

void Put(WireWriter& out, const Write& message) {
    out.Bytes(message.path);
    out.I64(message.size);
    PutTime(out, message.mtime);
    out.U32(message.mode);
    PutExpectation(out, message.expect);
}

// A negative size, or a mode with bits beyond 07777, fails the message.
bool Get(WireReader& in, Write& message) {
    return GetPath(in, message.path, true) && in.I64(message.size) && message.size >= 0 &&
           GetTime(in, message.mtime) && in.U32(message.mode) && IsPermissionBits(message.mode) &&
           GetExpectation(in, message.expect);
}

void Put(WireWriter& out, const MakeLink& message) {
    out.Bytes(message.path);
    out.Bytes(message.target);
    PutTime(out, message.mtime);
    PutExpectation(out, message.expect);
}

bool Get(WireReader& in, MakeLink& message) {
    // The target must be non-empty, at most kLongestLinkTarget bytes and free of NUL bytes.
    return GetPath(in, message.path, true) && in.Bytes(message.target) && !message.target.empty() &&
           message.target.size() <= kLongestLinkTarget &&
           message.target.find('\0') == std::string::npos && GetTime(in, message.mtime) &&
           GetExpectation(in, message.expect);
}

void Put(WireWriter& out, const SetMode& message) {
    out.Bytes(message.path);
    out.U32(message.mode);
}

bool Get(WireReader& in, SetMode& message) {
    return GetPath(in, message.path, true) && in.U32(message.mode) &&
           IsPermissionBits(message.mode);
}

void Put(WireWriter& out, const Failed& message) {
    out.U8(static_cast<uint8_t>(message.kind));
    out.U32(message.error);
    out.Bytes(message.path);
}

// The kind byte may be at most Protocol (4); the error number is taken as is.
bool Get(WireReader& in, Failed& message) {
    uint8_t kind = 0;
    if (!in.U8(kind) || kind > static_cast<uint8_t>(FailureKind::Protocol)) {
        return false;
    }
    message.kind = static_cast<FailureKind>(kind);
    // The path of a refused request is what was asked for, which need not be a tree path.
    return in.U32(message.error) && in.Bytes(message.path);
}

void Put(WireWriter& out, const Unreadable& message) {
    out.Bytes(message.path);
    out.U32(message.error);
}

bool Get(WireReader& in, Unreadable& message) {
    return GetPath(in, message.path, false) && in.U32(message.error);
}

void Put(WireWriter& out, const Entries& message) {
    out.U32(static_cast<uint32_t>(message.entries.size()));
    for (const Entry& entry : message.entries) {
        out.Bytes(entry.name);
        out.U8(static_cast<uint8_t>(entry.kind));
        out.I64(entry.size);
        PutTime(out, entry.mtime);
        out.U32(entry.mode);
        PutTime(out, entry.ctime);
    }
}

// The count comes first, then that many entries; decoding stops at the first entry that fails.
bool Get(WireReader& in, Entries& message) {
    uint32_t count = 0;
    if (!in.U32(count)) {
        return false;
    }
    // Never more room than the payload can fill, whatever the count says.
    message.entries.reserve(std::min<size_t>(count, in.Remaining() / kEntryFixedBytes));
    for (uint32_t i = 0; i < count; ++i) {
        Entry entry;
        // Every name must pass IsTreeName, and a kind must be at most Directory, so Other is never
        // accepted in a listing.
        if (!in.Bytes(entry.name) || !IsTreeName(entry.name) ||
            !GetKind(in, entry.kind, WireKind::Directory) || !in.I64(entry.size) ||
            entry.size < 0 || !GetTime(in, entry.mtime) || !in.U32(entry.mode) ||
            !GetTime(in, entry.ctime)) {
            return false;
        }
        message.entries.push_back(std::move(entry));
    }
    return true;
}

// Takes the overlap of the two ranges: ours 2-2 and theirs 1-3 give 2, while theirs 3-4 gives
// lowest 3 above highest 2 and so no version.
std::optional<uint16_t> AgreedProtocol(const Hello& ours, const Hello& theirs) {
    const uint16_t lowest = std::max(ours.lowest, theirs.lowest);
    const uint16_t highest = std::min(ours.highest, theirs.highest);
    if (lowest > highest) {
        return std::nullopt;
    }
    return highest;
}

}  // namespace velmora::remote
