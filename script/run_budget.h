#pragma once
// What one outermost script run may do before it waits. A loop without a wait would freeze the game thread,
// and so would lines that copy ever longer texts or load map after map, so the budget counts work, not only
// lines: a line is one unit, every TextCharactersPerUnit characters of text a line moves are one more, and a map
// the run adds to the map table is MapLoadUnits. Nested runs spend from the outermost run's budget; the charge that
// passes it faults, and so does every enclosing run at its next line, with the same message. Counting work rather
// than time keeps runs repeatable.
#include <cstddef>
#include <cstdint>

namespace yeb {

inline constexpr std::int64_t DefaultRunBudget = 10'000'000;
// A unit is about the time of a line, and a character of a long text copied into fresh memory about a quarter
// of that: a run that only joins long texts stops after some 20 million characters copied (each charged as
// read and as made), a few hundredths of a second, as a run that only counts stops after ten million lines.
inline constexpr std::int64_t TextCharactersPerUnit = 4;
// A map load reads and prepares a whole map; a run may load a hundred.
inline constexpr std::int64_t MapLoadUnits = 100'000;

inline constexpr const char16_t* LineBudgetMessage = u"Script stopped: too many lines without a wait.";
inline constexpr const char16_t* TextBudgetMessage = u"Script stopped: too much text copied without a wait.";
inline constexpr const char16_t* MapBudgetMessage = u"Script stopped: too many maps loaded without a wait.";

class RunBudget {
  public:
    // Units an outermost run may spend.
    void setLimit(std::int64_t units) { limit_ = units; }
    std::int64_t limit() const { return limit_; }
    // A new outermost run: the whole budget, and the maps in the table now as the ones already counted.
    void refill(std::int32_t mapCount);

    // Inline: every line of every run passes here.
    void spendLine() {
        if (left_ >= 1) {
            --left_;
            return;
        }
        spend(1, LineBudgetMessage);
    }
    // characters: the length of a text the line took, made or handed on. Inline up to the charge, which the
    // shortest texts skip.
    void spendText(std::size_t characters) {
        textCharacters_ += static_cast<std::int64_t>(characters);
        if (textCharacters_ < TextCharactersPerUnit && left_ >= 0) return;
        chargeText();
    }
    // Charges the maps the table has gained since the last count. A table that shrank (a new game) is
    // counted again from its new size. Inline up to the charge: every member call ends here, and it seldom
    // adds a map.
    void countMaps(std::int32_t mapCount) {
        if (mapCount <= mapsCounted_) {
            mapsCounted_ = mapCount;
            return;
        }
        chargeMaps(mapCount);
    }

  private:
    void spend(std::int64_t units, const char16_t* message);
    void chargeText();
    void chargeMaps(std::int32_t mapCount);

    std::int64_t limit_ = DefaultRunBudget;
    std::int64_t left_ = DefaultRunBudget;
    std::int64_t textCharacters_ = 0;  // the characters not yet making up a whole unit
    std::int32_t mapsCounted_ = 0;
    const char16_t* spentOn_ = LineBudgetMessage;  // what ran the budget out
};

}  // namespace yeb
