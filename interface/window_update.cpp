#include "interface/window_update.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "base/text.h"
#include "game/players.h"
#include "interface/window_text.h"

namespace yeb {
namespace {

constexpr std::int64_t TextLinePx = 32;  // the text scroll's step: a line of window text

bool textToPage(const InterfaceWindow& w) {
    return w.textRows > 0 && static_cast<std::int64_t>(w.textRows) + w.firstLine + 1 < w.lineCount;
}

// Moves value toward target by step without passing it.
void glide(float& value, float target, float step) {
    if (target > value) {
        value += step;
        if (value > target) value = target;
    }
    if (target < value) {
        value -= step;
        if (value < target) value = target;
    }
}

// The entry one press of the keys in bits moves s to; a list with fewer entries than columns could step outside
// it, so the result is kept inside the list.
std::int32_t stepSelection(const InterfaceWindow& w, std::int32_t bits, std::int32_t s) {
    const std::int32_t c = w.columns, upper = w.itemsUpper, n = upper + 1;
    if ((bits & (UpKey | DownKey)) != 0) {
        if (c > 0 && (bits & UpKey) != 0) {
            s -= c;
            if (s < 0) s = s % c + upper;
        } else if (c > 0) {
            s += c;
            if (s > upper) s = (s % c + 1) % c;
        } else if ((bits & UpKey) != 0) {
            s = (s + upper) % n;
        } else {
            s = (s + 1) % n;
        }
    } else {
        s = (bits & LeftKey) != 0 ? (s + upper) % n : (s + 1) % n;
    }
    return std::clamp(s, 0, upper);
}

// The selection after one press. It passes over greyed entries in a menu of words, so a player counting presses
// lands where the count says; a list of things with icons lets its greyed ones be chosen to read about them. When
// every other entry is greyed the selection stays.
std::int32_t moveSelection(const InterfaceWindow& w, std::int32_t bits, bool& moved, std::int16_t& moveLatch) {
    const std::int32_t s = std::clamp(w.selectedItem, 0, w.itemsUpper);
    const bool across = w.columns > 0 && (bits & (LeftKey | RightKey)) != 0;
    if ((bits & (UpKey | DownKey)) == 0 && !across) return s;
    moveLatch = -1;
    moved = true;
    std::int32_t next = stepSelection(w, bits, s);
    for (std::int32_t tries = 0; tries < w.itemsUpper && next != s && greyedMenuEntry(w, next); ++tries) {
        next = stepSelection(w, bits, next);
    }
    return greyedMenuEntry(w, next) ? s : next;
}

void animateList(InterfaceWindow& w, float elapsed) {
    const std::int32_t s = w.selectedItem;
    const float step = elapsed * CursorCellsPerMs;
    if (w.columns > 0) {
        glide(w.cursorCol, static_cast<float>(s % w.columns), step);
        glide(w.cursorRow, static_cast<float>(s / w.columns), step);
    } else {
        glide(w.cursorRow, static_cast<float>(s), step);
    }
    if (w.rowsPerPage == 0) return;
    const auto row = static_cast<float>(s / std::max(w.columns, 1));
    const auto page = static_cast<float>(w.rowsPerPage);
    if (row > w.scrollRow + page) {
        w.scrollRow += step;
        if (row <= w.scrollRow + page) w.scrollRow = row - page;
    }
    if (row < w.scrollRow) {
        w.scrollRow -= step;
        if (row >= w.scrollRow) w.scrollRow = row;
    }
}

// A text that is not a decimal number reads as 0, as an empty field does.
std::int64_t numberOf(const std::u16string& text) {
    const std::string digits = toUtf8(text);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc{} && end == digits.data() + digits.size() ? value : 0;
}

void stepNumber(const InterfaceContext& context, InterfaceWindow& w, std::int32_t bits) {
    const std::int64_t v = numberOf(w.inputText);
    std::int64_t next = v;
    if ((bits & UpKey) != 0) {
        if (v < w.maxValue) next = v + 1;
    } else if ((bits & DownKey) != 0) {
        if (v > w.minValue) next = v - 1;
    } else if ((bits & LeftKey) != 0) {
        next = std::max<std::int64_t>(v - 10, w.minValue);
    } else {
        next = std::min<std::int64_t>(v + 10, w.maxValue);
    }
    if (next == v) return;
    w.inputText = fromUtf8(std::to_string(next));
    w.inputGlyphs = layoutLine(context.data(), w.inputText);
}

}  // namespace

bool greyedMenuEntry(const InterfaceWindow& w, std::int32_t entry) {
    return w.hasIcons == 0 && entry >= 0 && static_cast<std::size_t>(entry) < w.items.size() &&
           w.items[static_cast<std::size_t>(entry)].disabled != 0;
}

std::int32_t firstFocusableEntry(const InterfaceWindow& w, std::int32_t from) {
    for (std::int32_t entry = from; entry <= w.itemsUpper; ++entry) {
        if (!greyedMenuEntry(w, entry)) return entry;
    }
    return from;
}

Player* localPlayer(GameState& state) {
    const std::int32_t local = state.localPlayer;
    if (local < 0 || static_cast<std::size_t>(local) >= state.players.size()) return nullptr;
    return &state.players[static_cast<std::size_t>(local)];
}

bool updateInterfaceWindow(const InterfaceContext& context, std::int32_t number) {
    if (number < 0 || number >= InterfaceWindowCount) return false;
    InterfaceWindow& w = context.window(number);
    if (w.shown == 0) return false;
    const auto elapsed = static_cast<float>(context.view.frameElapsedMs);

    const auto target = static_cast<float>(w.firstLine * TextLinePx);
    if (target > w.scrollPx) {
        w.scrollPx += elapsed * TextScrollPerMs;
        if (w.scrollPx > target) w.scrollPx = target + 0.1f;
    }
    if (w.itemsUpper < 0 && w.inputKind == 0 && !textToPage(w)) return false;

    bool changed = false;
    if (w.seen == 0) {
        w.seen = -1;
        changed = true;
    }
    Player* player = localPlayer(context.state());
    Player idle;  // a game without players presses nothing
    Player& input = player != nullptr ? *player : idle;

    if (textToPage(w)) {
        // Action goes to the text until its last page shows; while the visible lines are still being
        // revealed the press is swallowed. A press moves on by a window-full, the last page ending where paging
        // ends, so a text is got past in as many presses as it has window-fulls, never one a line.
        if (w.waitingForAction != 0) {
            if (input.actionLatch == 0 && input.actionButton != 0) {
                const std::int64_t lastPage = static_cast<std::int64_t>(w.lineCount) - w.textRows - 1;
                w.firstLine =
                    static_cast<std::int32_t>(std::min(static_cast<std::int64_t>(w.firstLine) + w.textRows, lastPage));
                // The new lines slide in by one line's height, as a single line does: gliding a window-full up,
                // the lines below it would show past the frame.
                w.scrollPx = std::max(w.scrollPx, static_cast<float>((w.firstLine - 1) * TextLinePx));
                input.actionLatch = -1;
            }
        } else {
            input.actionLatch = -1;
        }
        return changed;
    }

    const std::int32_t bits = input.moveLatch == 0 ? input.directionBits : 0;
    if (w.itemsUpper > 0) {
        w.selectedItem = moveSelection(w, bits, changed, input.moveLatch);
        animateList(w, elapsed);
        return changed;
    }
    if (w.inputKind == 2 && (bits & (LeftKey | UpKey | RightKey | DownKey)) != 0) {
        stepNumber(context, w, bits);
        input.moveLatch = -1;
        changed = true;
    }
    return changed;
}

}  // namespace yeb
