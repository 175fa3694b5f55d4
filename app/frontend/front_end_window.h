#pragma once
// The front end's own window: one fixed SDL window with an OpenGL context, sized and titled after the current
// form, centred, hidden while a game runs. It waits for events and draws only when one comes, so a menu left
// open costs nothing. The controls dialog takes the key or controller control pressed for the action it waits on.
//
// It also shows the message boxes the window system cannot (an X server without the font SDL's boxes ask for),
// drawn as the menu's dialogs are, during a game too: so that the player who starts a game that cannot start
// is told why.
#include <SDL2/SDL_gamecontroller.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/frontend/front_end_ui.h"
#include "base/message_box.h"
#include "platform/image.h"

struct SDL_Window;
union SDL_Event;

namespace yeb {

class FrontEndWindow final : public MessageBoxes {
  public:
    // Needs SDL's video subsystem and the views' ImGui context. Raises an error when no window can be made.
    explicit FrontEndWindow(FrontEndUi& ui);
    ~FrontEndWindow() override;
    FrontEndWindow(const FrontEndWindow&) = delete;
    FrontEndWindow& operator=(const FrontEndWindow&) = delete;

    // Draws the forms and handles events until the front end is closed.
    void run(FrontEnd& frontEnd);
    // One event given to the views (the close box is the form's close command).
    void handleEvent(const SDL_Event& event, FrontEnd& frontEnd);
    // Draws the current form (and once more after a change of form); with capture, the picture as drawn.
    Image drawFrame(FrontEnd& frontEnd, bool capture = false);
    void hide();

    // The box in this window until it is answered: by a button, or with its closed answer by Escape, the close
    // box or a signal that ends the program. The events of other windows wait until then; the window is left
    // shown or hidden as it was.
    MessageAnswer show(const MessageBoxRequest& request) override;
    // The box's picture as it opens.
    Image drawBox(const MessageBoxRequest& request);

    SDL_Window* sdl() const { return window_; }

    // The mouse where the window system cannot report it: an offscreen window never has the focus.
    std::optional<std::pair<float, float>> mousePosition;

  private:
    // Title and client size follow the form (or box); the window shows, centred.
    void follow(const FormFrame& frame);
    // One frame of the views drawViews draws, at frame's size; with capture, the picture as drawn.
    Image paint(const FormFrame& frame, const std::function<void()>& drawViews, bool capture);
    // The box's frames until its views are settled (opening: the first); the answer of a button pressed.
    std::optional<MessageAnswer> paintBox(const MessageBoxRequest& request, bool opening, Image* picture);
    // Gives the event to the views and follows the pointer in and out; true for the window's close box.
    bool viewsTake(const SDL_Event& event);
    // Hands handle the waiting events from event on, up to the first press and the text its key types.
    static void handleBatch(SDL_Event event, const std::function<void(const SDL_Event&)>& handle);
    // An event the open box takes: its own window's, or the keyboard's and mouse's unless they are another
    // window's.
    bool forTheBox(const SDL_Event& event) const;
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
