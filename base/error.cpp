/*
 * Builds and throws the runtime's one exception type. Both raise functions end in the Error
 * constructor, the short one after looking up the number's standard text.
 */
#include "base/error.h"

#include "base/text.h"

namespace yeb {

// The members are initialised in the order the class declares them, so what_ can be made from
// description_. It must not use the parameter, which has been moved from by then. Storing the
// UTF-8 text keeps the pointer from what() valid as long as the Error lives.
Error::Error(int number, std::u16string description)
    : number_(number), description_(std::move(description)), what_(toUtf8(description_)) {}

std::u16string standardErrorText(int number) {
    switch (number) {
        case err::ReturnWithoutGoSub:
            return u"Return without GoSub";
        case err::InvalidArgument:
            return u"Invalid procedure call or argument";
        case err::Overflow:
            return u"Overflow";
        case err::OutOfMemory:
            return u"Out of memory";
        case err::Subscript:
            return u"Subscript out of range";
        case err::ArrayLocked:
            return u"This array is fixed or temporarily locked";
        case err::DivisionByZero:
            return u"Division by zero";
        case err::TypeMismatch:
            return u"Type mismatch";
        case err::OutOfStringSpace:
            return u"Out of string space";
        case err::OutOfStackSpace:
            return u"Out of stack space";
        case err::BadFileNameOrNumber:
            return u"Bad file name or number";
        case err::FileNotFound:
            return u"File not found";
        case err::InputPastEnd:
            return u"Input past end of file";
        case err::PathFileAccess:
            return u"Path/File access error";
        case err::PathNotFound:
            return u"Path not found";
        case err::ObjectNotSet:
            return u"Object variable or With block variable not set";
        case err::InvalidUseOfNull:
            return u"Invalid use of Null";
        case err::MissingExport:
            return u"Specified DLL function not found";
        case err::InvalidImageData:
            return u"The picture cannot be read";
        // Custom and the graphics device codes other than InvalidImageData end here too, so raise
        // them with their own description if the message should say more.
        default:
            return u"Application-defined or object-defined error";
    }
}

void raise(int number) {
    throw Error(number, standardErrorText(number));
}

// The description is used as given, with no fallback to the standard text when it is empty.
void raise(int number, std::u16string description) {
    throw Error(number, std::move(description));
}

}  // namespace yeb
