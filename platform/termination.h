#pragma once
// SIGTERM and SIGINT ask the whole program to end, not only the window in front: the game in play ends its
// frames and is released as on a quit, the start menu does not come back, and main returns. The handler only
// notes the signal; the game's thread looks at the note between frames, while it waits for events and while a
// message box waits for its click, so nothing is left half-written. A system call the signal finds waiting is
// not restarted: it fails with EINTR and its caller goes on to the next look at the note.
namespace yeb {

// Installs the handlers in place of SDL's own (which would only post a quit event); call before SDL starts.
// Every wait for events must then wake now and then to look at terminationSignal.
void watchTerminationSignals();

// The signal that asked the program to end, or 0 while none has.
int terminationSignal();

}  // namespace yeb
