#include "platform/termination.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

namespace yeb {
namespace {

// Written by the handler, read by the game's thread and the watchdog: lock-free, so safe in a handler.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler writes the signal without a lock");
// Posted by the first signal's handler and by each game window watched: either wakes the watchdog. Made with
// the program, so that a window made where nothing watches the signals (a test) posts to a made semaphore.
struct Wakeup {
    sem_t semaphore;
    Wakeup() { sem_init(&semaphore, 0, 0); }
};
Wakeup noted;
// The game's thread's looks at the note, signal or none: each tells that it has come back to a point where it
// reads its events.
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
    int none = 0;
    if (!received.compare_exchange_strong(none, signal)) return;
    sem_post(&noted.semaphore);
}

// The game window on an X display, whose close requests the watchdog looks for while the game's thread is away.
// The game's thread changes it, the watchdog reads it, each under the lock, so that the window is never let go
// while the watchdog looks at its queue.
struct WatchedWindow {
    SDL_Window* game = nullptr;
    Display* display = nullptr;
    ::Window window = 0;
    Atom protocols = 0;
    Atom deleteWindow = 0;
};
std::mutex watchedLock;
WatchedWindow watched;
std::atomic<bool> windowWatched{false};

Bool isCloseRequest(Display*, XEvent* event, XPointer window) {
    const auto& w = *reinterpret_cast<const WatchedWindow*>(window);
    return event->type == ClientMessage && event->xclient.window == w.window &&
                   event->xclient.message_type == w.protocols &&
                   static_cast<Atom>(event->xclient.data.l[0]) == w.deleteWindow
               ? True
               : False;
}

// Whether the window manager asked the watched window to close; the request found is taken from the queue. SDL
// made its X connection safe for threads before it made the window.
bool closeRequestWaiting() {
    const std::lock_guard lock(watchedLock);
    if (watched.display == nullptr) return false;
    XEvent event;
    return XCheckIfEvent(watched.display, &event, isCloseRequest, reinterpret_cast<XPointer>(&watched)) == True;
}

// How long the game's thread may go without a look, and how often that is checked: often once a signal came,
// seldom while a game only plays (a wake costs an idle program its sleep).
constexpr std::chrono::milliseconds LookBound(1000), SignalCheck(50), CloseCheck(250);

[[noreturn]] void endWhenNoLookComes() {
    using Clock = std::chrono::steady_clock;
    bool signalled = false;
    unsigned seen = looks.load();
    Clock::time_point lastLook = Clock::now();
    for (;;) {
        if (received == 0 && !windowWatched.load()) {
            while (sem_wait(&noted.semaphore) != 0) {
            }
            seen = looks.load();
            lastLook = Clock::now();
            continue;
        }
        std::this_thread::sleep_for(received != 0 ? SignalCheck : CloseCheck);
        const Clock::time_point now = Clock::now();
        const unsigned count = looks.load();
        if (count != seen || (received != 0 && !signalled)) {
            // A second from the signal, at the least, however long the game's thread had been away before it.
            signalled = received != 0;
            seen = count;
            lastLook = now;
            continue;
        }
        if (now - lastLook < LookBound) continue;
        // Nothing of the game's is flushed or destroyed: its thread is in the middle of changing it.
        if (received != 0) _exit(EndedBySignal + received.load());
        if (closeRequestWaiting()) _exit(0);
    }
}

}  // namespace

void watchTerminationSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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
    looks.fetch_add(1, std::memory_order_relaxed);
    return received.load();
}

void watchCloseRequests(SDL_Window* window) {
    WatchedWindow next{.game = window};
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        next.display = info.info.x11.display;
        next.window = info.info.x11.window;
        next.protocols = XInternAtom(next.display, "WM_PROTOCOLS", False);
        next.deleteWindow = XInternAtom(next.display, "WM_DELETE_WINDOW", False);
    }
    {
        const std::lock_guard lock(watchedLock);
        watched = next;
    }
    windowWatched = next.display != nullptr;
    if (next.display != nullptr) sem_post(&noted.semaphore);
}

void stopWatchingCloseRequests(SDL_Window* window) {
    const std::lock_guard lock(watchedLock);
    if (watched.game != window) return;
    watched = WatchedWindow{};
    windowWatched = false;
}

}  // namespace yeb
