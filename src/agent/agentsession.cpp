/*
 * Runs one agent session over two descriptors. It reads the client's Hello and answers with its
 * own, then reads one frame at a time. ServeRequest decodes each frame by type and hands it to the
 * matching Serve function. Serve and Identify work at any point; every other request needs a tree
 * chosen first by Serve, held in the ServedTree that lives for the whole loop. The Outcome of each
 * request decides whether the loop goes on: Served continues, while InputEnded and Broken end the
 * session with status 1.
 */
#include "agent/agentsession.h"

#include <cerrno>
#include <optional>

#include "agent/fileread.h"
#include "agent/filewrite.h"
#include "agent/itemrequests.h"
#include "agent/linkwrite.h"
#include "agent/servedtree.h"
#include "agent/treescan.h"
#include "platform/machineid.h"

namespace velmora::agent {

namespace {

using remote::FailureKind;
using remote::MessageType;

// Decodes the request in `frame` and serves it; Broken for a message that does not decode.
template <typename M, typename Serve>
Outcome Dispatch(const remote::Frame& frame, Serve serve) {
    // An empty result means the frame's bytes do not decode as M.
    const std::optional<M> request = remote::DecodeMessage<M>(frame);
    if (!request) {
        return Outcome::Broken;
    }
    return serve(*request);
}

Outcome ServeRequest(FrameChannel& channel, ServedTree& tree, const remote::Frame& frame) {
    const auto type = static_cast<MessageType>(frame.type);
    // Nothing is sent back for a stray Cancel; only one that fails to decode breaks the session.
    if (type == MessageType::Cancel) {
        // It crossed the end of the stream it was meant for.
        return remote::DecodeMessage<remote::Cancel>(frame) ? Outcome::Served : Outcome::Broken;
    }
    if (type == MessageType::Serve) {
        return Dispatch<remote::Serve>(frame, [&](const remote::Serve& request) {
            // A path with an embedded NUL would be cut short wherever it is passed on as a C
            // string, so it is refused here with the empty path.
            if (request.path.empty() || request.path.find('\0') != std::string::npos) {
                SendFailure(channel, FailureKind::PathRefused, 0, request.path);
            } else if (const int error = tree.Serve(request.path)) {
                SendFailure(channel, FailureKind::System, error, {});
            } else {
                channel.Send(remote::Done{});
            }
            // Every answered failure of Serve still counts as Served, so the session goes on and
            // the client can try another path.
            return Outcome::Served;
        });
    }
    if (type == MessageType::Identify) {
        return Dispatch<remote::Identify>(frame, [&](const remote::Identify&) {
            channel.Send(remote::Machine{ThisMachineId()});
            return Outcome::Served;
        });
    }
    // Before a tree is served, any other request ends the session as a protocol break, not as a
    // failure of that one request.
    if (!tree.IsServed()) {
        return Outcome::Broken;
    }
    // Wraps a serve function that returns nothing into one that returns Served. Scan, Read and
    // Write return their own Outcome instead, because they stream and can see the input end or
    // break partway through.
    const auto answered = [](auto serve) {
        return [serve](const auto& request) {
            serve(request);
            return Outcome::Served;
        };
    };
    switch (type) {
        case MessageType::Scan:
            return Dispatch<remote::Scan>(frame, [&](const remote::Scan& request) {
                return ServeScan(channel, tree, request);
            });
        case MessageType::Read:
            return Dispatch<remote::Read>(frame, [&](const remote::Read& request) {
                return ServeRead(channel, tree, request);
            });
        case MessageType::Write:
            return Dispatch<remote::Write>(frame, [&](const remote::Write& request) {
                return ServeWrite(channel, tree, request);
            });
        case MessageType::Stat:
            return Dispatch<remote::Stat>(
                frame, answered([&](const remote::Stat& r) { ServeStat(channel, tree, r); }));
        case MessageType::MakeFolder:
            return Dispatch<remote::MakeFolder>(frame, answered([&](const remote::MakeFolder& r) {
                                                    ServeMakeFolder(channel, tree, r);
                                                }));
        case MessageType::Remove:
            return Dispatch<remote::Remove>(
                frame, answered([&](const remote::Remove& r) { ServeRemove(channel, tree, r); }));
        case MessageType::MakeLink:
            return Dispatch<remote::MakeLink>(frame, answered([&](const remote::MakeLink& r) {
                                                  ServeMakeLink(channel, tree, r);
                                              }));
        case MessageType::SetMode:
            return Dispatch<remote::SetMode>(
                frame, answered([&](const remote::SetMode& r) { ServeSetMode(channel, tree, r); }));
        case MessageType::Trash:
            return Dispatch<remote::Trash>(
                frame, answered([&](const remote::Trash& r) { ServeTrash(channel, tree, r); }));
        // An unknown type breaks the session.
        default:
            return Outcome::Broken;
    }
}

}  // namespace

int RunSession(int input, int output, const char* program) {
    FrameChannel channel(input, output);
    remote::Frame frame;
    // The first frame must be the client's Hello; input that ends or breaks before it exits with
    // 1.
    if (channel.Next(frame) != FrameChannel::Input::Frame) {
        return 1;
    }
    const std::optional<remote::Hello> theirs = remote::DecodeMessage<remote::Hello>(frame);
    remote::Hello ours;
    ours.program = program;
    // Our Hello goes out even when the versions do not meet, so the client can say which
    // versions each side speaks.
    channel.Send(ours);
    // An empty theirs means the first frame was not a Hello. The flush makes sure our Hello
    // reaches the client before the agent exits.
    if (!theirs || !remote::AgreedProtocol(ours, *theirs)) {
        channel.Flush();
        return 1;
    }
    ServedTree tree;
    for (;;) {
        switch (channel.Next(frame)) {
            case FrameChannel::Input::Frame:
                break;
            case FrameChannel::Input::Ended:
                // The client closed its side: the exit is clean unless sending failed along the
                // way.
                return channel.OutputFailed() ? 1 : 0;
            case FrameChannel::Input::None:
            case FrameChannel::Input::Broken:
                return 1;
        }
        switch (ServeRequest(channel, tree, frame)) {
            case Outcome::Served:
                break;
            case Outcome::InputEnded:
                // The input ended in the middle of a request, so that request could not finish.
                return 1;
            case Outcome::Broken:
                // The client learns why before the agent goes.
                SendFailure(channel, FailureKind::Protocol, EPROTO, {});
                channel.Flush();
                return 1;
        }
    }
}

}  // namespace velmora::agent
