#pragma once
// The one exception type of the runtime: an error number and its description, as the game's scripts and
// message boxes see them.
#include <exception>
#include <string>

namespace yeb {

// Error numbers the runtime raises on its own account.
namespace err {
inline constexpr int Custom = -1;  // loaders and the script library: the message is the description
inline constexpr int InvalidArgument = 5;
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int Subscript = 9;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int FileNotFound = 53;
inline constexpr int InputPastEnd = 62;
inline constexpr int PathFileAccess = 75;
inline constexpr int MissingExport = 453;
}  // namespace err

class Error : public std::exception {
public:
    Error(int number, std::u16string description);

    int number() const noexcept { return number_; }
    const std::u16string& description() const noexcept { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int number_;
    std::u16string description_;
    std::string what_;
};

// The standard description of a runtime error number ("Overflow" for 6); "Application-defined or
// object-defined error" for numbers without one.
std::u16string standardErrorText(int number);

// Raises the numbered error with its standard description.
[[noreturn]] void raise(int number);
// Raises the numbered error with the given description.
[[noreturn]] void raise(int number, std::u16string description);

}  // namespace yeb
