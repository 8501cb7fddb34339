/*
 * Tests the remote wire protocol from the frame up. Every message type is encoded, fed through a
 * FrameBuffer one byte at a time and re-encoded to the same bytes. Hand-built payloads that break
 * one field rule each must fail to decode. A frame length over kMaxPayload is refused from the
 * header alone. Hello version ranges meet at their highest shared version, and tree paths pass
 * only as relative names joined by single slashes.
 */
#include "platform/remote/protocol.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/remote/treepath.h"

namespace velmora::remote {
namespace {

// The frame of `message`, decoded back and encoded again.
template <typename M>
std::string RoundTrip(const M& message) {
    const std::string bytes = EncodeMessage(message);
    FrameBuffer buffer;
    buffer.Append(bytes);
    Frame frame;
    // The buffer holds exactly one whole frame, so the first Next must report it complete.
    EXPECT_EQ(buffer.Next(frame), FrameBuffer::Status::Complete);
    const std::optional<M> decoded = DecodeMessage<M>(frame);
    EXPECT_TRUE(decoded.has_value());
    // On a failed decode the empty string comes back, which cannot equal an encoded frame because
    // every frame carries at least its length and type, so the caller's comparison fails as well.
    return decoded ? EncodeMessage(*decoded) : std::string();
}

TEST(RemoteProtocol, EveryMessageComesBackAsSent) {
    // A name with a byte that is not valid UTF-8 and with blanks; the length 18 spans the whole
    // literal.
    const std::string odd("\xff-name with blanks", 18);
    // Fields in order: kind, size, modification seconds and nanoseconds, mode with its file-type
    // bits, change time; used wherever an expectation of the same item needs a state.
    const ItemState same{WireKind::File, 3, {1700000000, 123}, 0100644, {1700000001, 456}};
    // The list reaches edge values: an empty Stat path, a size of 2^40, a negative time with
    // 999999999 nanoseconds, a data block of exactly kDataBlock bytes (one more is refused below)
    // and a link target of exactly kLongestLinkTarget bytes.
    const std::vector<std::string> frames = {
        EncodeMessage(Hello{1, 7, "velmo-agent 0.1.0"}),
        EncodeMessage(Serve{"/srv/b"}),
        EncodeMessage(Scan{"sub/" + odd, kScanSubfolders | kScanListFolders | kScanTemporaries}),
        EncodeMessage(Stat{""}),
        EncodeMessage(Read{odd}),
        EncodeMessage(Write{"a/b.txt", int64_t{1} << 40, {-86400, 999999999}, 04755, {}}),
        EncodeMessage(Write{"a", 0, {1, 2}, 0600, {Expectation::Kind::Missing, {}}}),
        EncodeMessage(Write{"a", 3, {1, 2}, 0600, {Expectation::Kind::Same, same}}),
        EncodeMessage(WriteData{std::string(kDataBlock, 'x')}),
        EncodeMessage(MakeFolder{"new"}),
        EncodeMessage(Remove{"old"}),
        EncodeMessage(Trash{"gone"}),
        EncodeMessage(MakeLink{"l", odd, {5, 6}, {Expectation::Kind::Same, same}}),
        EncodeMessage(MakeLink{"l", std::string(kLongestLinkTarget, 'x'), {5, 6}, {}}),
        EncodeMessage(SetMode{"sub", 07777}),
        EncodeMessage(Identify{}),
        EncodeMessage(Machine{"3d1219c7c4c5404aaa1f6d2a48adfda4"}),
        EncodeMessage(Cancel{}),
        EncodeMessage(Done{}),
        EncodeMessage(Failed{FailureKind::LinkInPath, 20, "a/link"}),
        EncodeMessage(Status{{WireKind::Other, 0, {1, 2}, 010644, {3, 4}}}),
        EncodeMessage(Folder{"a/" + odd}),
        EncodeMessage(Entries{{{odd, WireKind::Symlink, 4, {1700000000, 5}, 0120777, {7, 8}},
                               {"d", WireKind::Directory, 4096, {0, 0}, 040755, {-1, 9}}}}),
        EncodeMessage(Unreadable{"locked", 13}),
        EncodeMessage(ScanEnd{}),
        EncodeMessage(ReadBegin{{WireKind::File, 3, {9, 9}, 0100600, {10, 11}}}),
        EncodeMessage(ReadBegin{{WireKind::Symlink, 3, {9, 9}, 0120777, {10, 11}}}),
        EncodeMessage(ReadData{"abc"}),
        EncodeMessage(ReadEnd{}),
    };
    // All frames in one stream, cut at every byte: each frame comes out whole and decodes to
    // the same bytes.
    std::string stream;
    // One stream of all frames back to back, as they would arrive on a connection.
    for (const std::string& frame : frames) {
        stream += frame;
    }
    FrameBuffer buffer;
    std::vector<Frame> received;
    // One byte at a time cuts every header and payload at each possible point. One Next call per
    // byte is enough: a frame is at least its five header bytes, so no single byte can complete
    // two frames.
    for (const char byte : stream) {
        buffer.Append(std::string_view(&byte, 1));
        Frame frame;
        if (buffer.Next(frame) == FrameBuffer::Status::Complete) {
            received.push_back(frame);
        }
    }
    ASSERT_EQ(received.size(), frames.size());
    // Nothing may be left over once the last frame is taken.
    EXPECT_EQ(buffer.Pending(), 0u);
    for (size_t i = 0; i < frames.size(); ++i) {
        // Re-encoding type and payload must give the sent frame, so no byte was lost, added or
        // shifted between neighbouring frames.
        EXPECT_EQ(EncodeFrame(received[i].type, received[i].payload), frames[i]) << i;
    }
    // Entries, Write and MakeLink nest states and expectations, so they also go through a full
    // decode and re-encode, not only framing.
    const Entries entries{{{odd, WireKind::File, 1, {2, 3}, 0100644, {4, 5}}}};
    EXPECT_EQ(RoundTrip(entries), EncodeMessage(entries));
    const Write write{"x", 5, {6, 7}, 0644, {Expectation::Kind::Same, same}};
    EXPECT_EQ(RoundTrip(write), EncodeMessage(write));
    const MakeLink link{"l", "../t", {6, 7}, {Expectation::Kind::Missing, {}}};
    EXPECT_EQ(RoundTrip(link), EncodeMessage(link));
}

// A payload built field by field, for frames no encoder makes.
std::string Payload(const std::function<void(WireWriter&)>& fill) {
    // Only the payload bytes: no length or type header is added, so the result goes straight into
    // a Frame's payload.
    WireWriter out;
    fill(out);
    return out.Data();
}

// Each case pairs a frame with the decoder that must reject it. The frame's type matches the
// decoder except in the first case, so each failure comes from the broken field the case names.
TEST(RemoteProtocol, HostileOrBrokenMessagesFailWithoutTakingAnything) {
    // A valid Hello payload, reused below cut short by one byte and with one byte too many.
    const std::string hello = Payload([](WireWriter& out) { Put(out, Hello{1, 1, "x"}); });
    // A whole frame, header included, of one valid entry; a case below strips it.
    const std::string entry = EncodeMessage(Entries{{{"a", WireKind::File, 1, {0, 0}, 0, {0, 0}}}});
    struct Case {
        const char* why;
        Frame frame;
        std::function<bool(const Frame&)> decodes;
    };
    // Each lambda reports only whether decoding as its message type succeeds.
    const auto hellos = [](const Frame& f) { return DecodeMessage<Hello>(f).has_value(); };
    const auto entries = [](const Frame& f) { return DecodeMessage<Entries>(f).has_value(); };
    const auto folders = [](const Frame& f) { return DecodeMessage<Folder>(f).has_value(); };
    const auto writes = [](const Frame& f) { return DecodeMessage<Write>(f).has_value(); };
    const auto failures = [](const Frame& f) { return DecodeMessage<Failed>(f).has_value(); };
    const auto scans = [](const Frame& f) { return DecodeMessage<Scan>(f).has_value(); };
    const auto data = [](const Frame& f) { return DecodeMessage<ReadData>(f).has_value(); };
    const auto links = [](const Frame& f) { return DecodeMessage<MakeLink>(f).has_value(); };
    const auto modes = [](const Frame& f) { return DecodeMessage<SetMode>(f).has_value(); };
    const auto machines = [](const Frame& f) { return DecodeMessage<Machine>(f).has_value(); };
    const auto begins = [](const Frame& f) { return DecodeMessage<ReadBegin>(f).has_value(); };
    // Writes an ItemState field by field in wire order: kind byte, size, modification seconds and
    // nanoseconds, mode, change seconds and nanoseconds.
    const auto state = [](WireWriter& out, uint8_t kind) {
        out.U8(kind);
        out.I64(1);
        out.I64(0);
        out.U32(0);
        out.U32(0100644);
        out.I64(0);
        out.U32(0);
    };
    // A MakeLink payload: path "l", the given target, a zero time, and an expectation kind byte
    // with no state behind it.
    const auto link = [](std::string target, uint8_t expect) {
        return Payload([&](WireWriter& out) {
            out.Bytes("l");
            out.Bytes(target);
            out.I64(0);
            out.U32(0);
            out.U8(expect);
        });
    };
    // One entry, a file, with these name and change-time nanoseconds.
    const auto fileEntry = [](std::string name, uint32_t ctimeNanoseconds) {
        // The count 1, then the name, kind byte 0 and valid state fields, so only the name or the
        // change-time nanoseconds can make it fail.
        return Payload([&](WireWriter& out) {
            out.U32(1);
            out.Bytes(name);
            out.U8(0);
            out.I64(1);
            out.I64(0);
            out.U32(0);
            out.U32(0);
            out.I64(0);
            out.U32(ctimeNanoseconds);
        });
    };
    const auto entryName = [&](std::string name) { return fileEntry(std::move(name), 0); };
    const Case cases[] = {
        {"another type", {0x10, hello}, hellos},
        {"a truncated hello", {0x01, hello.substr(0, hello.size() - 1)}, hellos},
        {"stray bytes after a hello", {0x01, hello + "!"}, hellos},
        {"the wrong magic",
         {0x01, Payload([](WireWriter& out) {
              // A magic string other than kHelloMagic must fail even with a valid version range
              // behind it.
              out.Bytes("velmora-remotE");
              out.U16(1);
              out.U16(1);
              out.Bytes("");
          })},
         hellos},
        {"lowest above highest",
         {0x01, Payload([](WireWriter& out) {
              out.Bytes(kHelloMagic);
              // Lowest 2 above highest 1 is an empty range, refused at decode before any agreement
              // is tried.
              out.U16(2);
              out.U16(1);
              out.Bytes("");
          })},
         hellos},
        {"a byte string longer than the payload",
         {0x23, Payload([](WireWriter& out) {
              // A declared length of 0xFFFFFFFF with only a few bytes behind it must fail the
              // bounds check instead of reading past the payload.
              out.U32(0xFFFFFFFF);
              out.Bytes("a");
          })},
         folders},
        {"a folder path that climbs",
         {0x23, Payload([](WireWriter& out) { out.Bytes("a/../b"); })},
         folders},
        {"an absolute folder path",
         {0x23, Payload([](WireWriter& out) { out.Bytes("/etc"); })},
         folders},
        {"four billion entries in a few bytes",
         {0x24, Payload([](WireWriter& out) { out.U32(0xFFFFFFFF); })},
         entries},
        {"an entry named ..", {0x24, entryName("..")}, entries},
        {"an entry name with a slash", {0x24, entryName("a/b")}, entries},
        {"an entry name with a NUL byte", {0x24, entryName(std::string("a\0b", 3))}, entries},
        {"an empty entry name", {0x24, entryName("")}, entries},
        {"an entry cut short", {0x24, entry.substr(5, entry.size() - 6)}, entries},
        {"an entry kind past the last",
         {0x24, Payload([](WireWriter& out) {
              // Only the kind byte 3 is out of range here; every other field is valid.
              out.U32(1);
              out.Bytes("a");
              out.U8(3);
              out.I64(1);
              out.I64(0);
              out.U32(0);
              out.U32(0);
              out.I64(0);
              out.U32(0);
          })},
         entries},
        {"an entry change time of a billion nanoseconds",
         {0x24, fileEntry("a", 1000000000)},
         entries},
        {"a second count of a billion nanoseconds",
         {0x14, Payload([](WireWriter& out) {
              // Nanoseconds must stay below one billion; here 1000000000 sits in a Write's
              // modification time.
              out.Bytes("a");
              out.I64(1);
              out.I64(0);
              out.U32(1000000000);
              out.U32(0644);
              out.U8(0);
          })},
         writes},
        {"a negative size",
         {0x14, Payload([](WireWriter& out) {
              out.Bytes("a");
              out.I64(-1);
              out.I64(0);
              out.U32(0);
              out.U32(0644);
              out.U8(0);
          })},
         writes},
        {"a file type in the permission bits",
         {0x14, Payload([](WireWriter& out) {
              // 0100644 carries the regular-file type bits, which a Write's mode may not hold; the
              // plain 0644 of the neighbouring cases gets past this check.
              out.Bytes("a");
              out.I64(1);
              out.I64(0);
              out.U32(0);
              out.U32(0100644);
              out.U8(0);
          })},
         writes},
        {"a failure kind past the last",
         {0x21, Payload([](WireWriter& out) {
              // Failure kind byte 5, with a valid error number and an empty path after it.
              out.U8(5);
              out.U32(2);
              out.Bytes("");
          })},
         failures},
        {"scan flags nobody knows",
         {0x11, Payload([](WireWriter& out) {
              // An empty path is valid on its own, so only the flag value 8 is to blame.
              out.Bytes("");
              out.U8(8);
          })},
         scans},
        {"an expectation kind past the last",
         {0x14, Payload([](WireWriter& out) {
              out.Bytes("a");
              out.I64(1);
              out.I64(0);
              out.U32(0);
              out.U32(0644);
              out.U8(3);
          })},
         writes},
        {"an expectation of the same item without its state",
         {0x14, Payload([](WireWriter& out) {
              // Kind byte 2 must be followed by an item state; the payload ends right after it.
              out.Bytes("a");
              out.I64(1);
              out.I64(0);
              out.U32(0);
              out.U32(0644);
              out.U8(2);
          })},
         writes},
        {"stray state after an expectation of anything",
         {0x14, Payload([&](WireWriter& out) {
              // Kind byte 0 takes no state, so the state written after it is stray, like the extra
              // byte after a Hello.
              out.Bytes("a");
              out.I64(1);
              out.I64(0);
              out.U32(0);
              out.U32(0644);
              out.U8(0);
              state(out, 0);
          })},
         writes},
        {"an empty link target", {0x19, link("", 0)}, links},
        {"a link target with a NUL byte", {0x19, link(std::string("a\0b", 3), 0)}, links},
        {"a link target longer than a path", {0x19, link(std::string(4096, 'x'), 0)}, links},
        {"a link expectation kind past the last", {0x19, link("t", 7)}, links},
        {"a file type in the mode to set",
         {0x1A, Payload([](WireWriter& out) {
              // A mode to set with folder type bits, 040755, where only permission bits belong.
              out.Bytes("a");
              out.U32(040755);
          })},
         modes},
        {"a machine id longer than any system makes",
         {0x2A, Payload([](WireWriter& out) { out.Bytes(std::string(257, 'f')); })},
         machines},
        {"a folder's data to read",
         {0x27, Payload([&](WireWriter& out) { state(out, 2); })},
         begins},
        {"a data block over the block size",
         {0x28, Payload([](WireWriter& out) { out.Bytes(std::string(kDataBlock + 1, 'x')); })},
         data},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.decodes(c.frame)) << c.why;
    }
}

// Only a header is appended, so the limit can be judged only from the header's length field.
TEST(RemoteProtocol, AFrameLongerThanTheLimitIsAnErrorBeforeItArrives) {
    struct Case {
        uint32_t length;
        FrameBuffer::Status status;
    };
    // Exactly kMaxPayload is still allowed and so waits for its payload; one byte over is refused
    // before any payload arrives.
    const Case cases[] = {
        {kMaxPayload, FrameBuffer::Status::NeedMore},
        {kMaxPayload + 1, FrameBuffer::Status::TooLong},
        {0xFFFFFFFF, FrameBuffer::Status::TooLong},
    };
    for (const Case& c : cases) {
        WireWriter header;
        header.U32(c.length);
        header.U8(0x28);
        FrameBuffer buffer;
        buffer.Append(header.Data());
        Frame frame;
        EXPECT_EQ(buffer.Next(frame), c.status) << c.length;
    }
    // Text that a login script prints where the first frame should be.
    FrameBuffer banner;
    // Its first bytes, taken as a length, go over kMaxPayload, so the buffer fails at once rather
    // than waiting for a payload that never comes.
    banner.Append("Welcome to backup.example\n");
    Frame frame;
    EXPECT_EQ(banner.Next(frame), FrameBuffer::Status::TooLong);
}

TEST(RemoteProtocol, VersionsMeetAtTheHighestBothSpeak) {
    struct Case {
        uint16_t ourLowest, ourHighest, theirLowest, theirHighest;
        std::optional<uint16_t> agreed;
    };
    // Both ranges overlap, and the top of the overlap wins: 1-3 and 2-5 share 2-3, giving 3. 1-2
    // and 3-4 share nothing, in either order, giving nullopt.
    const Case cases[] = {
        {1, 1, 1, 1, 1},
        {1, 3, 2, 5, 3},
        {2, 5, 1, 3, 3},
        {1, 2, 3, 4, std::nullopt},
        {3, 4, 1, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AgreedProtocol(Hello{c.ourLowest, c.ourHighest, ""},
                                 Hello{c.theirLowest, c.theirHighest, ""}),
                  c.agreed)
            << c.ourLowest << "-" << c.ourHighest << " / " << c.theirLowest << "-"
            << c.theirHighest;
    }
}

// The empty path, the root itself, passes; so do names with blanks, non-UTF-8 bytes, a leading
// dash, "..." or a leading dot. A leading slash, a "." or ".." name, an empty name from a doubled
// or trailing slash, or a NUL byte fail.
TEST(RemoteTreePath, OnlyNamesJoinedBySingleSlashesStayBelowTheRoot) {
    struct Case {
        std::string path;
        bool accepted;
    };
    const Case cases[] = {
        {"", true},
        {"a", true},
        {"a b/\xff\xfe/-x", true},
        {"...", true},
        {".hidden/x", true},
        {"/etc/passwd", false},
        {"..", false},
        {"a/../b", false},
        {"a/..", false},
        {".", false},
        {"a/./b", false},
        {"a//b", false},
        {"a/", false},
        {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsTreePath(c.path), c.accepted) << c.path;
    }
    // Parent and name split at the last slash; a one-name path has the root "" as parent, and
    // joining onto "" adds no slash.
    EXPECT_EQ(ParentOfTreePath("a/b/c"), "a/b");
    EXPECT_EQ(NameOfTreePath("a/b/c"), "c");
    EXPECT_EQ(ParentOfTreePath("c"), "");
    EXPECT_EQ(JoinTreePath("", "c"), "c");
    EXPECT_EQ(JoinTreePath("a", "c"), "a/c");
}

}  // namespace
}  // namespace velmora::remote
