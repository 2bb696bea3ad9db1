// The window tests' private X server goes with the test's process however that process ends: a
// crashed or aborted test leaves no server running on.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/x_server.h"

namespace {

// Starts a server in a child process that then ends as `end` says, and tells the server's
// process, or -1.
pid_t ServerOfAChildThatEnds(void (*end)()) {
    const testsupport::ChildEnd child = testsupport::RunInAChild([end](const testsupport::Tell& tell) {
        testsupport::PrivateXServer server;
        tell(std::to_string(server.Started() ? server.Pid() : -1));
        end();
    });
    return child.told.empty() ? -1 : std::stoi(child.told);
}

// Whether the server's process is gone: no such process, one that has ended and waits to be
// reaped, or another program under a number since reused. Waits for it a while, as the server's
// own shutdown runs after the test's process ended.
bool ServerGone(pid_t pid) {
    for (int i = 0; i < 3000; ++i) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string number, name, state;
        if (!(stat >> number >> name >> state) || name != "(Xvfb)" || state == "Z") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(PrivateXServer, EndsWithATestProcessThatAbortsOrIsKilled) {
    for (void (*end)() : {+[] { std::abort(); }, +[] { kill(getpid(), SIGKILL); }, +[] { _exit(1); }}) {
        const pid_t server = ServerOfAChildThatEnds(end);
        ASSERT_GT(server, 0) << "Xvfb did not start";
        EXPECT_TRUE(ServerGone(server)) << "the server " << server << " runs on";
        // A server left running by a failure is not left to run on after the test.
        if (!ServerGone(server)) kill(server, SIGTERM);
    }
}

}  // namespace
