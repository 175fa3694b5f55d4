/*
 * Parses a script into events grouped by pass number, and tells which clock step a pass sets.
 * readInputScript takes the pass number and the event word from each line, then lets a helper read
 * what remains from the same word stream, so the order of reads matters. The first unreadable line
 * raises an error, and no partial script is returned. Lines may come in any pass order, since the
 * map sorts them.
 */
#include "app/platforms/input_script.h"

#include <SDL2/SDL.h>

#include <sstream>

#include "base/error.h"
#include "base/text.h"

namespace yeb {
namespace {

// Never returns, so callers can use the checked value straight after the test.
[[noreturn]] void badLine(int number, const std::string& line, const char* why) {
    raise(err::Custom, fromUtf8("Input script line " + std::to_string(number) + " (" + line + "): " + why));
}

std::int32_t readNumber(std::istringstream& words, int number, const std::string& line) {
    long long value = 0;
    // Reading into a wider type lets the range be tested before the cast: 3000000000 is read
    // whole, then refused as above INT32_MAX.
    if (!(words >> value) || value < INT32_MIN || value > INT32_MAX) badLine(number, line, "a number is missing");
    return static_cast<std::int32_t>(value);
}

// Skips the blanks before the text but keeps those inside and after it; gives an empty string when
// nothing is left.
std::string rest(std::istringstream& words) {
    std::string text;
    std::getline(words >> std::ws, text);
    return text;
}

ScriptedInput readKey(std::istringstream& words, int number, const std::string& line) {
    const std::string tail = rest(words);
    // Splits at the last space because key names may hold spaces themselves: "Left Shift down"
    // gives "Left Shift" and "down". A trailing space leaves the second part empty, and the line
    // is refused.
    const auto space = tail.find_last_of(' ');
    if (space == std::string::npos) badLine(number, line, "a key needs a name and down or up");
    const std::string name = tail.substr(0, space);
    const std::string how = tail.substr(space + 1);
    if (how != "down" && how != "up") badLine(number, line, "a key goes down or up");
    const SDL_Scancode scancode = SDL_GetScancodeFromName(name.c_str());
    if (scancode == SDL_SCANCODE_UNKNOWN) badLine(number, line, "no key has this name");
    ScriptedInput input;
    input.kind = ScriptedInput::Kind::Key;
    input.code = scancode;
    input.value = how == "down" ? 1 : 0;
    return input;
}

ScriptedInput readPad(std::istringstream& words, int number, const std::string& line) {
    std::string control;
    words >> control;
    ScriptedInput input;
    input.kind = ScriptedInput::Kind::Pad;
    // The name is looked up both as a button and as an axis, and a button match wins.
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(control.c_str());
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(control.c_str());
    if (button != SDL_CONTROLLER_BUTTON_INVALID) {
        input.code = button;
    } else if (axis != SDL_CONTROLLER_AXIS_INVALID) {
        input.code = axis;
        input.padAxis = true;
    } else {
        badLine(number, line, "no controller button or axis has this name");
    }
    input.value = readNumber(words, number, line);
    // An axis value must fit the signed 16-bit field of the SDL event that pushPass fills; a
    // button's value only counts as zero or not.
    if (input.padAxis && (input.value < -32768 || input.value > 32767)) badLine(number, line, "axis out of range");
    return input;
}

}  // namespace

// Leaves step untouched when it returns false, so callers put their default in it first. Of
// several step lines for one pass the last wins: 16 followed by 40 gives 40.
bool InputScript::stepOf(std::uint32_t pass, std::uint32_t& step) const {
    const auto found = byPass.find(pass);
    if (found == byPass.end()) return false;
    bool given = false;
    for (const ScriptedInput& input : found->second) {
        if (input.kind == ScriptedInput::Kind::Step) {
            step = static_cast<std::uint32_t>(input.value);
            given = true;
        }
    }
    return given;
}

InputScript readInputScript(std::istream& in) {
    InputScript script;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Without this, a file with Windows line ends would fail on words read by rest, as "on\r"
        // is not "on".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        long long pass = 0;
        std::string what;
        // A successful read means the word is not empty, so its first character can be tested.
        if (!(words >> what) || what[0] == '#') continue;
        // The first word gets a stream of its own so that the end-of-stream test covers just that
        // word: "12" passes, "12x" is refused. The upper bound keeps the later cast to 32 bits
        // exact.
        std::istringstream passWords(what);
        if (!(passWords >> pass) || pass < 0 || pass > UINT32_MAX || !passWords.eof()) {
            badLine(number, line, "a line starts with its pass number");
        }
        if (!(words >> what)) badLine(number, line, "nothing happens on this line");
        ScriptedInput input;
        using Kind = ScriptedInput::Kind;
        if (what == "key") {
            input = readKey(words, number, line);
        } else if (what == "text") {
            input.kind = Kind::Text;
            input.text = rest(words);
        } else if (what == "pad") {
            input = readPad(words, number, line);
            // Tells HeadlessInput to attach its virtual controller at construction, before any
            // pass is played.
            script.usesPad = true;
        } else if (what == "focus") {
            const std::string how = rest(words);
            if (how != "on" && how != "off") badLine(number, line, "focus is on or off");
            input.kind = Kind::Focus;
            input.value = how == "on" ? 1 : 0;
        } else if (what == "minimise") {
            input.kind = Kind::Minimise;
        } else if (what == "restore") {
            input.kind = Kind::Restore;
        } else if (what == "resize") {
            input.kind = Kind::Resize;
            input.value = readNumber(words, number, line);
            input.height = readNumber(words, number, line);
            if (input.value < 0 || input.height < 0) badLine(number, line, "a size is not negative");
        } else if (what == "close") {
            input.kind = Kind::Close;
        } else if (what == "step") {
            input.kind = Kind::Step;
            input.value = readNumber(words, number, line);
            if (input.value < 0) badLine(number, line, "a step is not negative");
        } else {
            badLine(number, line, "unknown event");
        }
        // Appending keeps the file's order within a pass, so a key's down line written before its
        // up line is also played first.
        script.byPass[static_cast<std::uint32_t>(pass)].push_back(std::move(input));
    }
    return script;
}

}  // namespace yeb
