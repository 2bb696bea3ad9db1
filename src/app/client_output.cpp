/*
 * Sets up standard output and the logs, before any output as setvbuf requires.
 */
#include "app/client_output.h"

#include <cstdio>

#include "platform/win/debug_output.h"
#include "sbase/log.h"

void RouteClientOutput() {
    std::setvbuf(stdout, nullptr, _IOFBF, 64 * 1024);
    platform::SetDebugOutputEnabled(false);
    sbase::HoldLogsOpen(true);
}
