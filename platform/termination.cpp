#include "platform/termination.h"

#include <SDL2/SDL.h>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

namespace yeb {
namespace {

volatile std::sig_atomic_t received = 0;
// Posted once, by the first signal's handler: it wakes the watchdog.
sem_t noted;
// The looks at the note since a signal came.
std::atomic<unsigned> looks{0};

static_assert(std::atomic<unsigned>::is_always_lock_free, "a look is counted from any thread without a lock");

// The signals whose default action ends the program, those of its own faults aside (a bad address, an abort,
// a trap: what they report is the program's error, and the state they leave is no state to release). SIGPIPE
// and SIGXFSZ only say that a write failed; main ignores them, so that the write fails as any other does.
std::vector<int> signalsAskingToEnd() {
    std::vector<int> signals{SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,
                             SIGALRM, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGXCPU};
#ifdef SIGSTKFLT
    signals.push_back(SIGSTKFLT);
#endif
    for (int each = SIGRTMIN; each <= SIGRTMAX; ++each) signals.push_back(each);
    return signals;
}

// Only what is safe in a handler. The first signal decides the exit code; a later one finds the watchdog awake.
extern "C" void noteTermination(int signal) {
    if (received != 0) return;
    received = signal;
    sem_post(&noted);
}

// How long the game's thread may go without a look at the note once a signal came, and how often that is checked.
constexpr std::chrono::milliseconds LookBound(1000), LookCheck(50);

[[noreturn]] void endWhenNoLookComes() {
    while (sem_wait(&noted) != 0) {
    }
    unsigned seen = looks.load();
    auto lastLook = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(LookCheck);
        const auto now = std::chrono::steady_clock::now();
        const unsigned count = looks.load();
        if (count != seen) {
            seen = count;
            lastLook = now;
        } else if (now - lastLook >= LookBound) {
            // Nothing of the game's is flushed or destroyed: its thread is in the middle of changing it.
            _exit(EndedBySignal + static_cast<int>(received));
        }
    }
}

}  // namespace

void watchTerminationSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sem_init(&noted, 0, 0);
    const std::vector<int> signals = signalsAskingToEnd();
    struct sigaction action {};
    action.sa_handler = noteTermination;
    sigemptyset(&action.sa_mask);
    // No restart: a call that waits (an open, a read) ends with EINTR, so that no wait outlasts the signal.
    action.sa_flags = 0;
    sigset_t asking;
    sigemptyset(&asking);
    for (const int each : signals) {
        sigaction(each, &action, nullptr);
        sigaddset(&asking, each);
    }
    // The watchdog never takes a signal itself, so that it is the game's thread whose wait the signal ends.
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &asking, &before);
    try {
        std::thread(endWhenNoLookComes).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the signals are still noted, only work that never looks outlasts them.
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

int terminationSignal() {
    const int signal = static_cast<int>(received);
    if (signal != 0) looks.fetch_add(1, std::memory_order_relaxed);
    return signal;
}

}  // namespace yeb
