#pragma once
// The error boundary of play: whatever ends a frame, the start of a game or the program by an exception is shown
// in one box, and the caller goes on to release what it holds.
#include <functional>
#include <string>

#include "base/message_box.h"

namespace yeb {

// The box that ends play after an error: "DLL Error" for a missing library function, else "Critical Error #n".
MessageBoxRequest criticalErrorBox(int number, const std::u16string& description);

// Runs play; an exception of any kind that comes out of it is shown in its box and goes no further. False when
// one did.
bool runInsideErrorBoundary(MessageBoxes& boxes, const std::function<void()>& play);

}  // namespace yeb
