#include "app/frontend/front_end_window.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cfloat>

#include "base/error.h"
#include "base/text.h"
#include "platform/input/sdl_input.h"
#include "platform/termination.h"

namespace yeb {

namespace {

// The waits for events wake now and then: a signal that ends the program posts no event. Twice a second: the
// wakes are most of what a menu left open costs (each pumps the window system's and the controllers' events).
constexpr int SignalCheckMs = 500;

}  // namespace

FrontEndWindow::FrontEndWindow(FrontEndUi& ui) : ui_(ui) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Made as large as the largest form and then fitted to each: a surface that does not follow the window's
    // size (SDL's offscreen driver) still holds every form.
    window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 360,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) raise(err::Custom, u"The start menu's window: " + fromUtf8(SDL_GetError()));
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        SDL_DestroyWindow(window_);
        raise(err::Custom, u"The start menu's drawing context: " + fromUtf8(SDL_GetError()));
    }
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

FrontEndWindow::~FrontEndWindow() {
    listenToControllers(false);
    SDL_GL_MakeCurrent(window_, context_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
}

void FrontEndWindow::follow(const FormFrame& frame) {
    if (frame.title != shown_.title) SDL_SetWindowTitle(window_, toUtf8(frame.title).c_str());
    if (frame.width != shown_.width || frame.height != shown_.height) {
        SDL_SetWindowSize(window_, frame.width, frame.height);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    shown_ = frame;
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) == 0) SDL_ShowWindow(window_);
}

void FrontEndWindow::listenToControllers(bool wanted) {
    if (wanted == !controllers_.empty()) return;
    if (wanted) {
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (!SDL_IsGameController(index)) continue;
            if (SDL_GameController* controller = SDL_GameControllerOpen(index)) controllers_.push_back(controller);
        }
    } else {
        for (SDL_GameController* controller : controllers_) SDL_GameControllerClose(controller);
        controllers_.clear();
    }
}

void FrontEndWindow::hide() {
    SDL_HideWindow(window_);
}

bool FrontEndWindow::viewsTake(const SDL_Event& event) {
    const bool own = event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window_);
    if (own && event.window.event == SDL_WINDOWEVENT_LEAVE) pointerInside_ = false;
    if (own && event.window.event == SDL_WINDOWEVENT_ENTER) pointerInside_ = true;
    ImGui_ImplSDL2_ProcessEvent(&event);
    return own && event.window.event == SDL_WINDOWEVENT_CLOSE;
}

void FrontEndWindow::handleEvent(const SDL_Event& event, FrontEnd& frontEnd) {
    // While an action of the controls dialog waits, the next key or control pressed that fits it is its new
    // control, not a command to the dialog (so Return and Escape can be bound too). Escape leaves an action
    // that waits for a controller, so that a keyboard alone is never stuck in the wait; any other key that does
    // not fit goes on to the dialog.
    std::optional<InputOptions>& input = frontEnd.inputOptions();
    if (frontEnd.form() == FrontEndForm::InputOptions && input && input->waiting() >= 0) {
        if (const std::uint32_t control = pressedControl(event); control != 0 && input->pressed(control)) return;
        if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
            input->stopWaiting();
            return;
        }
    }
    if (viewsTake(event) || event.type == SDL_QUIT) FrontEndUi::close(frontEnd);
}

Image FrontEndWindow::paint(const FormFrame& frame, const std::function<void()>& drawViews, bool capture) {
    follow(frame);
    SDL_GL_MakeCurrent(window_, context_);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(frame.width), static_cast<float>(frame.height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    if (mousePosition) io.MousePos = ImVec2(mousePosition->first, mousePosition->second);
    // The backend may keep the pointer's last place inside the window after it has left: nothing there is
    // under the pointer any more.
    if (!pointerInside_) io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    ImGui::NewFrame();
    drawViews();
    ImGui::Render();
    // The frame's action may have played a game, with a drawing context of its own.
    SDL_GL_MakeCurrent(window_, context_);
    glViewport(0, 0, frame.width, frame.height);
    glClearColor(0.83f, 0.82f, 0.78f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    Image picture;
    if (capture) {
        picture = Image(frame.width, frame.height);
        std::vector<std::uint8_t> rgba(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 4);
        glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const std::uint8_t* p =
                    &rgba[(static_cast<size_t>(frame.height - 1 - y) * static_cast<size_t>(frame.width) +
                           static_cast<size_t>(x)) *
                          4];
                picture.at(x, y) = 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
            }
        }
    }
    SDL_GL_SwapWindow(window_);
    return picture;
}

Image FrontEndWindow::drawFrame(FrontEnd& frontEnd, bool capture) {
    Image picture;
    do {
        if (frontEnd.form() == FrontEndForm::Closed) return picture;
        listenToControllers(frontEnd.form() == FrontEndForm::InputOptions);
        picture = paint(
            formFrame(frontEnd), [this, &frontEnd] { ui_.draw(frontEnd); }, capture);
    } while (ui_.wantsAnotherFrame());
    if (frontEnd.form() == FrontEndForm::Game || frontEnd.form() == FrontEndForm::Closed) {
        listenToControllers(false);
        hide();
    }
    return picture;
}

std::optional<MessageAnswer> FrontEndWindow::paintBox(const MessageBoxRequest& request, bool opening, Image* picture) {
    std::optional<MessageAnswer> answer;
    do {
        Image drawn = paint(
            ui_.boxFrame(request), [&] { answer = ui_.drawBox(request, opening); }, picture != nullptr);
        if (picture != nullptr) *picture = std::move(drawn);
        opening = false;
    } while (!answer && ui_.wantsAnotherFrame());
    return answer;
}

Image FrontEndWindow::drawBox(const MessageBoxRequest& request) {
    Image picture;
    paintBox(request, true, &picture);
    return picture;
}

bool FrontEndWindow::forTheBox(const SDL_Event& event) const {
    const std::uint32_t own = SDL_GetWindowID(window_);
    // Keys pressed while no window has the focus (0) go to the box: it is what waits for them.
    const auto ownOrNone = [own](std::uint32_t id) { return id == own || id == 0; };
    switch (event.type) {
        case SDL_WINDOWEVENT:
            return event.window.windowID == own;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return ownOrNone(event.key.windowID);
        case SDL_TEXTINPUT:
            return ownOrNone(event.text.windowID);
        case SDL_MOUSEMOTION:
            return event.motion.windowID == own;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.windowID == own;
        case SDL_MOUSEWHEEL:
            return event.wheel.windowID == own;
        default:
            return false;
    }
}

MessageAnswer FrontEndWindow::show(const MessageBoxRequest& request) {
    const MessageAnswer closed = closedAnswer(request.buttons);
    if (terminationSignal() != 0) return closed;
    const bool wasShown = (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
    SDL_Window* const drawingWindow = SDL_GL_GetCurrentWindow();
    const SDL_GLContext drawingContext = SDL_GL_GetCurrentContext();
    // Keys held as the box opens were pressed for something else (the menu's Return that started the game that
    // shows the box): only a key pressed while the box is open answers it, and never one held down from before.
    ImGui::GetIO().ClearInputKeys();
    std::optional<MessageAnswer> answer = paintBox(request, true, nullptr);
    SDL_RaiseWindow(window_);
    std::vector<SDL_Event> aside;
    SDL_Event event;
    while (!answer) {
        if (terminationSignal() != 0) {
            answer = closed;
            break;
        }
        if (SDL_WaitEventTimeout(&event, SignalCheckMs) == 0) continue;
        handleBatch(event, [&](const SDL_Event& each) {
            if (!forTheBox(each)) {
                aside.push_back(each);
            } else if (each.type == SDL_KEYDOWN && each.key.repeat != 0) {
                return;
            } else if (viewsTake(each)) {
                answer = closed;
            }
        });
        // A second frame lets hover and press states settle after the events.
        for (int frame = 0; frame < 2 && !answer; ++frame) answer = paintBox(request, false, nullptr);
    }
    for (SDL_Event& each : aside) SDL_PushEvent(&each);
    shown_ = {};  // the next form is sized and titled afresh
    if (!wasShown) hide();
    SDL_GL_MakeCurrent(drawingWindow, drawingContext);
    return *answer;
}

void FrontEndWindow::handleBatch(SDL_Event event, const std::function<void(const SDL_Event&)>& handle) {
    // ImGui of this version keeps no queue of key and button changes: a press and its release handled before one
    // frame would never be seen, so a press ends the batch and its frame comes first. The text a key press types
    // comes right behind it and joins its batch: the press may start a game (Alt+S), and text left waiting would
    // be typed into the game.
    do {
        handle(event);
        if (event.type == SDL_MOUSEBUTTONDOWN) return;
        if (event.type == SDL_KEYDOWN) {
            while (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                   event.type == SDL_TEXTINPUT) {
                SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
                handle(event);
            }
            return;
        }
    } while (SDL_PollEvent(&event) != 0);
}

void FrontEndWindow::run(FrontEnd& frontEnd) {
    drawFrame(frontEnd);
    SDL_Event event;
    while (frontEnd.form() != FrontEndForm::Closed) {
        if (terminationSignal() != 0) {
            FrontEndUi::close(frontEnd);  // a dialog first, then the menu
            continue;
        }
        if (SDL_WaitEventTimeout(&event, SignalCheckMs) == 0) continue;
        handleBatch(event, [&](const SDL_Event& each) { handleEvent(each, frontEnd); });
        // A second frame lets hover and press states settle after the events.
        drawFrame(frontEnd);
        drawFrame(frontEnd);
    }
    hide();
}

}  // namespace yeb
