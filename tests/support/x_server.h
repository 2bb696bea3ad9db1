#pragma once
#include <sys/types.h>

#include <optional>
#include <string>

namespace testsupport {

// A private X server (Xvfb) on the first free display, started as a session starts one: it
// resets whenever its last client leaves. Ended when the object goes, and with the test's process
// however that ends.
class PrivateXServer {
public:
    // Its one screen is `width` x `height` pixels: the desktop a window made on it measures.
    explicit PrivateXServer(int width = 320, int height = 240);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // Once it takes connections; false when it did not start.
    bool Started() const { return display_ >= 0; }
    // The value for DISPLAY, such as ":12".
    std::string Name() const { return ":" + std::to_string(display_); }
    // The server's process.
    pid_t Pid() const { return pid_; }
    // Ends it as a session ends it (SIGTERM): it closes its connections and cleans up after
    // itself. Waits until it is gone.
    void Stop();

private:
    pid_t pid_ = -1;
    int display_ = -1;
};

// Puts an environment variable back as it was when the object goes.
class SavedVariable {
public:
    explicit SavedVariable(const char* name);
    ~SavedVariable();
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> value_;
};

// A private X server that the client's video goes to while the object lives: DISPLAY and
// SDL_VIDEODRIVER point at it, and are put back as they were afterwards.
class PrivateDisplay {
public:
    explicit PrivateDisplay(int width = 320, int height = 240);

    bool Started() const { return server_.Started(); }

private:
    SavedVariable display_{"DISPLAY"};
    SavedVariable driver_{"SDL_VIDEODRIVER"};
    PrivateXServer server_;
};

}  // namespace testsupport
