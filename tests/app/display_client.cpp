/*
 * Drives another program's windows over its own Xlib connection. Windows are found by walking the
 * root's children and comparing titles, and waiting repeats that search. Key presses and close
 * requests are synthetic events addressed to a window found that way. The methods other than the
 * destructor use the connection unchecked, so open() must have returned true before they are
 * called.
 */
#include "display_client.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "support/program_run.h"

namespace yeb::test {
namespace {

Display* displayOf(void* display) {
    return static_cast<Display*>(display);
}

// A window the program lets go between the listing and a question about it is no failure of the test's: the
// library's own handler would end the test's process, leaving the program and the display behind.
int passOver(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

DisplayClient::DisplayClient(const std::string& name) : display_(XOpenDisplay(name.c_str())) {
    // Xlib keeps one error handler for the whole process, so this affects other connections too
    // and outlasts the client.
    XSetErrorHandler(passOver);
}

DisplayClient::~DisplayClient() {
    if (display_ != nullptr) XCloseDisplay(displayOf(display_));
}

DisplayClient::WindowId DisplayClient::shown(const std::string& title) const {
    Display* display = displayOf(display_);
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    ::Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
    // Just the root's direct children are searched; under a window manager that puts windows into
    // frames, the titled window would lie deeper.
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XTextProperty name{};
        XWindowAttributes attributes{};
        if (XGetWMName(display, children[i], &name) == 0 || name.value == nullptr) continue;
        // Xlib ends property data with a zero byte, so it can be compared as a C string; the title
        // must match exactly.
        const bool named = title == reinterpret_cast<const char*>(name.value);
        XFree(name.value);
        // A window may have its title before it is mapped, or vanish after the listing; neither
        // counts as shown.
        if (named && XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            found = children[i];
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

DisplayClient::WindowId DisplayClient::await(const std::string& title, bool toBeShown) const {
    WindowId window = 0;
    // The lambda stores each look's result, so if the wait runs out, the caller gets what the last
    // look found: 0 for a window that never showed, its id for one that never went.
    awaitTrue([&] {
        window = shown(title);
        return (window != 0) == toBeShown;
    });
    return window;
}

void DisplayClient::pressReturn(WindowId window) const {
    Display* display = displayOf(display_);
    XEvent event{};
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(display, XK_Return);
    // The type is the first member of each event structure in the union, so the same filled event
    // serves for press and release.
    for (const int type : {KeyPress, KeyRelease}) {
        event.type = type;
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    // Requests are buffered on the client's side; XSync sends them and waits until the server has
    // processed them.
    XSync(display, False);
}

void DisplayClient::close(WindowId window) const {
    Display* display = displayOf(display_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 means the data is read as longs: the protocol's atom, then a timestamp.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty mask the server sends the event to the client that created the window,
    // whatever events it selected.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

}  // namespace yeb::test
