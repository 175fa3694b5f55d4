// Preloaded into the program by a test: while the libraries start, before any code of the program's own has run,
// the process is asked to end, as a supervisor's SIGTERM in the program's first moments would ask it.
#include <signal.h>
#include <unistd.h>

namespace {

[[gnu::constructor]] void askToEndAsTheLibrariesStart() {
    kill(getpid(), SIGTERM);
}

}  // namespace
