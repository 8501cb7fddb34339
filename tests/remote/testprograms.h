#pragma once

#include <unistd.h>

#include <string>

namespace velmora::remote::test {

// A program the tests start (the built velmo-agent, the scripts of tests/remote): the copy
// beside the test program when there is one (a run as user nobody copies them there, since the
// build tree may be out of its reach), else the one in the build or source tree.
inline std::string TestProgram(const std::string& name) {
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        std::string beside(self, static_cast<size_t>(length));
        beside = beside.substr(0, beside.rfind('/') + 1) + name;
        if (::access(beside.c_str(), X_OK) == 0) {
            return beside;
        }
    }
    return name == "velmo-agent" ? VELMO_AGENT_PATH : REMOTE_TEST_DIR "/" + name;
}

}  // namespace velmora::remote::test
