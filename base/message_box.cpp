#include "base/message_box.h"

#include <cstdio>

#include "base/text.h"

namespace yeb {

std::vector<MessageChoice> messageChoices(MessageButtons buttons) {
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
    return messageChoices(MessageButtons::Ok);
}

MessageAnswer defaultAnswer(MessageButtons buttons) {
    return messageChoices(buttons).front().answer;
}

MessageAnswer closedAnswer(MessageButtons buttons) {
    const std::vector<MessageChoice> choices = messageChoices(buttons);
    for (const MessageChoice& each : choices)
        if (each.answer == MessageAnswer::Cancel) return each.answer;
    return choices.back().answer;
}

MessageAnswer ConsoleMessageBoxes::show(const MessageBoxRequest& request) {
    std::fprintf(stderr, "[%s] %s\n", toUtf8(request.caption).c_str(), toUtf8(request.text).c_str());
    return defaultAnswer(request.buttons);
}

}  // namespace yeb
