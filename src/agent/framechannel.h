#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/remote/protocol.h"

namespace velmora::agent {

// The agent's side of the connection: frames come in on standard input and go out on standard
// output. Output is gathered and written in large pieces; it is flushed whenever the agent
// waits for input, so an answer never waits in the buffer.
class FrameChannel {
public:
    enum class Input { Frame, None, Ended, Broken };

    FrameChannel(int input, int output) : m_input(input), m_output(output) {}

    // Waits for the next frame. Ended: the input or the output ended (the client went away);
    // Broken: a frame longer than any message or a read error.
    Input Next(remote::Frame& frame);
    // The next frame if it has arrived, without waiting (None when nothing has).
    Input Poll(remote::Frame& frame);

    template <typename M>
    void Send(const M& message) {
        Queue(remote::EncodeMessage(message));
    }
    // Frames encoded already, back to back.
    void SendFrames(std::string_view frames) {
        if (!frames.empty()) {
            Queue(frames);
        }
    }
    // Writes what is gathered; false once the output is gone.
    bool Flush();
    bool OutputFailed() const { return m_outputFailed; }

private:
    void Queue(std::string_view frame);
    // Reads once, waiting or not; false at the end of input or on an error.
    bool ReadSome(bool wait);
    Input Take(remote::Frame& frame);

    int m_input;
    int m_output;
    bool m_inputEnded = false;
    bool m_inputFailed = false;
    bool m_outputFailed = false;
    remote::FrameBuffer m_frames;
    std::string m_pending;
    std::vector<char> m_chunk;
};

}  // namespace velmora::agent
