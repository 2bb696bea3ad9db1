#include "platform/win/display_loss.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

namespace {

void (*g_flush)() = nullptr;

int OnDisplayLost(Display*) {
    if (g_flush != nullptr) g_flush();
    std::fflush(nullptr);
    static constexpr char kText[] = "the connection to the X display was lost: the client ends\n";
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, kText, sizeof kText - 1);
    _exit(1);
}

}  // namespace

void EndOnDisplayLoss() {
    // SDL loads Xlib itself when it drives an X display: the handler goes into that library, so
    // the client needs no Xlib of its own.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr) return;
    using SetHandler = XIOErrorHandler (*)(XIOErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"))) set(OnDisplayLost);
    dlclose(xlib);
}

void SetDisplayLossFlush(void (*flush)()) { g_flush = flush; }

}  // namespace platform
