#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/filetime.h"
#include "platform/remote/wire.h"

namespace velmora::remote {

// The messages between Velmora and velmo-agent. Both sides start with Hello; after that the
// client sends one request at a time and reads its whole answer before the next one (a second
// connection serves requests in parallel). Paths are tree paths (treepath.h) below the root of
// Serve. Every request ends in Done, Failed or, for the streams, ScanEnd/ReadEnd (or Failed).
// A Cancel that arrives when nothing runs is ignored, so a Cancel that crosses the end of a
// stream is harmless. Error numbers are Linux errno values.

// The protocol versions this build speaks.
constexpr uint16_t kLowestProtocol = 2;
constexpr uint16_t kHighestProtocol = 2;

// A block of Read and Write data.
constexpr size_t kDataBlock = 256 * 1024;

enum class MessageType : uint8_t {
    Hello = 0x01,  // both ways, first

    // Requests.
    Serve = 0x10,       // path (any path of the agent's machine): the root from now on -> Done
    Scan = 0x11,        // path, flags -> Folder/Entries/Unreadable..., ScanEnd
    Stat = 0x12,        // path -> Status
    Read = 0x13,        // path -> ReadBegin, ReadData..., ReadEnd
    Write = 0x14,       // path, size, mtime, mode, expect, then WriteData up to size -> Done
    WriteData = 0x15,   // bytes
    MakeFolder = 0x16,  // path -> Done
    Remove = 0x17,      // path (a file, link or empty folder) -> Done
    Trash = 0x18,       // path -> Done
    MakeLink = 0x19,    // path, target, mtime, expect -> Done
    SetMode = 0x1A,     // path, mode -> Done
    Identify = 0x1B,    // -> Machine
    Cancel = 0x1F,      // stops the running Scan, Read or Write

    // Answers.
    Done = 0x20,
    Failed = 0x21,      // kind, errno, path
    Status = 0x22,      // kind, size, mtime, mode, ctime
    Folder = 0x23,      // path: the entries that follow are in it
    Entries = 0x24,     // count, entries
    Unreadable = 0x25,  // path, errno: a folder that exists but cannot be listed
    ScanEnd = 0x26,
    ReadBegin = 0x27,  // kind, size, mtime, mode, ctime; then exactly `size` bytes of ReadData
    ReadData = 0x28,   // bytes
    ReadEnd = 0x29,
    Machine = 0x2A,  // the agent's machine id: trees of this very machine can be told
};

enum class WireKind : uint8_t { File = 0, Symlink = 1, Directory = 2, Other = 3 };

enum class FailureKind : uint8_t {
    System = 0,       // `error` holds the errno
    PathRefused = 1,  // not a tree path, or a request that needs a name got the root
    LinkInPath = 2,   // a folder on the way is a symbolic link
    Changed = 3,      // the file changed while it was read or written
    Protocol = 4,     // a message out of place or not understood
};

constexpr char kHelloMagic[] = "velmora-remote";

struct Hello {
    static constexpr MessageType kType = MessageType::Hello;
    uint16_t lowest = kLowestProtocol;
    uint16_t highest = kHighestProtocol;
    std::string program;  // "velmo-agent 0.1.0", for messages
};

// A request or answer that carries one tree path (Serve carries the root, any path).
template <MessageType T>
struct PathMessage {
    static constexpr MessageType kType = T;
    std::string path;
};
using Serve = PathMessage<MessageType::Serve>;
using Stat = PathMessage<MessageType::Stat>;
using Read = PathMessage<MessageType::Read>;
using MakeFolder = PathMessage<MessageType::MakeFolder>;
using Remove = PathMessage<MessageType::Remove>;
using Trash = PathMessage<MessageType::Trash>;
using Folder = PathMessage<MessageType::Folder>;

template <MessageType T>
struct EmptyMessage {
    static constexpr MessageType kType = T;
};
using Cancel = EmptyMessage<MessageType::Cancel>;
using Identify = EmptyMessage<MessageType::Identify>;
using Done = EmptyMessage<MessageType::Done>;
using ScanEnd = EmptyMessage<MessageType::ScanEnd>;
using ReadEnd = EmptyMessage<MessageType::ReadEnd>;

template <MessageType T>
struct DataMessage {
    static constexpr MessageType kType = T;
    std::string bytes;  // at most kDataBlock
};
using WriteData = DataMessage<MessageType::WriteData>;
using ReadData = DataMessage<MessageType::ReadData>;

constexpr uint8_t kScanSubfolders = 0x1;   // walk the folders below too
constexpr uint8_t kScanListFolders = 0x2;  // send folders as entries
// Send what interrupted copies left too (otherwise hidden like in every listing of a tree): a
// removal or the next copy takes them away.
constexpr uint8_t kScanTemporaries = 0x4;

struct Scan {
    static constexpr MessageType kType = MessageType::Scan;
    std::string path;
    uint8_t flags = 0;
};

// An item's own status (a link is not followed).
struct ItemState {
    WireKind kind = WireKind::File;
    int64_t size = 0;
    FileTime mtime;
    uint32_t mode = 0;  // st_mode
    FileTime ctime;     // the last change of data, name or metadata (st_ctim)
};

// What must be at a path when a new item takes its place, checked right before the rename.
struct Expectation {
    enum class Kind : uint8_t { Any = 0, Missing = 1, Same = 2 };
    Kind kind = Kind::Any;
    ItemState state;  // Same: kind, size and mtime (s+ns) must be equal
};

struct Status {
    static constexpr MessageType kType = MessageType::Status;
    ItemState state;
};

struct ReadBegin {
    static constexpr MessageType kType = MessageType::ReadBegin;
    // A file, or a link whose target text follows; `size` bytes follow.
    ItemState state;
};

struct Write {
    static constexpr MessageType kType = MessageType::Write;
    std::string path;
    int64_t size = 0;
    FileTime mtime;
    uint32_t mode = 0;  // permission bits
    Expectation expect;
};

// The longest link target a system takes (PATH_MAX less its terminating NUL).
constexpr size_t kLongestLinkTarget = 4095;

struct MakeLink {
    static constexpr MessageType kType = MessageType::MakeLink;
    std::string path;
    std::string target;  // the link's text, never followed: not empty, no NUL byte
    FileTime mtime;
    Expectation expect;
};

struct SetMode {
    static constexpr MessageType kType = MessageType::SetMode;
    std::string path;
    uint32_t mode = 0;  // permission bits
};

struct Failed {
    static constexpr MessageType kType = MessageType::Failed;
    FailureKind kind = FailureKind::System;
    uint32_t error = 0;
    std::string path;  // the tree path the failure is about
};

// The id of the machine the agent runs on (/etc/machine-id), empty when it has none.
struct Machine {
    static constexpr MessageType kType = MessageType::Machine;
    std::string id;
};

struct Unreadable {
    static constexpr MessageType kType = MessageType::Unreadable;
    std::string path;
    uint32_t error = 0;
};

// One listed item: a file, link or folder (FIFOs, sockets and devices are never sent).
struct Entry {
    std::string name;
    WireKind kind = WireKind::File;
    int64_t size = 0;
    FileTime mtime;
    uint32_t mode = 0;
    FileTime ctime;  // st_ctim: a rename or chmod into place shows here, not in mtime
};

struct Entries {
    static constexpr MessageType kType = MessageType::Entries;
    std::vector<Entry> entries;
};

// The payload of each message. Decoding is strict: a field that is missing, out of range or
// followed by stray bytes fails the whole message, so every message that decodes encodes back
// to the same bytes.
void Put(WireWriter& out, const Hello& message);
bool Get(WireReader& in, Hello& message);
template <MessageType T>
void Put(WireWriter& out, const PathMessage<T>& message) {
    out.Bytes(message.path);
}
// The path of a request is taken as sent, so that the agent can refuse it by name; an answer's
// path must be a tree path, so that no agent can make the client reach outside the tree.
bool GetPath(WireReader& in, std::string& path, bool isRequest);
template <MessageType T>
bool Get(WireReader& in, PathMessage<T>& message) {
    return GetPath(in, message.path, T < MessageType::Done);
}
template <MessageType T>
void Put(WireWriter&, const EmptyMessage<T>&) {}
template <MessageType T>
bool Get(WireReader&, EmptyMessage<T>&) {
    return true;
}
template <MessageType T>
void Put(WireWriter& out, const DataMessage<T>& message) {
    out.Bytes(message.bytes);
}
template <MessageType T>
bool Get(WireReader& in, DataMessage<T>& message) {
    return in.Bytes(message.bytes) && message.bytes.size() <= kDataBlock;
}
void Put(WireWriter& out, const Scan& message);
bool Get(WireReader& in, Scan& message);
void Put(WireWriter& out, const Status& message);
bool Get(WireReader& in, Status& message);
void Put(WireWriter& out, const ReadBegin& message);
bool Get(WireReader& in, ReadBegin& message);
void Put(WireWriter& out, const Write& message);
bool Get(WireReader& in, Write& message);
void Put(WireWriter& out, const MakeLink& message);
bool Get(WireReader& in, MakeLink& message);
void Put(WireWriter& out, const SetMode& message);
bool Get(WireReader& in, SetMode& message);
void Put(WireWriter& out, const Failed& message);
bool Get(WireReader& in, Failed& message);
void Put(WireWriter& out, const Machine& message);
bool Get(WireReader& in, Machine& message);
void Put(WireWriter& out, const Unreadable& message);
bool Get(WireReader& in, Unreadable& message);
void Put(WireWriter& out, const Entries& message);
bool Get(WireReader& in, Entries& message);

// The whole frame of a message.
template <typename M>
std::string EncodeMessage(const M& message) {
    WireWriter out;
    Put(out, message);
    return EncodeFrame(static_cast<uint8_t>(M::kType), out.Data());
}

// The message in `frame`, when it is one of type M and decodes completely.
template <typename M>
std::optional<M> DecodeMessage(const Frame& frame) {
    if (frame.type != static_cast<uint8_t>(M::kType)) {
        return std::nullopt;
    }
    WireReader in(frame.payload);
    M message;
    if (!Get(in, message) || !in.AtEnd()) {
        return std::nullopt;
    }
    return message;
}

// The highest version both ranges hold, if any.
std::optional<uint16_t> AgreedProtocol(const Hello& ours, const Hello& theirs);

// The least one entry of a batch takes on the wire (the name's length field and the fixed
// fields), which bounds how many entries a payload can hold.
constexpr size_t kEntryFixedBytes = 4 + 1 + 8 + 8 + 4 + 4 + 8 + 4;

}  // namespace velmora::remote
