#pragma once
// What one outermost script run may do before it waits. A loop without a wait would freeze the game thread,
// and so would lines that copy ever longer texts, load map after map or move objects between maps, so the
// budget counts work, not only lines: a line is one unit, every TextCharactersPerUnit characters of text a line
// moves are one more, a map the run adds to the map table is MapLoadUnits, and the world's work whose cost grows
// with the game (counted by the world in the same units, see the game state's workDone) is charged as the run
// makes it. Nested runs spend from the outermost run's budget; the charge that passes it faults, and so does
// every enclosing run at its next line, with the same message: the one of the kind of work (lines, text, maps,
// the world's work) that spent the most of the budget, whichever charge came last. Counting work rather than
// time keeps runs repeatable.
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
// A share of a loot entry that a death draws for: a draw and a comparison, under a line's time.
inline constexpr std::int64_t LootShareUnits = 1;
// A record appended to a list the world keeps (an interpolation, a line of the message log) stays until the world
// retires it: a run may add a hundred thousand.
inline constexpr std::int64_t AppendUnits = 100;
// A record the drawing shows every frame while it lies on screen (loot dropped on a map, a projectile, an effect,
// an explosion) stays until the world retires it (loot until it is taken, a held effect for good), and a frame
// spends next to nothing on it but its picture, which llvmpipe fills in about the time of 4,000 lines: a run is
// charged that for each, so that what a stopped run leaves on screen holds every later frame about as long as the
// run held its own (some 2,400 records).
inline constexpr std::int64_t DrawnRecordUnits = 4'096;
// As many such records as a whole run's budget pays for. Runs that each leave a few (a field's script playing a
// held effect every 40 ms) would pile them up without end, run after run: a run that adds one to a map that
// already holds more is charged every record standing there, as if it had made them all, and so stops.
inline constexpr std::int64_t StandingDrawnRecords = DefaultRunBudget / DrawnRecordUnits;
// A path search may open every cell of its map's planning grid, and in a maze it does, at about two lines' time
// a cell; the path library tells no count of the cells a search opened, so every search is charged as if it
// opened them all, PathCellUnits a cell (bench_runaway_loops).
inline constexpr std::int64_t PathCellUnits = 1;
// A cell that a path grid's upkeep paints, or a corner that a relight colours, takes about a quarter of a
// line's time: a unit for every GridCellsPerUnit.
inline constexpr std::int64_t GridCellsPerUnit = 4;
// A look-up that walks a list of the world (the characters searched for a team, the running interpolations,
// the objects a path grid's upkeep compares, the lights a relight looks at): a unit for each record it looks at.
inline constexpr std::int64_t RecordUnits = 1;
// A character that a member called on a list serves: a member call of its own.
inline constexpr std::int64_t ListedCharacterUnits = 4;
// A ray cast from a light toward a corner it may reach, charged for each corner of the square about the light
// that its radius spans: RayUnits, and RayCellUnits more for each cell of the radius the ray may cross.
inline constexpr std::int64_t RayUnits = 4;
inline constexpr std::int64_t RayCellUnits = 1;
// How often the watch is asked: a few milliseconds of lines.
inline constexpr std::int64_t WatchUnits = 1 << 18;

inline constexpr const char16_t* LineBudgetMessage = u"Script stopped: too many lines without a wait.";
inline constexpr const char16_t* TextBudgetMessage = u"Script stopped: too much text copied without a wait.";
inline constexpr const char16_t* MapBudgetMessage = u"Script stopped: too many maps loaded without a wait.";
inline constexpr const char16_t* WorkBudgetMessage = u"Script stopped: too much work on the world without a wait.";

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
    // Whether the run in progress (outermost or nested) has passed its budget: every charge from now on faults.
    bool spent() const { return left_ < 0 && !ended_; }

    // Inline: every line of every run passes here.
    void spendLine() {
        if (left_ >= 1) {
            --left_;
            return;
        }
        spend(1);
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
    void spend(std::int64_t units);
    // The message of the kind of work that spent the most of the run's budget.
    const char16_t* largestSpender() const;
    void chargeText();
    void chargeGrowth(std::int32_t mapCount, std::int64_t workDone);

    std::int64_t limit_ = DefaultRunBudget;
    // The units the inline charges may spend before the next look at the watch; the rest of the run's budget
    // waits in reserve_. Below 0 once the budget is spent.
    std::int64_t left_ = WatchUnits;
    std::int64_t reserve_ = DefaultRunBudget - WatchUnits;
    std::int64_t textCharacters_ = 0;  // the characters not yet making up a whole unit
    // The units the run spent on each kind of work but lines, which spent the rest.
    std::int64_t spentOnText_ = 0;
    std::int64_t spentOnMaps_ = 0;
    std::int64_t spentOnWork_ = 0;
    std::int32_t mapsCounted_ = 0;
    std::int64_t workCounted_ = 0;
    RunWatch* watch_ = nullptr;
    bool ended_ = false;                           // the watch said the program is to end
    const char16_t* spentOn_ = LineBudgetMessage;  // what ran the budget out
};

}  // namespace yeb
