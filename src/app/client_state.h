#pragma once

// Back to how a new process starts: the application released if it runs (the windows, pages
// and modules with it), and what the client otherwise keeps for its whole life forgotten: the
// module switch, the server list, the login stage's flags, the map the server named and the
// configuration's values. Start-up may follow, and a game entered after it makes every window
// afresh.
void ResetClientState();
