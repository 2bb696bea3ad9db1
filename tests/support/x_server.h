#pragma once
#include <sys/types.h>

#include <string>

namespace testsupport {

// A private X server (Xvfb) on the first free display, started as a session starts one: it
// resets whenever its last client leaves. Ended when the object goes.
class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // Once it takes connections; false when it did not start.
    bool Started() const { return display_ >= 0; }
    // The value for DISPLAY, such as ":12".
    std::string Name() const { return ":" + std::to_string(display_); }
    // Ends it as a session ends it (SIGTERM): it closes its connections and cleans up after
    // itself. Waits until it is gone.
    void Stop();

private:
    pid_t pid_ = -1;
    int display_ = -1;
};

}  // namespace testsupport
