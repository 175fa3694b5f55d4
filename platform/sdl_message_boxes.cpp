#include "platform/sdl_message_boxes.h"

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "base/text.h"

namespace yeb {

namespace {

struct Choice {
    const char* label;
    MessageAnswer answer;
};

std::vector<Choice> choicesOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return {{"OK", MessageAnswer::Ok}};
        case MessageButtons::OkCancel:
            return {{"OK", MessageAnswer::Ok}, {"Cancel", MessageAnswer::Cancel}};
        case MessageButtons::RetryCancel:
            return {{"Retry", MessageAnswer::Retry}, {"Cancel", MessageAnswer::Cancel}};
        case MessageButtons::YesNo:
            return {{"Yes", MessageAnswer::Yes}, {"No", MessageAnswer::No}};
        case MessageButtons::YesNoCancel:
            return {{"Yes", MessageAnswer::Yes}, {"No", MessageAnswer::No}, {"Cancel", MessageAnswer::Cancel}};
        case MessageButtons::AbortRetryIgnore:
            return {
                {"Abort", MessageAnswer::Abort}, {"Retry", MessageAnswer::Retry}, {"Ignore", MessageAnswer::Ignore}};
    }
    return {{"OK", MessageAnswer::Ok}};
}

Uint32 flagsOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Error:
            return SDL_MESSAGEBOX_ERROR;
        case MessageIcon::Warning:
            return SDL_MESSAGEBOX_WARNING;
        default:
            return SDL_MESSAGEBOX_INFORMATION;
    }
}

}  // namespace

MessageAnswer SdlMessageBoxes::show(const MessageBoxRequest& request) {
    const std::vector<Choice> choices = choicesOf(request.buttons);
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (size_t i = 0; i < choices.size(); ++i) {
        Uint32 flags = 0;
        if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (choices[i].answer == MessageAnswer::Cancel || choices[i].answer == MessageAnswer::No)
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back({flags, static_cast<int>(i), choices[i].label});
    }
    const std::string title = toUtf8(request.caption);
    const std::string text = toUtf8(request.text);
    const SDL_MessageBoxData data{
        flagsOf(request.icon), parent_, title.c_str(), text.c_str(), static_cast<int>(buttons.size()),
        buttons.data(),        nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) return ConsoleMessageBoxes().show(request);
    if (pressed < 0 || static_cast<size_t>(pressed) >= choices.size()) {
        // Closed without a button: the box's cancel answer where it has one.
        for (const Choice& c : choices)
            if (c.answer == MessageAnswer::Cancel) return c.answer;
        return choices.back().answer;
    }
    return choices[static_cast<size_t>(pressed)].answer;
}

}  // namespace yeb
