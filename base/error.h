#pragma once
// The one exception type of the runtime: an error number and its description, as the game's scripts and
// message boxes see them.
#include <exception>
#include <string>

namespace yeb {

// The one table of error numbers: those the runtime raises on its own account and those of the graphics
// device, which the error boxes show as signed 32-bit result codes.
namespace err {
inline constexpr int Custom = -1;  // loaders and the script library: the message is the description
inline constexpr int ReturnWithoutGoSub = 3;
inline constexpr int InvalidArgument = 5;
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int Subscript = 9;
inline constexpr int ArrayLocked = 10;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int OutOfStringSpace = 14;  // a join past the longest text a value may hold
inline constexpr int OutOfStackSpace = 28;
inline constexpr int BadFileNameOrNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int InputPastEnd = 62;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int ObjectNotSet = 91;  // a call on a graphics object that was never created
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int MissingExport = 453;

// Result codes of the graphics device and of image decoding.
inline constexpr int NotAvailable = static_cast<int>(0x8876086Au);
inline constexpr int InvalidDevice = static_cast<int>(0x8876086Bu);
inline constexpr int InvalidCall = static_cast<int>(0x8876086Cu);
inline constexpr int OutOfVideoMemory = static_cast<int>(0x8876017Cu);
inline constexpr int InvalidImageData = static_cast<int>(0x88760B59u);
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
