#include "app/shell/error_boundary.h"

#include <exception>
#include <new>

#include "base/error.h"
#include "base/text.h"

namespace yeb {
namespace {

// The number of an exception that is not one of the game's errors (a library's, or a fault of our own).
constexpr int InternalFault = 51;

}  // namespace

MessageBoxRequest criticalErrorBox(int number, const std::u16string& description) {
    if (number == err::MissingExport) {
        return {
            u"Your system contains an old version of a DLL. You must always use the installer when installing "
            u"EngineYeb.",
            u"DLL Error", MessageIcon::Warning, MessageButtons::Ok};
    }
    return {
        u"An internal error occured.\r\n\r\nPlease report this problem to the maker of the game engine, with a "
        u"clear description of what you were doing when it came about.\r\n\r\n" +
            description,
        u"Critical Error #" + toText(number), MessageIcon::Error, MessageButtons::Ok};
}

bool runInsideErrorBoundary(MessageBoxes& boxes, const std::function<void()>& play) {
    try {
        play();
        return true;
    } catch (const Error& error) {
        boxes.show(criticalErrorBox(error.number(), error.description()));
    } catch (const std::bad_alloc&) {
        boxes.show(criticalErrorBox(err::OutOfMemory, standardErrorText(err::OutOfMemory)));
    } catch (const std::exception& fault) {
        boxes.show(criticalErrorBox(InternalFault, u"Internal error: " + fromUtf8(fault.what())));
    } catch (...) {
        // Whatever it was, it ends here with the box, and the caller still releases the game.
        boxes.show(criticalErrorBox(InternalFault, u"Internal error: an exception of an unknown kind."));
    }
    return false;
}

}  // namespace yeb
