#pragma once
// Message boxes of a real session, as SDL windows. A box SDL cannot show (no display, or an X server without the
// font SDL's boxes ask for) goes to the fallback the caller chose, which still answers for it. A signal
// that ends the program closes the box that is open, which answers as if closed without a button, and from
// then on no box opens: each answers so at once.
#include "base/message_box.h"

struct SDL_Window;

namespace yeb {

class SdlMessageBoxes final : public MessageBoxes {
  public:
    // Boxes are shown over parent, or on their own when it is null.
    explicit SdlMessageBoxes(MessageBoxes& fallback, SDL_Window* parent = nullptr)
        : fallback_(fallback), parent_(parent) {}
    MessageAnswer show(const MessageBoxRequest& request) override;

  private:
    MessageBoxes& fallback_;
    SDL_Window* parent_;
};

}  // namespace yeb
