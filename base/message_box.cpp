#include "base/message_box.h"

#include <cstdio>

#include "base/text.h"

namespace yeb {

MessageAnswer defaultAnswer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
        case MessageButtons::OkCancel:
            return MessageAnswer::Ok;
        case MessageButtons::RetryCancel:
            return MessageAnswer::Retry;
        case MessageButtons::AbortRetryIgnore:
            return MessageAnswer::Abort;
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel:
            return MessageAnswer::Yes;
    }
    return MessageAnswer::Ok;
}

MessageAnswer ConsoleMessageBoxes::show(const MessageBoxRequest& request) {
    std::fprintf(stderr, "[%s] %s\n", toUtf8(request.caption).c_str(), toUtf8(request.text).c_str());
    return defaultAnswer(request.buttons);
}

}  // namespace yeb
