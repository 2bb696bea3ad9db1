#pragma once
#include <functional>
#include <string>

namespace testsupport {

// What a child process told its parent, and how it ended (a wait status).
struct ChildEnd {
    std::string told;
    int status = 0;
};

using Tell = std::function<void(const std::string&)>;

// Runs `body` in a forked child, which exits with 0 when the body returns, and waits for it. What
// the body hands `tell` reaches the parent in order; a program the child starts does not hold the
// parent's read open.
ChildEnd RunInAChild(const std::function<void(const Tell& tell)>& body);

}  // namespace testsupport
