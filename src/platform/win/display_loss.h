#pragma once

namespace platform {

// Makes losing the X display end the client at once, with a line on standard error. Xlib's own
// answer calls exit(), whose handlers destroy the game window through the lost connection and
// then wait for the server's reply forever, spinning a processor. Every buffered output stream
// is flushed first, so the log's last lines are kept. For the game window once SDL drives an X
// display; process-wide. Does nothing where no Xlib is loaded.
void EndOnDisplayLoss();

}  // namespace platform
