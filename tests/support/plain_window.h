#pragma once
#include "platform/win/game_window.h"

namespace testsupport {

// The window a test opens on its own X server to have one at all: a small captioned window of
// this title whose procedure gives every message the default answer.
platform::WindowOptions PlainWindowOptions(const char* title);

}  // namespace testsupport
