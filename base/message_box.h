#pragma once
// Every message box of the runtime goes through this interface: a real window in a session, a recording
// responder in tests, standard error where there is no display.
#include <string>
#include <string_view>
#include <vector>

namespace yeb {

enum class MessageIcon { None, Error, Warning, Information, Question };
enum class MessageButtons { Ok, OkCancel, RetryCancel, YesNo, YesNoCancel, AbortRetryIgnore };
enum class MessageAnswer { Ok, Cancel, Retry, Yes, No, Abort, Ignore };

// The caption a box gets when its caller names none: the program's title.
inline constexpr char16_t DefaultCaption[] = u"RunTimeYeb";

// A box's text is kept to the bound of a shown text (base/bounded_text.h) as the request is made: a description
// that names a script's text of millions of characters reaches the window, the terminal and a run's digest cut.
struct MessageBoxRequest {
    MessageBoxRequest() = default;
    MessageBoxRequest(std::u16string_view shown, std::u16string caption = DefaultCaption,
                      MessageIcon icon = MessageIcon::None, MessageButtons buttons = MessageButtons::Ok);

    std::u16string text;
    std::u16string caption = DefaultCaption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    virtual MessageAnswer show(const MessageBoxRequest& request) = 0;
};

// A button of a box: its caption and the answer it gives.
struct MessageChoice {
    const char* caption;
    MessageAnswer answer;
};

// The buttons of a box, in order.
std::vector<MessageChoice> messageChoices(MessageButtons buttons);
// The answer a box gives when nobody can click it: its first button.
MessageAnswer defaultAnswer(MessageButtons buttons);
// The answer of a box closed without a button: its Cancel where it has one, else its last button.
MessageAnswer closedAnswer(MessageButtons buttons);

// text with its lines broken at blanks so that none is longer than columns characters (at least 1); a word
// longer than a line is broken where the line ends. The text's own line breaks ("\r\n" or "\n") are kept, and
// the breaks made take the form of the line they break. For a box that sizes itself to its longest line.
std::u16string wrapBoxText(std::u16string_view text, std::size_t columns);

// Writes each box to standard error and answers with the default button.
class ConsoleMessageBoxes final : public MessageBoxes {
  public:
    MessageAnswer show(const MessageBoxRequest& request) override;
};

// Keeps each box, answering with the default button, until there is somewhere to show it: the boxes of the
// container's load wait for the start menu's window, which shows them before the menu opens.
class KeptMessageBoxes final : public MessageBoxes {
  public:
    MessageAnswer show(const MessageBoxRequest& request) override;
    // Shows every kept box through boxes, in order, and forgets them.
    void showEach(MessageBoxes& boxes);

  private:
    std::vector<MessageBoxRequest> kept_;
};

}  // namespace yeb
