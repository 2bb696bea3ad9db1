#pragma once
#include <SDL.h>

namespace platform::d3d9 {

// A client makes one GL context in its life. A process that starts the client afresh many times
// (the soak, an evening of laps in one process) would make and delete a context each time, and
// the driver never frees all of one: Mesa's dispatch layer keeps about 5 KB a context, which
// such a run reads as its own growth. While keeping is on, a released device leaves its context,
// its objects deleted, to the next device, whose state cache starts unknown and so sets every
// state it uses; turning keeping off deletes a kept context (while the video subsystem lives).
void KeepContextsBetweenDevices(bool keep);

// The kept context, made current on `window`; null when none is kept or it cannot draw to the
// window (then it is deleted, and the caller makes its own).
SDL_GLContext TakeKeptContext(SDL_Window* window);

// Keeps `context`, current nowhere, for the next device while keeping is on; deletes it otherwise.
void ReleaseContext(SDL_GLContext context);

}  // namespace platform::d3d9
