// velmo-agent: serves one side's tree to Velmora over standard input and output, started by
// Velmora through ssh on the machine that holds the tree.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "agent/agentsession.h"
#include "agent/pendingtemporary.h"
#include "platform/remote/protocol.h"

namespace {

constexpr char kProgram[] = "velmo-agent " VELMORA_VERSION;

void PrintHelp() {
    std::printf(
        "Usage: velmo-agent --serve\n"
        "Serves a folder tree to Velmora over standard input and output. Velmora starts it\n"
        "through ssh on the machine that holds a compared tree; it is not run by hand.\n"
        "  --serve    speak the protocol on standard input and output\n"
        "  --version  print the version and the protocol versions\n"
        "  --help     print this text\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--serve") == 0) {
        // A client that went away shows as a failed write, which ends the session cleanly.
        ::signal(SIGPIPE, SIG_IGN);
        velmora::agent::InstallTemporaryCleanup();
        return velmora::agent::RunSession(STDIN_FILENO, STDOUT_FILENO, kProgram);
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s (protocol %u-%u)\n", kProgram,
                    static_cast<unsigned>(velmora::remote::kLowestProtocol),
                    static_cast<unsigned>(velmora::remote::kHighestProtocol));
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        PrintHelp();
        return 0;
    }
    std::fprintf(stderr, "velmo-agent: use --serve, --version or --help\n");
    return 2;
}
