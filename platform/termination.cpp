#include "platform/termination.h"

#include <SDL2/SDL.h>

#include <csignal>

namespace yeb {
namespace {

volatile std::sig_atomic_t received = 0;

// Only what is safe in a handler: the waits for events look at the note at least twice a second.
extern "C" void noteTermination(int signal) {
    received = signal;
}

}  // namespace

void watchTerminationSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = noteTermination;
    sigemptyset(&action.sa_mask);
    // No restart: a call that waits (an open, a read) ends with EINTR, so that no wait outlasts the signal.
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int terminationSignal() {
    return static_cast<int>(received);
}

}  // namespace yeb
