#include "support/x_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace testsupport {

PrivateXServer::PrivateXServer(int width, int height) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    int ready[2];
    if (pipe(ready) != 0) return;
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // The server ends with the test's process however that ends, a crash or an abort included,
        // rather than run on orphaned. A parent gone before the request took effect is caught too.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(0);
        dup2(ready[1], 3);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", screen.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    char c = 0;
    while (pid_ > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (!number.empty()) display_ = std::atoi(number.c_str());
}

PrivateXServer::~PrivateXServer() { Stop(); }

void PrivateXServer::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    display_ = -1;
}

SavedVariable::SavedVariable(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) value_ = value;
}

SavedVariable::~SavedVariable() {
    if (value_)
        setenv(name_, value_->c_str(), 1);
    else
        unsetenv(name_);
}

PrivateDisplay::PrivateDisplay(int width, int height) : server_(width, height) {
    if (!server_.Started()) return;
    setenv("DISPLAY", server_.Name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
}

}  // namespace testsupport
