#include "platform/win/display_loss.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

namespace {

int OnDisplayLost(Display*) {
    std::fflush(nullptr);
    static constexpr char kText[] = "the connection to the X display was lost: the client ends\n";
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, kText, sizeof kText - 1);
    _exit(1);
}

}  // namespace

bool EndOnDisplayLoss() {
    // The Xlib SDL loaded for its X driver, not one linked here: a process that never opens a
    // display (the offscreen tests) keeps Xlib out, and with it what Xlib's libraries leave
    // behind at exit.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr) return false;
    using SetHandler = XIOErrorHandler (*)(XIOErrorHandler);
    auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    if (set != nullptr) set(OnDisplayLost);
    dlclose(xlib);
    return set != nullptr;
}

}  // namespace platform
