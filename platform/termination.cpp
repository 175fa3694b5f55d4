#include "platform/termination.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <pthread.h>
#include <semaphore.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>

#include "base/progress.h"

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
// The game's thread's processor clock: the watchdog measures the thread's work without progress on it, so that a
// thread that gets no processor (a busy machine, a stopped process) is never taken for a stuck one.
clockid_t gameThreadClock = CLOCK_THREAD_CPUTIME_ID;

// The signals whose default action ends the program, those of its own faults aside (a bad address, an abort,
// a trap: what they report is the program's error, and the state they leave is no state to release). SIGPIPE
// and SIGXFSZ only say that a write failed; the program ignores them, so that the write fails as any other does.
// Into a set, with nothing allocated: the program takes them before the libraries have started.
sigset_t signalsAskingToEnd() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int each :
         {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGXCPU}) {
        sigaddset(&signals, each);
    }
#ifdef SIGSTKFLT
    sigaddset(&signals, SIGSTKFLT);
#endif
    for (int each = SIGRTMIN; each <= SIGRTMAX; ++each) sigaddset(&signals, each);
    return signals;
}

// Only what is safe in a handler. The first signal decides the exit code; a later one finds the watchdog awake.
extern "C" void noteTermination(int signal) {
    int none = 0;
    if (!received.compare_exchange_strong(none, signal)) return;
    sem_post(&noted.semaphore);
}

// The game window on an X display, whose close requests the watchdog looks for while the game's thread works
// without progress.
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

// Whether a close request waits; a request looked for with Take is taken from the queue, one looked for with Peek
// stays there for the game's thread.
enum class CloseLook { Peek, Take };
struct CloseSearch {
    const WatchedWindow& window;
    CloseLook look;
    bool found = false;
};

Bool isCloseRequest(Display*, XEvent* event, XPointer argument) {
    auto& search = *reinterpret_cast<CloseSearch*>(argument);
    const WatchedWindow& w = search.window;
    search.found = search.found || (event->type == ClientMessage && event->xclient.window == w.window &&
                                    event->xclient.message_type == w.protocols &&
                                    static_cast<Atom>(event->xclient.data.l[0]) == w.deleteWindow);
    return search.found && search.look == CloseLook::Take ? True : False;
}

// Whether the window manager asked the watched window to close. SDL made its X connection safe for threads
// before it made the window.
bool closeRequestWaiting(CloseLook look) {
    const std::lock_guard lock(watchedLock);
    if (watched.display == nullptr) return false;
    CloseSearch search{.window = watched, .look = look};
    XEvent event;
    XCheckIfEvent(watched.display, &event, isCloseRequest, reinterpret_cast<XPointer>(&search));
    return search.found;
}

std::chrono::nanoseconds gameThreadTime() {
    timespec now{};
    clock_gettime(gameThreadClock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// How often the watchdog looks: often once a signal came, seldom while a game only plays (a wake costs an idle
// program its sleep).
constexpr std::chrono::milliseconds SignalCheck(50), CloseCheck(250);

// The period without progress counts from the request to end (the signal, or the close request first seen),
// however long the game's thread had been away before it; it counts the thread's processor time, not the clock's.
[[noreturn]] void endWhenProgressStops() {
    std::uint64_t seen = progressMarks();
    std::chrono::nanoseconds from = gameThreadTime();  // where the period began
    std::chrono::nanoseconds last = from;              // the thread's time at the last wake
    bool signalSeen = false;
    bool closeSeen = false;
    for (;;) {
        if (received == 0 && !windowWatched.load()) {
            while (sem_wait(&noted.semaphore) != 0) {
            }
            seen = progressMarks();
            from = last = gameThreadTime();
            closeSeen = false;
            continue;
        }
        std::this_thread::sleep_for(received != 0 ? SignalCheck : CloseCheck);
        const std::uint64_t marks = progressMarks();
        const std::chrono::nanoseconds spent = gameThreadTime();
        const bool working = spent != last;
        last = spent;
        if (marks != seen) {
            seen = marks;
            from = spent;
            closeSeen = false;
            continue;
        }
        if (received != 0 && !signalSeen) {
            signalSeen = true;
            from = spent;
            continue;
        }
        if (received == 0 && !closeSeen) {
            // Looked for only while the thread works without progress: a thread that waits reads its own events,
            // and a look in the queue meanwhile would hold the event from the wait it is in.
            closeSeen = working && closeRequestWaiting(CloseLook::Peek);
            from = spent;
            continue;
        }
        if (spent - from < StuckWork) continue;
        // Nothing of the game's is flushed or destroyed: its thread is in the middle of changing it.
        if (received != 0) _exit(EndedBySignal + received.load());
        if (closeRequestWaiting(CloseLook::Take)) _exit(0);
        closeSeen = false;  // the game's thread read it after all
    }
}

}  // namespace

void takeTerminationSignals() {
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    const sigset_t asking = signalsAskingToEnd();
    struct sigaction action {};
    action.sa_handler = noteTermination;
    sigemptyset(&action.sa_mask);
    // No restart: a call that waits (an open, a read) ends with EINTR, so that no wait outlasts the signal.
    action.sa_flags = 0;
    for (int each = 1; each < NSIG; ++each) {
        if (sigismember(&asking, each) == 1) sigaction(each, &action, nullptr);
    }
}

void watchTerminationSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    pthread_getcpuclockid(pthread_self(), &gameThreadClock);
    // The watchdog never takes a signal itself, so that it is the game's thread whose wait the signal ends. A
    // signal taken before it starts is found noted: it does not wait for the wake-up.
    const sigset_t asking = signalsAskingToEnd();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &asking, &before);
    try {
        // The watchdog touches none of the game's state: only the atomics above, the progress marks and the watched
        // window under its lock.
        std::thread(endWhenProgressStops).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the signals are still noted, only work that never looks outlasts them.
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

int terminationSignal() {
    markProgress();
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
