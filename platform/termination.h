#pragma once
// Every signal that asks the program to end (a terminal's hang-up, an interrupt or quit key, a supervisor's
// SIGTERM, a user's or a timer's signal, a processor-time limit: each whose default would end it outright) ends
// the whole program, not only the window in front: the game in play ends its frames and is released as on a
// quit, the start menu does not come back, and main returns. The handler only notes the signal; the game's
// thread looks at the note between frames, while it waits for events, while a message box waits for its click
// and while a script runs, so nothing is left half-written. A system call the signal finds waiting is not
// restarted: it fails with EINTR and its caller goes on to the next look at the note.
//
// Work that never looks (a frame whose weather, search or load runs long) would hold the program past the
// signal. A watchdog thread ends the process once the game's thread, after the signal, has spent a second of its
// own processor time without moving its heartbeat (base/progress.h): each look moves it, and so does each
// loading step. The watchdog counts processor time, not the clock's, so a program that is only starved (a busy
// machine, a slow start, a process stopped and continued) is never cut; a thread that waits in a call spends
// none, and the signal ends such a call instead. Saves and settings stay whole, as each is replaced whole, and a
// temporary such an end leaves is removed by the next writer of its target.
// The game window's close box is read by the game's thread with the rest of its events; while that thread works
// without progress, the watchdog looks for the close request itself (on an X display), and ends the process
// (exit code 0) once the thread has spent a second more without progress since the request was seen.
#include <chrono>

struct SDL_Window;

namespace yeb {

// How much of its own processor time the game's thread may spend without progress, once the program is asked
// to end, before the watchdog takes it for stuck.
inline constexpr std::chrono::milliseconds StuckWork(1000);

// Installs the handlers, and passes over SIGPIPE and SIGXFSZ (the write they report fails as on a full disk).
// Only calls safe before the libraries have started: the program calls it before any library's own start-up
// code runs, so that a signal in its first moments, while the system loads it, is taken as any later one.
void takeTerminationSignals();
// Keeps SDL from installing handlers of its own (which would only post a quit event) and starts the watchdog;
// call after takeTerminationSignals, before SDL starts or any other thread. Every wait for events must then wake
// now and then to look at terminationSignal.
void watchTerminationSignals();

// The signal that asked the program to end, or 0 while none has. Each call is a look, and moves the heartbeat:
// call it on the game's thread only.
int terminationSignal();

// The game window whose close requests the watchdog looks for, in place of any before it; on the game's thread,
// once the window is made.
void watchCloseRequests(SDL_Window* window);

// No close requests looked for once the window goes, unless another window has taken its place since.
void stopWatchingCloseRequests(SDL_Window* window);

// A program that signal n ended exits with EndedBySignal + n, as shells report such ends.
inline constexpr int EndedBySignal = 128;

}  // namespace yeb
