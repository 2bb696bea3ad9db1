#pragma once

namespace platform {

// Makes losing the X display end the client at once, with a line on standard error. Xlib's own
// answer calls exit(), whose handlers destroy the game window through the lost connection and
// then wait for the server's reply forever, spinning a processor. The lines held above the
// platform (SetDisplayLossFlush) and every buffered C stream are written first, so the lines
// that explain the end are kept. For the game window once SDL drives an X display;
// process-wide. Does nothing where no Xlib is loaded.
void EndOnDisplayLoss();

// What the handler runs first: the game's logs hold their lines in buffers of a layer above
// this one, which only that layer can write. It runs where Xlib noticed the loss, in the middle
// of a call, so it keeps to what a signal handler may do. One at a time; null for none.
void SetDisplayLossFlush(void (*flush)());

}  // namespace platform
