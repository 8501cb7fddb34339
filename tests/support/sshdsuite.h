#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "localsshd.h"

namespace velmora::test {

// Tests through a real OpenSSH server: one throwaway server for the whole suite, started before
// its first test. Where none can run, every test of the suite is skipped with the reason (the
// tests through the stand-in for ssh cover the same ground then).
class SshdSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_sshd = std::make_unique<LocalSshd>();
        if (!s_sshd->Start()) {
            s_reason = s_sshd->Reason();
            s_sshd.reset();
        }
    }
    static void TearDownTestSuite() { s_sshd.reset(); }

    void SetUp() override {
        if (!s_sshd) {
            GTEST_SKIP() << "no sshd here, the pipe tests stand in: " << s_reason;
        }
    }

    static const LocalSshd& Sshd() { return *s_sshd; }

private:
    static inline std::unique_ptr<LocalSshd> s_sshd;
    static inline std::string s_reason;
};

}  // namespace velmora::test
