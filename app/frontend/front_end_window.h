#pragma once
// The front end's own window: one fixed SDL window with an OpenGL context, sized and titled after the current
// form, centred, hidden while a game runs. It waits for events and draws only when one comes, so a menu left
// open costs nothing. The controls dialog takes the key or controller control pressed for the action it waits on.
#include <SDL2/SDL_gamecontroller.h>

#include <optional>
#include <utility>
#include <vector>

#include "app/frontend/front_end_ui.h"
#include "platform/image.h"

struct SDL_Window;
union SDL_Event;

namespace yeb {

class FrontEndWindow {
  public:
    // Needs SDL's video subsystem and the views' ImGui context. Raises an error when no window can be made.
    explicit FrontEndWindow(FrontEndUi& ui);
    ~FrontEndWindow();
    FrontEndWindow(const FrontEndWindow&) = delete;
    FrontEndWindow& operator=(const FrontEndWindow&) = delete;

    // Draws the forms and handles events until the front end is closed.
    void run(FrontEnd& frontEnd);
    // One event given to the views (the close box is the form's close command).
    void handleEvent(const SDL_Event& event, FrontEnd& frontEnd);
    // Draws the current form (and once more after a change of form); with capture, the picture as drawn.
    Image drawFrame(FrontEnd& frontEnd, bool capture = false);
    void hide();

    SDL_Window* sdl() const { return window_; }

    // The mouse where the window system cannot report it: an offscreen window never has the focus.
    std::optional<std::pair<float, float>> mousePosition;

  private:
    // Title and client size follow the form; the window shows, centred.
    void followForm(FrontEnd& frontEnd);
    // The controllers present are open only while the controls dialog listens for their buttons: SDL cannot
    // sleep in its event wait while a controller is open, and a menu left open must not spin.
    void listenToControllers(bool wanted);

    FrontEndUi& ui_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    FormFrame shown_;
    std::vector<SDL_GameController*> controllers_;
    bool pointerInside_ = true;  // until the window system says the pointer has left
};

}  // namespace yeb
