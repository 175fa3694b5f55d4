// decode_progress_code CODE...: reads progress codes back. Prints, per code, the seconds of play, the maximum
// and current hit points and the number of saves, or "altered" for a code that no game gave.
// Without arguments the codes are read from standard input, one per line.
#include <iostream>
#include <string>

#include "base/text.h"
#include "script/progress_code.h"

namespace {

bool decodeOne(const std::string& code) {
    const auto numbers = yeb::decodeProgressCode(yeb::fromUtf8(code));
    if (!numbers) {
        std::cout << code << ": altered\n";
        return false;
    }
    std::cout << code << ": seconds " << (*numbers)[0] << ", maximum hit points " << (*numbers)[1] << ", hit points "
              << (*numbers)[2] << ", saves " << (*numbers)[3] << '\n';
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool allGenuine = true;
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) allGenuine = decodeOne(argv[i]) && allGenuine;
    } else {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) allGenuine = decodeOne(line) && allGenuine;
        }
    }
    return allGenuine ? 0 : 1;
}
