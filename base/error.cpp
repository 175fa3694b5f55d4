#include "base/error.h"

#include "base/text.h"

namespace yeb {

Error::Error(int number, std::u16string description)
    : number_(number), description_(std::move(description)), what_(toUtf8(description_)) {}

std::u16string standardErrorText(int number) {
    switch (number) {
        case 3: return u"Return without GoSub";
        case 5: return u"Invalid procedure call or argument";
        case 6: return u"Overflow";
        case 7: return u"Out of memory";
        case 9: return u"Subscript out of range";
        case 10: return u"This array is fixed or temporarily locked";
        case 11: return u"Division by zero";
        case 13: return u"Type mismatch";
        case 28: return u"Out of stack space";
        case 52: return u"Bad file name or number";
        case 53: return u"File not found";
        case 62: return u"Input past end of file";
        case 75: return u"Path/File access error";
        case 76: return u"Path not found";
        case 91: return u"Object variable or With block variable not set";
        case 94: return u"Invalid use of Null";
        case 453: return u"Specified DLL function not found";
        default: return u"Application-defined or object-defined error";
    }
}

void raise(int number) { throw Error(number, standardErrorText(number)); }

void raise(int number, std::u16string description) { throw Error(number, std::move(description)); }

}  // namespace yeb
