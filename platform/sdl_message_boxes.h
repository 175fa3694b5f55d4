#pragma once
// Message boxes of a real session, as SDL windows; with no display they fall back to standard error. A signal
// that ends the program closes the box that is open, which answers as if closed without a button, and from
// then on no box opens: each answers so at once.
#include "base/message_box.h"

struct SDL_Window;

namespace yeb {

class SdlMessageBoxes final : public MessageBoxes {
  public:
    // Boxes are shown over parent, or on their own when it is null.
    explicit SdlMessageBoxes(SDL_Window* parent = nullptr) : parent_(parent) {}
    MessageAnswer show(const MessageBoxRequest& request) override;

  private:
    SDL_Window* parent_;
};

}  // namespace yeb
