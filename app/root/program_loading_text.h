#pragma once
// The loading screen's progress text in the program: font 0 in white with a grey shade on a dim backing.
#include "app/shell/loading_screen.h"

namespace yeb {

class ProgramLoadingText final : public LoadingText {
  public:
    ProgramLoadingText(Graphics& graphics, const GameData& data) : graphics_(graphics), data_(data) {}

    void drawText(std::u16string_view text, float x, float y) override;

  private:
    Graphics& graphics_;
    const GameData& data_;
};

}  // namespace yeb
