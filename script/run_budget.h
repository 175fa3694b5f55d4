#pragma once
// What one outermost script run may do before it waits. A loop without a wait would freeze the game thread,
// and so would lines that copy ever longer texts, load map after map or move objects between maps, so the
// budget counts work, not only lines: a line is one unit, every TextCharactersPerUnit characters of text a line
// moves are one more, a map the run adds to the map table is MapLoadUnits, and the world's work whose cost grows
// with the game (counted by the world in the same units, see the game state's workDone) is charged as the run
// makes it. Nested runs spend from the outermost run's budget; the charge that passes it faults, and so does
// every enclosing run at its next line, with the same message. Counting work rather than time keeps runs
// repeatable.
//
// Every WatchUnits units, counted across runs, the budget asks its watch whether the program is to end; once it
// is, every charge throws RunEnded, which no fault handler takes for a fault: the run and every run around it
// stop where they are, so that a signal or the close box ends the program within a moment whatever runs.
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
// A character, vehicle or light copied whole onto a map's list (moved to another map, its old slot kept, or brought
// out by a spawn), and the map's indices taken up again: a run may make a thousand such copies.
inline constexpr std::int64_t ObjectCopyUnits = 10'000;
// A slot of the target map's list a move looks at for the one its object left there before.
inline constexpr std::int64_t SlotSearchUnits = 1;
// A weather particle placed draws six numbers and fills a record.
inline constexpr std::int64_t ParticleUnits = 4;
// A record appended to a list the world keeps (a projectile or an effect, loot dropped on a map) stays until
// the world retires it: a run may add a hundred thousand.
inline constexpr std::int64_t AppendUnits = 100;
// How often the watch is asked: a few milliseconds of lines.
inline constexpr std::int64_t WatchUnits = 1 << 18;

inline constexpr const char16_t* LineBudgetMessage = u"Script stopped: too many lines without a wait.";
inline constexpr const char16_t* TextBudgetMessage = u"Script stopped: too much text copied without a wait.";
inline constexpr const char16_t* MapBudgetMessage = u"Script stopped: too many maps loaded without a wait.";
inline constexpr const char16_t* WorkBudgetMessage = u"Script stopped: too many objects placed without a wait.";

// Thrown by a charge once the program is to end. Not an Error: only the outermost run's caller ends on it.
struct RunEnded {};

// Whether the program has been asked to end.
class RunWatch {
  public:
    virtual bool endRequested() = 0;

  protected:
    ~RunWatch() = default;
};

class RunBudget {
  public:
    // Units an outermost run may spend.
    void setLimit(std::int64_t units) { limit_ = units; }
    std::int64_t limit() const { return limit_; }
    // The watch asked every WatchUnits units; none by default.
    void setWatch(RunWatch* watch) { watch_ = watch; }
    // A new outermost run: the whole budget, and the maps in the table and the world's work done now as
    // already counted.
    void refill(std::int32_t mapCount, std::int64_t workDone = 0);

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
    // Charges the maps the table has gained since the last count, and the world's work done since then (the
    // game state's running total). A table that shrank (a new game), or a total that went back, is counted
    // again from its new value. Inline up to the charge: every member call ends here, and it seldom adds a map
    // or does such work.
    void countGrowth(std::int32_t mapCount, std::int64_t workDone) {
        if (mapCount <= mapsCounted_ && workDone <= workCounted_) {
            mapsCounted_ = mapCount;
            workCounted_ = workDone;
            return;
        }
        chargeGrowth(mapCount, workDone);
    }

  private:
    void spend(std::int64_t units, const char16_t* message);
    void chargeText();
    void chargeGrowth(std::int32_t mapCount, std::int64_t workDone);

    std::int64_t limit_ = DefaultRunBudget;
    // The units the inline charges may spend before the next look at the watch; the rest of the run's budget
    // waits in reserve_. Below 0 once the budget is spent.
    std::int64_t left_ = WatchUnits;
    std::int64_t reserve_ = DefaultRunBudget - WatchUnits;
    std::int64_t textCharacters_ = 0;  // the characters not yet making up a whole unit
    std::int32_t mapsCounted_ = 0;
    std::int64_t workCounted_ = 0;
    RunWatch* watch_ = nullptr;
    bool ended_ = false;                           // the watch said the program is to end
    const char16_t* spentOn_ = LineBudgetMessage;  // what ran the budget out
};

}  // namespace yeb
