/*
 * Forks a child, pipes what it tells back to the parent, and reads to the end before collecting
 * its wait status.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

ChildEnd RunInAChild(const std::function<void(const Tell& tell)>& body) {
    ChildEnd end;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return {"no pipe", -1};
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return {"no child", -1};
    }
    if (child == 0) {
        close(ends[0]);
        body([&](const std::string& text) {
            [[maybe_unused]] ssize_t written = write(ends[1], text.data(), text.size());
        });
        // Skips the exit handlers and unflushed output that the child inherited by the fork.
        _exit(0);
    }
    // With this end still open in the parent, the read loop would never see end of file.
    close(ends[1]);
    char buffer[256];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) end.told.append(buffer, got);
    close(ends[0]);
    waitpid(child, &end.status, 0);
    return end;
}

}  // namespace testsupport
