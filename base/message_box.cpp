/*
 * Maps a button set to its ordered choices and takes the default and closing answers from that
 * same list, so the order written there decides both. The two implementations of show need no
 * user: one prints the request, the other stores it for a later replay through another
 * MessageBoxes. Text wrapping stands apart and keeps no state.
 */
#include "base/message_box.h"

#include <algorithm>
#include <cstdio>

#include "base/bounded_text.h"
#include "base/text.h"

namespace yeb {

// Only the text is bounded here; the caption is stored at its full length.
MessageBoxRequest::MessageBoxRequest(std::u16string_view shown, std::u16string caption, MessageIcon icon,
                                     MessageButtons buttons)
    : text(boundedText(shown)), caption(std::move(caption)), icon(icon), buttons(buttons) {}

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
    // Reached by a value outside the enumeration; the list is never empty, which front() and
    // back() below rely on.
    return messageChoices(MessageButtons::Ok);
}

MessageAnswer defaultAnswer(MessageButtons buttons) {
    return messageChoices(buttons).front().answer;
}

// YesNo has no Cancel and gives No; AbortRetryIgnore gives Ignore.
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

MessageAnswer KeptMessageBoxes::show(const MessageBoxRequest& request) {
    kept_.push_back(request);
    return defaultAnswer(request.buttons);
}

void KeptMessageBoxes::showEach(MessageBoxes& boxes) {
    // Taken out before the loop, so a request kept while these are shown joins the emptied list
    // instead of disturbing the iteration.
    std::vector<MessageBoxRequest> shown = std::move(kept_);
    kept_.clear();
    for (const MessageBoxRequest& request : shown) boxes.show(request);
}

std::u16string wrapBoxText(std::u16string_view text, std::size_t columns) {
    // With zero columns the cut below would be zero and the loop would never shorten the line.
    columns = std::max<std::size_t>(columns, 1);
    std::u16string wrapped;
    wrapped.reserve(text.size());
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        std::u16string_view line = text.substr(start, end - start);
        const bool crlf = !line.empty() && line.back() == u'\r';
        if (crlf) line.remove_suffix(1);
        const std::u16string_view lineBreak = crlf ? u"\r\n" : u"\n";
        while (line.size() > columns) {
            // The search includes the index columns itself: with 5 columns, "abcde fg" has its
            // blank at 5 and splits into "abcde" and "fg", the blank dropped. A blank at 0 is
            // passed over, since cutting there would give an empty line.
            const std::size_t blank = line.rfind(u' ', columns);
            const bool atBlank = blank != std::u16string_view::npos && blank > 0;
            const std::size_t cut = atBlank ? blank : columns;
            wrapped.append(line.substr(0, cut)).append(lineBreak);
            line.remove_prefix(atBlank ? cut + 1 : cut);
        }
        wrapped.append(line);
        if (end == text.size()) return wrapped;
        wrapped.append(lineBreak);
        start = end + 1;
    }
}

}  // namespace yeb
