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

void FrontEndWindow::followForm(FrontEnd& frontEnd) {
    const FormFrame form = formFrame(frontEnd);
    if (form.title != shown_.title) SDL_SetWindowTitle(window_, toUtf8(form.title).c_str());
    if (form.width != shown_.width || form.height != shown_.height) {
        SDL_SetWindowSize(window_, form.width, form.height);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    shown_ = form;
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
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window_)) {
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointerInside_ = false;
        if (event.window.event == SDL_WINDOWEVENT_ENTER) pointerInside_ = true;
    }
    ImGui_ImplSDL2_ProcessEvent(&event);
    const bool closeBox = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
                          event.window.windowID == SDL_GetWindowID(window_);
    if (closeBox || event.type == SDL_QUIT) FrontEndUi::close(frontEnd);
}

Image FrontEndWindow::drawFrame(FrontEnd& frontEnd, bool capture) {
    Image picture;
    do {
        if (frontEnd.form() == FrontEndForm::Closed) return picture;
        followForm(frontEnd);
        listenToControllers(frontEnd.form() == FrontEndForm::InputOptions);
        SDL_GL_MakeCurrent(window_, context_);
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(static_cast<float>(shown_.width), static_cast<float>(shown_.height));
        io.DisplayFramebufferScale = ImVec2(1, 1);
        if (mousePosition) io.MousePos = ImVec2(mousePosition->first, mousePosition->second);
        // The backend may keep the pointer's last place inside the window after it has left: nothing there is
        // under the pointer any more.
        if (!pointerInside_) io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        ImGui::NewFrame();
        ui_.draw(frontEnd);
        ImGui::Render();
        glViewport(0, 0, shown_.width, shown_.height);
        glClearColor(0.83f, 0.82f, 0.78f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        if (capture && !ui_.wantsAnotherFrame()) {
            picture = Image(shown_.width, shown_.height);
            std::vector<std::uint8_t> rgba(static_cast<size_t>(shown_.width) * static_cast<size_t>(shown_.height) * 4);
            glReadPixels(0, 0, shown_.width, shown_.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            for (int y = 0; y < shown_.height; ++y) {
                for (int x = 0; x < shown_.width; ++x) {
                    const std::uint8_t* p =
                        &rgba[(static_cast<size_t>(shown_.height - 1 - y) * static_cast<size_t>(shown_.width) +
                               static_cast<size_t>(x)) *
                              4];
                    picture.at(x, y) = 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
                }
            }
        }
        SDL_GL_SwapWindow(window_);
    } while (ui_.wantsAnotherFrame());
    if (frontEnd.form() == FrontEndForm::Game || frontEnd.form() == FrontEndForm::Closed) {
        listenToControllers(false);
        hide();
    }
    return picture;
}

void FrontEndWindow::run(FrontEnd& frontEnd) {
    drawFrame(frontEnd);
    SDL_Event event;
    // The wait wakes now and then: a signal that ends the program posts no event.
    constexpr int SignalCheckMs = 100;
    while (frontEnd.form() != FrontEndForm::Closed) {
        if (terminationSignal() != 0) {
            FrontEndUi::close(frontEnd);  // a dialog first, then the menu
            continue;
        }
        if (SDL_WaitEventTimeout(&event, SignalCheckMs) == 0) continue;
        // ImGui of this version keeps no queue of key and button changes: a press and its release handled
        // before one frame would never be seen, so a press ends the batch and its frame comes first. The text
        // a key press types comes right behind it and joins its batch: the press may start a game (Alt+S),
        // and text left waiting would be typed into the game.
        do {
            handleEvent(event, frontEnd);
            if (event.type == SDL_MOUSEBUTTONDOWN) break;
            if (event.type == SDL_KEYDOWN) {
                SDL_Event typed;
                while (SDL_PeepEvents(&typed, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                       typed.type == SDL_TEXTINPUT) {
                    SDL_PeepEvents(&typed, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
                    handleEvent(typed, frontEnd);
                }
                break;
            }
        } while (SDL_PollEvent(&event) != 0);
        // A second frame lets hover and press states settle after the events.
        drawFrame(frontEnd);
        drawFrame(frontEnd);
    }
    hide();
}

}  // namespace yeb
