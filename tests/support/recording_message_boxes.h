#pragma once
// A message-box responder for tests: records every box and answers from a script of answers (then the default).
#include <deque>
#include <vector>

#include "base/message_box.h"

namespace yeb::test {

class RecordingMessageBoxes final : public MessageBoxes {
  public:
    MessageAnswer show(const MessageBoxRequest& request) override {
        shown.push_back(request);
        if (answers.empty()) return defaultAnswer(request.buttons);
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<MessageBoxRequest> shown;
    std::deque<MessageAnswer> answers;
};

}  // namespace yeb::test
