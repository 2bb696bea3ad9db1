/*
 * Fills in the options for a window of 160 by 120 pixels whose procedure, a lambda without
 * captures, hands each message to DefWindowProc.
 */
#include "support/plain_window.h"

#include "platform/win/message_loop.h"

namespace testsupport {

platform::WindowOptions PlainWindowOptions(const char* title) {
    platform::WindowOptions options;
    options.title = title;
    options.width = 160;
    options.height = 120;
    options.procedure = [](HWND hwnd, UINT message, platform::WPARAM w, platform::LPARAM l) {
        return platform::DefWindowProc(hwnd, message, w, l);
    };
    return options;
}

}  // namespace testsupport
