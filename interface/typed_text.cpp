#include "interface/typed_text.h"

#include "base/text.h"
#include "interface/window_text.h"

namespace yeb {
namespace {

InterfaceWindow* focusedWindow(const InterfaceContext& context) {
    const std::int32_t screen = context.state().currentScreen;
    if (screen > 0 && screen < InterfaceWindowCount) return &context.window(screen);
    for (std::int32_t n = InterfaceWindowCount - 1; n >= 0; --n) {
        if (context.window(n).shown != 0) return &context.window(n);
    }
    return nullptr;
}

}  // namespace

void typeIntoWindow(const InterfaceContext& context, std::int32_t keyAscii) {
    InterfaceWindow* window = focusedWindow(context);
    if (window == nullptr || window->inputKind != 1 || keyAscii < 0 || keyAscii > 255) return;
    if (keyAscii == BackspaceKey) {
        if (window->inputText.empty()) return;
        window->inputText.pop_back();
    } else if (keyAscii >= 32 && static_cast<std::int64_t>(window->inputText.size()) < window->maxValue) {
        const char byte = static_cast<char>(keyAscii);
        window->inputText += fromAnsi(std::string_view(&byte, 1));
    } else {
        return;
    }
    window->inputGlyphs = layoutLine(context.data(), window->inputText);
}

}  // namespace yeb
