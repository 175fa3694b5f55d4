// Plays the demo game in the program's own session on the headless platform, through the real world update:
// each input is a few steps, each step one to twelve script lines, each run by itself as the new game's script, then
// the player's part (its own keys pressed while the step's frames play, or an errand: going up to something of the
// game and acting on it, taking screens in order), then the player's oracle (fuzz/player_oracle.h: rounds of
// Escape, Escape and Return bring up the in-game menu), then a save and a load. What the lines are made of comes
// from the program's own tables: the words every member source compares a name against (gathered by the build),
// the namespace words the member library serves, the object kinds those words turn the game's names into, the
// words each kind's table serves and how many arguments each member reads, and the kinds of quantity the
// members declare with the bounds of each. Values sit just inside those bounds, on them and past them; names
// met during play (party members, objects created) are put to use by the later steps of the same input.
// A finding ends the process, so that libFuzzer keeps its input: a "Critical Error" box, a frame whose world
// work passes what one script run may do, a game whose menu the player's own keys cannot bring up, a save that
// fails or does not load back, a load whose stored state is not the saved one, or any sanitizer report.
//
// The session is built once per process and plays on a thread of its own: the fuzzer's thread hands it the
// input and waits, and the session makes and plays the steps at the head of its passes. Every input starts
// from the same game, loaded from a save made once the welcome was answered and every map of the container
// loaded.
#include <sanitizer/common_interface_defs.h>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/platforms/headless_input.h"
#include "app/platforms/headless_platform.h"
#include "app/root/game_session.h"
#include "base/error.h"
#include "base/paths.h"
#include "base/random_source.h"
#include "base/text.h"
#include "data/quantities.h"
#include "data/resources.h"
#include "frame_choices.h"
#include "game/interface_windows.h"
#include "game/item_type_file.h"
#include "members/member_library.h"
#include "platform/audio/audio_system.h"
#include "platform/headless_environment.h"
#include "platform/input/action_map.h"
#include "platform/input/key_codes.h"
#include "player_errand.h"
#include "player_oracle.h"
#include "script/run_budget.h"

namespace {

using namespace yeb;

// The words of the member sources, one list per source (fuzz/CMakeLists.txt).
const std::vector<std::vector<std::u16string_view>> SourceWords = {
#include "member_words.inc"
};

// The word a line never says nor the set-up tries: the end of play.
constexpr std::u16string_view UnplayedWord = u"Quit";

// Numbers and texts a script gives every day, and numbers past the bound of every kind of quantity.
constexpr std::u16string_view SmallValues[] = {u"0", u"1", u"2", u"3", u"-1", u"-5", u"0.5", u"10", u"100"};
constexpr std::u16string_view TextValues[] = {u"\"\"", u"\"yes\"", u"\"north\"", u"\"NaN\"", u"\"Infinity\""};
constexpr std::u16string_view PastEveryBound[] = {u"2147483648", u"-2147483648", u"4294967296", u"1E+30", u"-1E+30"};

// The passes before the first step: the elder's welcome is answered by Return presses, its boxes' texts shown
// at the fastest pace the settings allow.
constexpr std::uint32_t SetUpPass = 70;
// What the game's random source is seeded with, as the process starts and as each input does.
constexpr std::uint32_t RandomSeed = 2026;
constexpr const char* WelcomeAnswers =
    "10 key Return down\n12 key Return up\n25 key Return down\n27 key Return up\n"
    "40 key Return down\n42 key Return up\n55 key Return down\n57 key Return up\n";
constexpr std::size_t MaxSteps = 6;
constexpr std::size_t MaxLinesPerStep = 12;
constexpr std::size_t MaxFramesPerStep = 12;
constexpr std::size_t MaxPressesPerStep = 4;
constexpr std::size_t MaxHoldPasses = 6;
// An errand's presses on arriving, screens taken, and Down presses on a screen past the first entry.
constexpr std::size_t MaxArrivalPresses = 4;
constexpr std::size_t MaxScreens = 4;
constexpr std::size_t MaxDowns = 3;
// A step whose lines find the script still waiting answers it (below) for up to this many passes, past the
// screens it takes, before its lines are given up, saying so.
constexpr std::uint32_t MaxAnsweringPasses = 24;
// How many arguments the set-up offers a member at most, to learn how many it reads.
constexpr std::size_t MaxProbedArguments = 16;
// A loop without a wait runs until the budget stops it, and its lines, member calls on a sanitized build, take
// tens of microseconds each: from the first step on, a thousandth of the program's budget keeps a loop within a
// few tenths of a second. The new game and the set-up, which load maps, run with the program's.
constexpr std::int64_t StepRunBudget = DefaultRunBudget / 1000;

std::u16string inQuotes(std::u16string_view text) {
    return u"\"" + std::u16string(text) + u"\"";
}

// A number as a script writes it: whole numbers without a point, a half with one figure after it.
std::u16string numberText(double value) {
    char text[48];
    std::snprintf(text, sizeof text, value == std::floor(value) ? "%.0f" : "%.1f", value);
    return fromUtf8(text);
}

// The values at the edges of a kind's bound: on it, half a unit and a unit inside it, half of it and half a unit,
// a unit and twice it past it, either way, the ones within the bound first. A member that rounds what it reads
// makes a whole number past the bound of a fraction just inside or past it. A time holds any number: the 32-bit
// ends are its edges.
constexpr std::size_t EdgesWithin = 8;
std::vector<std::u16string> edgesOf(Quantity kind) {
    const double bound = kind == Quantity::Time ? LargestAmount : quantityBound(kind);
    std::vector<std::u16string> edges;
    for (const double edge :
         {bound, bound - 0.5, bound - 1, std::floor(bound / 2) + 1, bound + 0.5, bound + 1, 2 * bound}) {
        edges.push_back(numberText(edge));
        edges.push_back(numberText(-edge));
    }
    return edges;
}

// A member as its table serves it: its word, how many arguments it reads, the kinds of quantity it declares
// for its value and arguments, and the lists of the game's names its arguments look names up in.
struct Member {
    std::u16string word;  // empty: the namespace word called by itself
    std::size_t arity = 0;
    std::optional<Quantity> assigned;
    std::map<std::size_t, Quantity> arguments;
    std::map<std::size_t, std::vector<std::size_t>> named;  // into LineParts::nameLists
    // A call made the script wait (a screen, a box, a time): such members are the openers an errand plants.
    bool waits = false;
};

// What the lines are made of.
struct LineParts {
    std::vector<std::vector<Member>> tables;
    // An object kind's objects, as expressions that name them, and its table.
    struct Objects {
        ScriptValueKind kind;
        std::size_t table;
        std::vector<std::u16string> expressions;
    };
    std::vector<Objects> kinds;
    struct Namespace {
        std::u16string word;
        std::size_t table;
    };
    std::vector<Namespace> namespaces;
    // The namespace words (with a member word, maybe) that turn a name into an object.
    std::vector<std::u16string> makers;
    // The table of every object kind: probed on an object of the starting game, or, for a kind it has none of,
    // the words the kind declares inputs for.
    std::map<ScriptValueKind, std::size_t> kindTables;
    std::vector<std::u16string> names;                   // of the starting game, in quotes
    std::set<std::u16string> known;                      // the same, as they are
    std::vector<std::vector<std::u16string>> nameLists;  // the same by list, but the party's places (numbers)
    std::vector<std::u16string> words;                   // of the member sources, in quotes
    std::vector<std::vector<std::u16string>> edges;      // by Quantity
};

// A key of the action table a player presses while a step's frames play.
struct PlayerKey {
    const char* action;
    int scancode;
    ActionNumber number;
};

// The action table's keyboard keys, one per action, as the SDL scancodes that give their key codes.
std::vector<PlayerKey> playerKeys() {
    std::vector<PlayerKey> keys;
    for (const InputAction& action : InputActions) {
        const std::uint8_t code = defaultKey(action);
        if (code == 0 || std::any_of(keys.begin(), keys.end(),
                                     [&](const PlayerKey& key) { return key.number == action.application; })) {
            continue;
        }
        for (int scancode = 0; scancode < 512; ++scancode) {
            if (keyCodeOfScancode(scancode) != code) continue;
            keys.push_back({action.name, scancode, action.application});
            break;
        }
    }
    return keys;
}

struct Press {
    std::size_t key;  // into the player's keys
    std::size_t at;   // passes after the lines ran
    std::size_t hold;
};

// A script run of its own: a line that raises ends its run, and must not keep the next from running.
struct Run {
    std::u16string source;
    std::string outcome;  // empty until it was tried
};

struct Step {
    std::vector<Run> runs;
    std::size_t frames = 1;
    std::vector<Press> presses;
    // Half the steps send the player on an errand instead of pressing keys at random; what it did is told.
    std::optional<ErrandPlan> errand;
    std::string errandAccount;
    // How the player's oracle found the game once the step's frames played.
    std::string oracleAccount;
    // The errand's opener line, as the scripts it may set off were given it, and where it went.
    Run planted;
};

// The lines of the start at the bounds that set the values of one object (or namespace).
struct BoundGroup {
    std::u16string head;
    std::vector<std::u16string> lines;
};

// The first line that differs between two state texts.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream left(a);
    std::istringstream right(b);
    std::string l;
    std::string r;
    while (true) {
        const bool moreLeft = static_cast<bool>(std::getline(left, l));
        const bool moreRight = static_cast<bool>(std::getline(right, r));
        if (!moreLeft && !moreRight) return {};
        if (!moreLeft || !moreRight || l != r) return "saved: " + l + "\nloaded: " + r;
    }
}

// Whether a member call gave an object of the game that is there.
bool isPresent(const ScriptValue& value) {
    if (!value.isObject()) return false;
    if (value.kind == ScriptValueKind::characterList) return value.value.isArray() && !value.value.elements().empty();
    return !value.value.isArray() && isNumberType(value.value.type()) && value.value.toLong() >= 0;
}

// Whether a member call's result makes the script wait.
bool isWait(const ScriptValue& value) {
    return value.kind == ScriptValueKind::keywordResult && value.value.isArray() && value.value.upperBound() >= 0 &&
           value.value.element(0).toText() == WaitWord;
}

// The names a script can give: of the objects on every map, the maps, the party (and its places) and every
// table of the game's data that members look names up in. One list per table; a name a script could not
// write in quotes is left out.
std::vector<std::vector<std::u16string>> gatherNames(const GameData& data, const GameState& state) {
    std::vector<std::vector<std::u16string>> lists;
    auto add = [&](const auto& records) {
        std::vector<std::u16string>& list = lists.emplace_back();
        for (const auto& record : records) {
            const std::u16string& name = record.name;
            if (!name.empty() && name.find_first_of(u"\"\r\n") == std::u16string::npos) list.push_back(name);
        }
    };
    std::vector<std::u16string> maps;
    for (std::int32_t m = 0; m <= state.maps.upper(); ++m) {
        const Map& map = state.maps[m];
        maps.push_back(map.name);
        add(map.characters);
        add(map.vehicles);
        add(map.turrets);
        add(map.doors);
        add(map.lights);
        add(map.zones);
        add(map.dynamicObjects);
        add(map.spawns);
        add(map.fields);
    }
    lists.push_back(std::move(maps));
    for (const Player& player : state.players) {
        add(player.party);
        // A party member is named by its place in the party.
        std::vector<std::u16string>& places = lists.emplace_back();
        for (std::size_t n = 0; n < player.party.size(); ++n) places.push_back(toText(static_cast<long long>(n)));
    }
    add(state.teams);
    add(data.itemTypes);
    add(data.dynamicObjectTypes);
    add(data.statDefinitions);
    add(data.soundResources);
    add(data.equipmentAreas);
    return lists;
}

class FramePlayer final : public SessionPlatform, private PassObserver {
  public:
    FramePlayer() : scratch_(scratchFolder()) {
        std::istringstream keys(WelcomeAnswers);
        headless_ = std::make_unique<HeadlessPlatform>(
            boxes_, HeadlessOptions{.input = readInputScript(keys), .digest = false});
        std::thread([this] { playSession(); }).detach();
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return ready_; });
    }

    // Plays the input from the starting game; returns once its last step's load is checked.
    void play(std::span<const std::uint8_t> input) {
        std::unique_lock lock(mutex_);
        input_.assign(input.begin(), input.end());
        hasWork_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !hasWork_; });
    }

    // The steps made so far, for a person to play again: each step's keys (passes counted from its lines' run),
    // what became of its lines, and its lines; the current one marked.
    void showSteps() const {
        if (atBounds_) std::fprintf(stderr, "   (from the start at the bounds)\n");
        if (!someAtBounds_.empty()) {
            std::string heads;
            for (const std::string& head : someAtBounds_) heads += (heads.empty() ? "" : ", ") + head;
            std::fprintf(stderr, "   (from the starting game with these at their bounds: %s)\n", heads.c_str());
        }
        for (std::size_t i = 0; i < steps_.size(); ++i) {
            const Step& step = steps_[i];
            std::string keys;
            for (const Press& press : step.presses) {
                keys += std::string(keys.empty() ? "; keys: " : ", ") + pressText(press);
            }
            if (step.errand) keys = "; errand: " + (step.errandAccount.empty() ? "not begun" : step.errandAccount);
            if (!step.oracleAccount.empty()) keys += "; then " + step.oracleAccount;
            std::fprintf(stderr, "%s step %zu (%zu frames%s):\n", i + 1 == steps_.size() ? ">>" : "  ", i + 1,
                         step.frames, keys.c_str());
            for (const Run& run : step.runs) {
                std::fprintf(stderr, "   [%s]\n%s\n", run.outcome.empty() ? "not yet run" : run.outcome.c_str(),
                             toUtf8(run.source).c_str());
            }
            if (!step.planted.source.empty()) {
                std::fprintf(stderr, "   [the errand's line, %s]\n%s\n", step.planted.outcome.c_str(),
                             toUtf8(step.planted.source).c_str());
            }
        }
    }
    std::string pressText(const Press& press) const {
        return std::string(playerKeys_[press.key].action) + " at " + std::to_string(press.at) + " for " +
               std::to_string(press.hold);
    }

    Clock& clock() override { return headless_->clock(); }
    MessageBoxes& boxes() override { return headless_->boxes(); }
    PassObserver& open(Window& window, PlayedGame& game) override {
        inner_ = &headless_->open(window, game);
        game_ = &game;
        keyInput_ = std::make_unique<HeadlessInput>(keys_, window, static_cast<SteppedClock&>(headless_->clock()),
                                                    SteppedClock::DefaultStep);
        return *this;
    }
    void framesEnded(const PlayedGame& game) override { headless_->framesEnded(game); }
    void playEnded(const PlayedGame& game) override { headless_->playEnded(game); }

  private:
    // The program's internal fault ends the process; any other box is answered as its first button would be.
    class FindingBoxes final : public MessageBoxes {
      public:
        explicit FindingBoxes(FramePlayer& player) : player_(player) {}
        MessageAnswer show(const MessageBoxRequest& request) override {
            const std::string caption = toUtf8(request.caption);
            if (caption.starts_with("Critical Error") || caption.starts_with("DLL Error")) {
                player_.finding("a \"" + caption + "\" box: " + toUtf8(request.text));
            }
            std::fprintf(stderr, "fuzz_frames: a box: %s: %s\n", caption.c_str(), toUtf8(request.text).c_str());
            return MessageAnswer::Ok;
        }

      private:
        FramePlayer& player_;
    };

    enum class Phase { Answering, Frames, Oracle };

    static std::filesystem::path scratchFolder() {
        const std::filesystem::path shm = "/dev/shm";
        std::string name =
            (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) / "fuzz_frames.XXXXXX";
        if (mkdtemp(name.data()) == nullptr) {
            std::perror("fuzz_frames: a scratch folder");
            std::abort();
        }
        // Kept after a finding, with the saves it made; removed when the process ends otherwise.
        static std::filesystem::path made;
        made = name;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return name;
    }

    // The game's own folder, apart from the starting games the fuzzer keeps.
    std::filesystem::path gameFolder() const { return scratch_ / "game"; }

    [[noreturn]] void finding(const std::string& what) const {
        std::fprintf(stderr, "fuzz_frames: %s\n", what.c_str());
        showSteps();
        std::abort();
    }

    void playSession() {
        useHeadlessEnvironment();
        // No frame drawn is looked at: the software driver takes every call the drawing makes, checks it and fills
        // no pixel. Filling them took two thirds of the time an input played.
        setenv("GALLIUM_NOOP", "1", 1);
        SessionOptions options;
        options.container = programFolder() / "DATA.YRC";
        // A folder never made: the game's error log, which every refused line would lengthen, is not kept.
        options.programFolder = scratch_ / "unwritten";
        options.gameFolder = gameFolder();
        // The smallest window and the least detail a player may choose: the drawing, done in software on the
        // headless platform, costs most of a frame.
        options.settings.screenWidth = MinimumScreenWidth;
        options.settings.screenHeight = MinimumScreenHeight;
        options.settings.detail = {.detailShade = false, .detailTranslucent = false, .detailSpecular = false};
        options.settings.textInterval = 1;
        if (loadResourceFile(resources_, options.container, 50, boxes_) != 0) {
            std::fprintf(stderr, "fuzz_frames: cannot read %s\n", options.container.string().c_str());
            std::abort();
        }
        audio::AudioSystem audio;  // closed: the game plays silently
        GameSession session(resources_, std::move(options), *this, audio, random_, nullptr);
        session_ = &session;
        session.run();
        finding("play ended");
    }

    // A member call made as a line makes it; what it raised is kept in raised.
    ScriptValue call(std::u16string_view name, const ScriptValue& object, std::span<const ScriptValue> arguments,
                     bool assign, std::optional<Error>& raised) {
        raised.reset();
        try {
            return session_->members().invokeMember(name, object, arguments, assign, Variant::fromLong(0));
        } catch (const Error& error) {
            raised = error;
        }
        return {};
    }

    // How many arguments the member reads, the named arguments given a name of their first list and the others
    // the filler: one past the most it was offered and still found one missing (the subscript fault); once
    // several more offered raise no such fault, no more are tried. A member that finds one missing whatever it is
    // offered tells nothing so. Whether any call made the script wait is kept in waits.
    std::size_t missingArity(std::u16string_view name, const ScriptValue& object,
                             const std::map<std::size_t, std::vector<std::size_t>>& named, const Variant& filler,
                             bool& waits) {
        std::optional<std::size_t> lastMissing;
        std::optional<Error> raised;
        for (std::size_t count = 0; count <= MaxProbedArguments; ++count) {
            if (count > (lastMissing ? *lastMissing + 4 : 3)) break;
            const ScriptValue made = call(name, object, givenArguments(count, named, filler), false, raised);
            waits = waits || isWait(made);
            if (!raised || raised->number() != err::Subscript) continue;
            lastMissing = count;
            if (count == MaxProbedArguments) lastMissing.reset();
        }
        return lastMissing ? *lastMissing + 1 : 0;
    }

    // count arguments: a name of its first list for a named one, the filler for the others.
    std::vector<ScriptValue> givenArguments(std::size_t count,
                                            const std::map<std::size_t, std::vector<std::size_t>>& named,
                                            const Variant& filler) const {
        std::vector<ScriptValue> arguments(count, ScriptValue::plain(filler));
        for (const auto& [at, lists] : named) {
            if (at < count)
                arguments[at] = ScriptValue::plain(Variant::fromString(parts_.nameLists[lists.front()].front()));
        }
        return arguments;
    }

    // What a call does, as a text: the fault it raised (the number and its description, where the given text
    // shows as "?"), or nothing.
    std::u16string outcomeOf(std::u16string_view name, const ScriptValue& object,
                             const std::vector<ScriptValue>& arguments, const std::u16string& given) {
        std::optional<Error> raised;
        call(name, object, arguments, false, raised);
        if (!raised) return {};
        std::u16string told = toText(static_cast<long long>(raised->number())) + u" " + raised->description();
        for (std::size_t at = told.find(given); at != std::u16string::npos; at = told.find(given, at + 1))
            told.replace(at, given.size(), u"?");
        return told;
    }

    // The trailing arguments a member reads only when given (a flag, a choice): past the arity found, an
    // argument is read when a text no reader takes, put there, changes what the call does; the first one not
    // read ends the search.
    std::size_t readArity(std::u16string_view name, const ScriptValue& object,
                          const std::map<std::size_t, std::vector<std::size_t>>& named, std::size_t arity) {
        const std::u16string unread = u"no such name";
        const Variant zero = Variant::fromLong(0);
        for (; arity < MaxProbedArguments; ++arity) {
            std::vector<ScriptValue> arguments = givenArguments(arity, named, zero);
            const std::u16string without = outcomeOf(name, object, arguments, unread);
            arguments.push_back(ScriptValue::plain(Variant::fromString(unread)));
            if (outcomeOf(name, object, arguments, unread) == without) break;
        }
        return arity;
    }

    // The lists of names each argument looks names up in: given the first name of a list, the member does
    // otherwise than given a name no list has (the name itself aside, where a fault quotes it). The arguments
    // before it are given a name they take, the others zeros.
    std::map<std::size_t, std::vector<std::size_t>> probeNames(std::u16string_view name, const ScriptValue& object,
                                                               std::size_t arity) {
        std::map<std::size_t, std::vector<std::size_t>> named;
        std::vector<ScriptValue> arguments(arity, ScriptValue::plain(Variant::fromLong(0)));
        for (std::size_t i = 0; i < arity; ++i) {
            const std::u16string unknown = u"no such name";
            const auto outcome = [&](const std::u16string& given) {
                arguments[i] = ScriptValue::plain(Variant::fromString(given));
                return outcomeOf(name, object, arguments, given);
            };
            const std::u16string refused = outcome(unknown);
            for (std::size_t list = 0; list < parts_.nameLists.size(); ++list) {
                if (outcome(parts_.nameLists[list].front()) != refused) named[i].push_back(list);
            }
            arguments[i] = named.contains(i)
                               ? ScriptValue::plain(Variant::fromString(parts_.nameLists[named[i].front()].front()))
                               : ScriptValue::plain(Variant::fromLong(0));
        }
        return named;
    }

    // The member of the word as the calls of name on the object find it: how many arguments it reads (offered
    // zeros and empty texts, then again with the names it takes in their places, which lets a member that looks a
    // name up first get on to its later arguments, then those it reads only when given) and the names they take.
    Member probed(std::u16string_view word, std::u16string_view name, const ScriptValue& object) {
        Member member;
        member.word = word;
        for (int round = 0; round < 3; ++round) {
            std::size_t arity = member.arity;
            for (const Variant& filler : {Variant::fromLong(0), Variant::fromString(u"")}) {
                arity = std::max(arity, missingArity(name, object, member.named, filler, member.waits));
            }
            if (round > 0 && arity == member.arity) break;
            member.arity = arity;
            member.named = probeNames(name, object, arity);
        }
        const std::size_t read = readArity(name, object, member.named, member.arity);
        if (read > member.arity) {
            member.arity = read;
            member.named = probeNames(name, object, read);
        }
        return member;
    }

    // A namespace's table: its member words, each with how many arguments it reads.
    std::size_t namespaceTable(std::u16string_view space, const std::vector<std::u16string>& words) {
        std::vector<Member>& table = parts_.tables.emplace_back();
        for (const std::u16string& word : words) {
            const std::u16string name = word.empty() ? std::u16string(space) : std::u16string(space) + u"." + word;
            table.push_back(probed(word, name, {}));
        }
        return parts_.tables.size() - 1;
    }

    // An object kind's table: the words whose assignment it does not refuse as no member of it on one of the
    // samples (an object of each maker that gives the kind: a map and an interface map differ), each with how
    // many arguments it reads there.
    std::size_t objectTable(const std::vector<ScriptValue>& samples) {
        std::vector<Member>& table = parts_.tables.emplace_back();
        std::optional<Error> raised;
        for (const std::u16string_view word : allWords_) {
            const std::u16string refusal = u"Member \"" + std::u16string(word) + u"\" does not exist.";
            for (const ScriptValue& sample : samples) {
                call(word, sample, {}, true, raised);
                if (raised && raised->description() == refusal) continue;
                table.push_back(probed(word, word, sample));
                break;
            }
        }
        return parts_.tables.size() - 1;
    }

    // Every name in quotes given to every maker: the objects found, by kind. Set up, the first object each
    // maker gives of a kind is kept among the kind's samples; in play, an object of a kind without a table is
    // left out.
    void addObjects(const std::vector<std::u16string>& names, std::vector<LineParts::Objects>& kinds,
                    std::map<ScriptValueKind, std::vector<ScriptValue>>* samples) {
        std::optional<Error> raised;
        for (const std::u16string& maker : parts_.makers) {
            std::set<ScriptValueKind> sampled;
            for (const std::u16string& name : names) {
                const ScriptValue argument = ScriptValue::plain(Variant::fromString(name));
                const ScriptValue found = call(maker, {}, std::span(&argument, 1), false, raised);
                if (!isPresent(found)) continue;
                if (samples != nullptr && sampled.insert(found.kind).second) (*samples)[found.kind].push_back(found);
                auto kind = std::find_if(kinds.begin(), kinds.end(),
                                         [&](const LineParts::Objects& each) { return each.kind == found.kind; });
                if (kind == kinds.end()) {
                    const auto table = parts_.kindTables.find(found.kind);
                    if (samples == nullptr &&
                        (table == parts_.kindTables.end() || parts_.tables[table->second].empty()))
                        continue;
                    kinds.push_back({found.kind, table == parts_.kindTables.end() ? 0 : table->second, {}});
                    kind = std::prev(kinds.end());
                }
                kind->expressions.push_back(maker + u"(" + inQuotes(name) + u")");
            }
        }
    }

    // Whether the namespace word alone turns a name into an object: given a name no object has, it gives an
    // object reference all the same (one that is not there), or it refuses the name, quoting it (or the file
    // it would load a map from).
    bool makesObjects(std::u16string_view word) {
        const std::u16string unknown = u"no such name";
        const ScriptValue argument = ScriptValue::plain(Variant::fromString(unknown));
        std::optional<Error> raised;
        const ScriptValue found = call(word, {}, std::span(&argument, 1), false, raised);
        if (raised) return raised->description().find(u"\"" + unknown) != std::u16string::npos;
        return found.isObject();
    }

    // The namespace words the member library serves, each a namespace of the lines. A word that turns a name
    // into an object by itself is a maker, and is called alone (what follows it is no member of its own); any
    // other has the words of the sources that name it and itself called alone, and those of its members that
    // give an object for a name of some list (or a number) are makers too.
    void findNamespaces(const std::vector<std::vector<std::u16string>>& lists) {
        MemberLibrary& members = session_->members();
        std::vector<ScriptValue> samples{ScriptValue::plain(Variant::fromString(u"0"))};
        for (const auto& list : lists) {
            if (!list.empty()) samples.push_back(ScriptValue::plain(Variant::fromString(list.front())));
        }
        std::optional<Error> raised;
        for (const std::u16string_view word : allWords_) {
            if (word == UnplayedWord || members.findGlobal(std::u16string(word) + u".X") == nullptr) continue;
            if (makesObjects(word)) {
                parts_.makers.emplace_back(word);
                parts_.namespaces.push_back({std::u16string(word), namespaceTable(word, {u""})});
                continue;
            }
            std::set<std::u16string> served{u""};
            for (const auto& list : SourceWords) {
                if (std::find(list.begin(), list.end(), word) == list.end()) continue;
                for (const std::u16string_view each : list) {
                    if (each != UnplayedWord) served.emplace(each);
                }
            }
            const std::vector<std::u16string> words(served.begin(), served.end());
            parts_.namespaces.push_back({std::u16string(word), namespaceTable(word, words)});
            for (const std::u16string& each : words) {
                if (each.empty()) continue;
                const std::u16string name = std::u16string(word) + u"." + each;
                for (const ScriptValue& sample : samples) {
                    if (!isPresent(call(name, {}, std::span(&sample, 1), false, raised))) continue;
                    parts_.makers.push_back(name);
                    break;
                }
            }
        }
    }

    // A table for each kind the starting game has no object of: the words it declares inputs for.
    void declaredTables() {
        for (const MemberLibrary::DeclaredInputs& declared : session_->members().declaredInputs()) {
            if (!declared.space.empty()) continue;
            auto table = parts_.kindTables.find(declared.kind);
            if (table == parts_.kindTables.end()) {
                table = parts_.kindTables.emplace(declared.kind, parts_.tables.size()).first;
                parts_.tables.emplace_back();
            }
            std::vector<Member>& members = parts_.tables[table->second];
            const std::u16string word(declared.input.word);
            if (std::none_of(members.begin(), members.end(), [&](const Member& m) { return m.word == word; })) {
                members.emplace_back().word = word;
            }
        }
    }

    // The kinds of quantity the tables declare, put to their members.
    void declareKinds() {
        for (const MemberLibrary::DeclaredInputs& declared : session_->members().declaredInputs()) {
            std::optional<std::size_t> table;
            if (declared.space.empty()) {
                const auto found = parts_.kindTables.find(declared.kind);
                if (found != parts_.kindTables.end()) table = found->second;
            } else {
                for (const LineParts::Namespace& space : parts_.namespaces) {
                    if (space.word == declared.space) table = space.table;
                }
            }
            if (!table) continue;
            for (Member& member : parts_.tables[*table]) {
                if (member.word != declared.input.word) continue;
                if (declared.input.input == AssignedValue) {
                    member.assigned = declared.input.kind;
                } else {
                    const auto index = static_cast<std::size_t>(declared.input.input);
                    member.arguments[index] = declared.input.kind;
                    member.arity = std::max(member.arity, index + 1);
                }
            }
        }
    }

    // Every map of the container loaded, the starting game saved, the tables probed, the game loaded again.
    void setUp() {
        std::set<std::u16string_view> words;
        for (const auto& list : SourceWords) words.insert(list.begin(), list.end());
        words.erase(UnplayedWord);
        allWords_.assign(words.begin(), words.end());
        std::u16string loads;
        for (std::int32_t entry = 0; entry < static_cast<std::int32_t>(resources_.size()); ++entry) {
            const std::u16string& name = resources_[entry].name;
            if (name.size() > 4 && name.ends_with(u".ymp")) {
                loads += u"Map(" + inQuotes(name.substr(0, name.size() - 4)) + u")\r\n";
            }
        }
        try {
            if (!session_->runScript(loads)) std::fprintf(stderr, "fuzz_frames: the new game's script is busy\n");
        } catch (const Error& error) {
            std::fprintf(stderr, "fuzz_frames: %s\n", toUtf8(error.description()).c_str());
        }
        base_ = scratch_ / "start.sav";
        game_->save(base_);
        baseItemTypes_ = session_->data().itemTypes;

        // Each search may change the game (a maker is found by calling every namespace member): it is loaded
        // again before the next.
        const auto lists = gatherNames(session_->data(), session_->state());
        for (const auto& list : lists) {
            // The party's places are numbers, which every argument that reads a number takes.
            if (!list.empty() && !Variant::fromString(list.front()).isNumeric()) parts_.nameLists.push_back(list);
        }
        findNamespaces(lists);
        reset();
        std::vector<std::u16string> names;
        for (const auto& list : lists) {
            for (const std::u16string& name : list) {
                if (parts_.known.insert(name).second) names.push_back(name);
            }
        }
        std::map<ScriptValueKind, std::vector<ScriptValue>> samples;
        addObjects(names, parts_.kinds, &samples);
        for (LineParts::Objects& kind : parts_.kinds) {
            kind.table = objectTable(samples[kind.kind]);
            parts_.kindTables[kind.kind] = kind.table;
        }
        declaredTables();
        declareKinds();
        std::erase_if(parts_.kinds, [&](const LineParts::Objects& kind) { return parts_.tables[kind.table].empty(); });
        for (const std::u16string& name : names) parts_.names.push_back(inQuotes(name));
        for (const std::u16string_view word : allWords_) parts_.words.push_back(inQuotes(word));
        for (const Quantity kind : Quantities) parts_.edges.push_back(edgesOf(kind));
        makeStartAtBounds();
        session_->setRunBudget(StepRunBudget);
        std::size_t objects = 0;
        for (const LineParts::Objects& kind : parts_.kinds) objects += kind.expressions.size();
        std::fprintf(stderr, "fuzz_frames: %zu objects of %zu kinds, %zu namespaces, %zu makers, %zu words, %zu keys\n",
                     objects, parts_.kinds.size(), parts_.namespaces.size(), parts_.makers.size(), parts_.words.size(),
                     playerKeys_.size());
        if (show_) showTables();
    }

    void showTables() const {
        auto showTable = [&](const std::string& what, std::size_t table) {
            std::string text;
            for (const Member& member : parts_.tables[table]) {
                text += " " + (member.word.empty() ? std::string("()") : toUtf8(member.word)) + "/" +
                        std::to_string(member.arity);
                // The arguments that take names, with how many lists each takes them from.
                for (const auto& [argument, lists] : member.named)
                    text += " " + std::to_string(argument) + ":" + std::to_string(lists.size());
                if (member.waits) text += " waits";
            }
            std::fprintf(stderr, "fuzz_frames: %s:%s\n", what.c_str(), text.c_str());
        };
        for (const LineParts::Objects& kind : parts_.kinds) {
            showTable("kind " + std::to_string(static_cast<int>(kind.kind)) + " (" +
                          std::to_string(kind.expressions.size()) + " objects, " + toUtf8(kind.expressions.front()) +
                          ")",
                      kind.table);
        }
        for (const LineParts::Namespace& space : parts_.namespaces) showTable(toUtf8(space.word), space.table);
        for (const std::u16string& maker : parts_.makers)
            std::fprintf(stderr, "fuzz_frames: maker %s\n", toUtf8(maker).c_str());
    }

    // The starting game loaded, with the item types it started with: they are the game's data, which a load leaves
    // as the lines before made them.
    void reset(const std::filesystem::path& start, const std::vector<ItemType>& itemTypes) {
        const LoadResult loaded = session_->load(start);
        if (loaded.number != 0) finding("the starting game does not load: " + toUtf8(loaded.description));
        session_->putItemTypes(itemTypes);
    }
    void reset() { reset(base_, baseItemTypes_); }

    // The lines of the start at the bounds: every amount, count and sum the tables let a line set, and every
    // one a member is given after a name (things given to a character), on every object, each named argument
    // given every name of its lists, at its kind's bound; by the object (or namespace) they set.
    std::vector<BoundGroup> boundGroups() const {
        const auto summed = [](std::optional<Quantity> kind) {
            return kind == Quantity::Amount || kind == Quantity::Count || kind == Quantity::Money;
        };
        std::vector<BoundGroup> groups;
        const auto add = [&](const std::u16string& name, const std::vector<Member>& table) {
            std::vector<std::u16string> lines;
            // The line for each name the member's first argument takes; for a member without arguments, the one.
            const auto eachName = [&](const Member& member, const std::u16string& head, const std::u16string& tail) {
                const auto named = member.named.find(0);
                if (named == member.named.end()) {
                    lines.push_back(head + tail);
                    return;
                }
                for (const std::size_t list : named->second) {
                    for (const std::u16string& each : parts_.nameLists[list])
                        lines.push_back(head + u"(" + inQuotes(each) + (member.arity == 2 ? u", " : u")") + tail);
                }
            };
            for (const Member& member : table) {
                const std::u16string head = member.word.empty() ? name : name + u"." + member.word;
                const auto given = member.arguments.find(1);
                if (summed(member.assigned) && (member.arity == 0 || member.named.contains(0)) && member.arity <= 1) {
                    eachName(member, u"SET " + head, u" = " + numberText(quantityBound(*member.assigned)));
                } else if (member.arity == 2 && member.named.contains(0) && given != member.arguments.end() &&
                           summed(given->second)) {
                    eachName(member, head, numberText(quantityBound(given->second)) + u")");
                }
            }
            if (!lines.empty()) groups.push_back({name, std::move(lines)});
        };
        for (const LineParts::Namespace& space : parts_.namespaces) add(space.word, parts_.tables[space.table]);
        for (const LineParts::Objects& kind : parts_.kinds) {
            for (const std::u16string& expression : kind.expressions) add(expression, parts_.tables[kind.table]);
        }
        return groups;
    }

    // Runs the lines of the groups given, each by itself, twice over (a value held within another, hit points
    // within their maximum, is set again once the other is raised); lines refused are passed over.
    void setAtBounds(const std::vector<const BoundGroup*>& groups) {
        for (int pass = 0; pass < 2; ++pass) {
            for (const BoundGroup* group : groups) {
                for (const std::u16string& line : group->lines) {
                    std::string outcome = "ran";
                    try {
                        session_->runScript(u"LOCAL kept\r\n" + line + u"\r\n");
                    } catch (const Error& error) {
                        outcome = "refused: " + toUtf8(error.description());
                    }
                    if (show_ && pass == 0) std::fprintf(stderr, "   [%s] %s\n", outcome.c_str(), toUtf8(line).c_str());
                }
            }
        }
    }

    // The game the sums of two allowed values start from: the starting game with every amount, count and sum at
    // its bound, so that the player's first pick-up, purchase, night at an inn or draught adds to a value that
    // can take no more. It is saved and must load back as it was.
    void makeStartAtBounds() {
        reset();
        boundGroups_ = boundGroups();
        std::vector<const BoundGroup*> all;
        std::size_t lines = 0;
        for (const BoundGroup& group : boundGroups_) {
            all.push_back(&group);
            lines += group.lines.size();
        }
        setAtBounds(all);
        boundItemTypes_ = session_->data().itemTypes;
        atBounds_ = true;
        boundBase_ = scratch_ / "bounds.sav";
        checkLoadBack(boundBase_);
        atBounds_ = false;
        std::fprintf(stderr, "fuzz_frames: the start at the bounds set %zu values of %zu objects\n", lines,
                     boundGroups_.size());
    }

    // Some objects at their bounds and the others as they were: a full purse, and a foe that can still fall.
    void setSomeAtBounds() {
        std::vector<const BoundGroup*> some;
        for (const BoundGroup& group : boundGroups_) {
            if (choices_->oneIn(2)) {
                some.push_back(&group);
                someAtBounds_.push_back(toUtf8(group.head));
            }
        }
        setAtBounds(some);
    }

    // Tells the fuzzer's thread the input is played and waits for the next; the game is then the starting one,
    // every key up.
    void awaitInput(std::uint32_t pass) {
        {
            std::unique_lock lock(mutex_);
            ready_ = true;
            hasWork_ = false;
            changed_.notify_all();
            changed_.wait(lock, [this] { return hasWork_; });
        }
        keys_.byPass.clear();
        errand_.reset();
        answering_.reset();
        held_.clear();
        // The game draws on from the process's random source, which a load leaves as it stands (the clouds a map
        // is given, every draw of a script or of the world after): each input starts it afresh, so that one
        // played by itself plays as it did after others.
        random_.reseed(RandomSeed);
        // So are the files the game writes into its folder (the slots a save screen fills, their names): a load
        // screen would otherwise offer a slot an earlier input saved, and the input would play a game it never made.
        std::error_code ignored;
        std::filesystem::remove_all(gameFolder(), ignored);
        std::filesystem::create_directory(gameFolder(), ignored);
        for (const PlayerKey& key : playerKeys_) {
            keys_.byPass[pass].push_back({.kind = ScriptedInput::Kind::Key, .code = key.scancode, .value = 0});
        }
        steps_.clear();
        kinds_ = parts_.kinds;
        names_ = parts_.names;
        known_ = parts_.known;
        // An input that starts with a quote mark (a script comment) has its first step's source as it stands, in
        // UTF-8, its lines ended by LF or CR LF: so the seeds keep the lines of a finding, whatever words the
        // tables hold later. The steps after it are made from the hash of the input.
        const bool literal = !input_.empty() && input_.front() == '\'';
        choices_.emplace(input_, literal ? input_.size() : 0);
        stepCount_ = 1 + choices_->below(MaxSteps);
        // A quarter of the inputs play from the start at the bounds, another quarter with some objects at theirs.
        const std::size_t start = choices_->below(4);
        atBounds_ = start == 0;
        someAtBounds_.clear();
        if (atBounds_) {
            reset(boundBase_, boundItemTypes_);
        } else {
            reset();
        }
        if (start == 1) setSomeAtBounds();
        if (literal) steps_.push_back(literalStep());
    }

    Step literalStep() const {
        Step step;
        std::u16string& source = step.runs.emplace_back().source;
        for (const char16_t unit :
             fromUtf8(std::string_view(reinterpret_cast<const char*>(input_.data()), input_.size()))) {
            if (unit == u'\n' && (source.empty() || source.back() != u'\r')) source += u'\r';
            source += unit;
        }
        step.frames = MaxFramesPerStep;
        return step;
    }

    // Names the game holds now and did not at the start (a party member who joined, an object made) become
    // values and, where a maker turns one into an object, objects of the steps to come.
    void meetNames() {
        std::vector<std::u16string> met;
        for (const auto& list : gatherNames(session_->data(), session_->state())) {
            for (const std::u16string& name : list) {
                if (known_.insert(name).second) met.push_back(name);
            }
        }
        for (const std::u16string& name : met) names_.push_back(inQuotes(name));
        addObjects(met, kinds_, nullptr);
    }

    // A value for an input of the kind given, if declared. The input a line pushes gets an edge of its kind's bound
    // half the time, an everyday number a quarter, else any value; the member's other declared inputs get values of
    // their kinds (a small number or an edge within the bound), so that the one pushed is the one the member meets.
    std::u16string value(std::optional<Quantity> kind, bool pushed = true) {
        FrameChoices& c = *choices_;
        if (kind && !pushed) {
            if (c.oneIn(2)) return std::u16string(c.pick(SmallValues));
            return parts_.edges[static_cast<std::size_t>(*kind)][c.below(EdgesWithin)];
        }
        if (kind && c.oneIn(2)) return c.pick(parts_.edges[static_cast<std::size_t>(*kind)]);
        // A member may hold its input tighter than its kind (a price kept in 32 bits): everyday numbers, the
        // negative ones among them, go in often too.
        if (kind && c.oneIn(2)) return std::u16string(c.pick(SmallValues));
        switch (c.below(6)) {
            case 0:
                return std::u16string(c.pick(SmallValues));
            case 1:
                return std::u16string(c.pick(TextValues));
            case 2:
                return c.pick(names_);
            case 3:
                return c.pick(parts_.words);
            case 4:
                return c.pick(c.pick(parts_.edges));
            default:
                return std::u16string(c.pick(PastEveryBound));
        }
    }

    // Which of the member's declared inputs a line pushes: an argument's place among the declared ones, or, past
    // them, the value an assignment gives.
    std::size_t pushedInput(const Member& member) {
        return choices_->below(member.arguments.size() + (member.assigned ? 1 : 0));
    }

    // Mostly as many arguments as the member reads; else any number up to two past them. An argument that looks
    // names up is given a name of a list it takes half the time.
    std::u16string arguments(const Member& member, std::size_t pushed) {
        FrameChoices& c = *choices_;
        const std::size_t count = c.oneIn(4) ? c.below(member.arity + 3) : member.arity;
        if (count == 0) return {};
        std::u16string text = u"(";
        for (std::size_t i = 0; i < count; ++i) {
            text += i > 0 ? u", " : u"";
            const auto named = member.named.find(i);
            if (named != member.named.end() && c.oneIn(2)) {
                text += inQuotes(c.pick(parts_.nameLists[c.pick(named->second)]));
                continue;
            }
            const auto declared = member.arguments.find(i);
            if (declared == member.arguments.end()) {
                text += value(std::nullopt);
            } else {
                const auto place = static_cast<std::size_t>(std::distance(member.arguments.begin(), declared));
                text += value(declared->second, place == pushed);
            }
        }
        return text + u")";
    }

    // Half the time one of the members that declare the kind of a number they read, where the table has any: the
    // numbers a script hands the world go in through them.
    const Member& pickMember(const std::vector<Member>& table) {
        FrameChoices& c = *choices_;
        std::vector<const Member*> declaring;
        for (const Member& each : table) {
            if (each.assigned || !each.arguments.empty()) declaring.push_back(&each);
        }
        return declaring.empty() || c.oneIn(2) ? c.pick(table) : *c.pick(declaring);
    }

    // One line: a member of an object (its kind chosen first) or of a namespace, set, interpolated, called or
    // read.
    std::u16string line() {
        FrameChoices& c = *choices_;
        std::u16string name;
        const std::vector<Member>* table = nullptr;
        if (c.oneIn(4)) {
            const LineParts::Namespace& space = c.pick(parts_.namespaces);
            name = space.word;
            table = &parts_.tables[space.table];
        } else {
            const LineParts::Objects& kind = c.pick(kinds_);
            name = c.pick(kind.expressions);
            table = &parts_.tables[kind.table];
        }
        const Member& member = pickMember(*table);
        if (!member.word.empty()) name += u"." + member.word;
        const std::size_t pushed = pushedInput(member);
        const bool valuePushed = pushed == member.arguments.size();
        // A member that declares the kind of the value it is given is set half the time.
        switch (member.assigned && c.oneIn(2) ? 0 : c.below(4)) {
            case 0:
                return u"SET " + name + arguments(member, pushed) + u" = " + value(member.assigned, valuePushed);
            case 1:
                return u"LERP " + std::u16string(c.pick(SmallValues)) + u"\r\nSET " + name + arguments(member, pushed) +
                       u" = " + value(member.assigned, valuePushed);
            case 2:
                return u"SET kept = " + name + arguments(member, pushed);
            default:
                return name + arguments(member, pushed);
        }
    }

    // A call of a member that makes the script wait (a screen, a box, a time), as a line makes it: called, since a
    // value kept of it waits for nothing. The table (an object kind or a namespace) is drawn first among those with
    // such a member, so that a namespace whose every word calls it (Wait, Pause) counts once. Any line where no
    // member waits.
    std::u16string openerLine() {
        FrameChoices& c = *choices_;
        struct Openers {
            const std::vector<std::u16string>* objects;  // none: a namespace's
            std::u16string name;
            std::vector<const Member*> members;
        };
        std::vector<Openers> tables;
        const auto gather = [&](const std::vector<std::u16string>* objects, const std::u16string& name,
                                std::size_t table) {
            Openers found{objects, name, {}};
            for (const Member& member : parts_.tables[table]) {
                if (member.waits) found.members.push_back(&member);
            }
            if (!found.members.empty()) tables.push_back(std::move(found));
        };
        for (const LineParts::Namespace& space : parts_.namespaces) gather(nullptr, space.word, space.table);
        for (const LineParts::Objects& kind : kinds_) gather(&kind.expressions, {}, kind.table);
        if (tables.empty()) return line();
        const Openers& table = c.pick(tables);
        const Member& member = *c.pick(table.members);
        std::u16string name = table.objects != nullptr ? c.pick(*table.objects) : table.name;
        if (!member.word.empty()) name += u"." + member.word;
        return name + arguments(member, pushedInput(member));
    }

    // Gives the errand's opener line to every script the errand may set off: its thing's (every event of it), the
    // arrival of the thing's map (the errand's placing may bring the party there), and, where the errand opens the
    // menu, every item type's use. A script that runs or waits keeps its lines.
    void plant(Step& step, const std::optional<ErrandThing>& thing) {
        step.planted.source = u"LOCAL kept\r\n" + openerLine() + u"\r\n";
        std::vector<ScriptRun> owners;
        if (thing) {
            owners.push_back({.ownerKind = ScriptOwnerKind::map, .map = thing->map});
            if (thing->owner) {
                for (std::int32_t event = 0; event < eventSlotCount(*thing->owner); ++event) {
                    owners.push_back(
                        {.ownerKind = *thing->owner, .ownerIndex = thing->index, .event = event, .map = thing->map});
                }
            }
        }
        if (step.errand->opensMenu) {
            for (std::size_t item = 0; item < session_->data().itemTypes.size(); ++item) {
                owners.push_back({.ownerKind = ScriptOwnerKind::item,
                                  .ownerIndex = static_cast<std::int32_t>(item),
                                  .event = UsedScript});
            }
        }
        std::size_t put = 0;
        for (const ScriptRun& owner : owners) {
            try {
                put += session_->putScript(owner, step.planted.source) ? 1 : 0;
            } catch (const Error&) {
                // An owner the game does not have takes no lines.
            }
        }
        std::string where;
        for (const auto& [given, place] :
             {std::pair(thing && thing->owner, "the thing's"), std::pair(thing.has_value(), "its map's arrival"),
              std::pair(step.errand->opensMenu, "every item's use")}) {
            if (given) where += (where.empty() ? "" : ", ") + std::string(place);
        }
        step.planted.outcome = "planted in " + std::to_string(put) + " scripts: " + (where.empty() ? "none" : where);
    }

    Step makeStep() {
        meetNames();
        FrameChoices& c = *choices_;
        Step step;
        const std::size_t lines = 1 + c.below(MaxLinesPerStep);
        for (std::size_t l = 0; l < lines; ++l) {
            if (c.oneIn(12)) {
                step.runs.push_back({u"LOCAL kept\r\n:again\r\n" + line() + u"\r\nGOTO again\r\n", {}});
            } else {
                step.runs.push_back({u"LOCAL kept\r\n" + line() + u"\r\n", {}});
            }
        }
        step.frames = 1 + c.below(MaxFramesPerStep);
        if (c.oneIn(2)) {
            step.errand = errandPlan();
            return step;
        }
        const std::size_t presses = c.below(MaxPressesPerStep + 1);
        for (std::size_t p = 0; p < presses; ++p) {
            step.presses.push_back({c.below(playerKeys_.size()), c.below(step.frames), 1 + c.below(MaxHoldPasses)});
        }
        return step;
    }

    // An errand: going up to a thing, taking screens, or both. A screen's entry is mostly the first or one of
    // the next few.
    ErrandPlan errandPlan() {
        FrameChoices& c = *choices_;
        ErrandPlan plan;
        const std::size_t kind = c.below(3);
        plan.goes = kind != 1;
        plan.onArrival = c.oneIn(2) ? ActionNumber::Action : ActionNumber::UseItem;
        plan.arrivalPresses = 1 + c.below(MaxArrivalPresses);
        plan.plants = c.oneIn(2);
        if (kind == 0) return plan;
        plan.opensMenu = c.oneIn(2);
        drawScreens(plan);
        return plan;
    }

    // One to four screens, each given Down none half the time, else one to three times, then Action.
    void drawScreens(ErrandPlan& plan) {
        FrameChoices& c = *choices_;
        plan.downs.resize(1 + c.below(MaxScreens));
        for (std::size_t& downs : plan.downs) downs = c.oneIn(2) ? 0 : 1 + c.below(MaxDowns);
    }

    // Starts the step's errand once its lines ran: the thing is drawn among those of the game now, and the
    // player's character is put two cells off it first where it is on another map or far, by the member of the
    // character's kind that takes a map's name and a place on it.
    void startErrand() {
        Step& step = steps_.back();
        FrameChoices& c = *choices_;
        const std::vector<ErrandThing> things = errandThings(session_->state());
        std::optional<ErrandThing> thing;
        if (step.errand->goes && !things.empty()) thing = c.pick(things);
        errand_.emplace(*step.errand, thing);
        step.errandAccount = errand_->account();
        if (step.errand->plants) plant(step, thing);
        const std::optional<ControlledCharacter> me = controlledCharacter(session_->state());
        const auto placing = errand_->placing(me, c.below(4));
        if (!placing || !me) return;
        const std::optional<std::u16string> line = placingLine(*me, *placing);
        if (!line) return;
        Run& run = step.runs.emplace_back();
        run.source = u"LOCAL kept\r\n" + *line + u"\r\n";
        try {
            run.outcome = session_->runScript(run.source) ? "ran" : "not run: the script waited";
        } catch (const Error& error) {
            run.outcome = "refused: " + toUtf8(error.description());
        }
    }

    // The line that puts the character at the place: its object as a maker names it, and the first member of its
    // kind whose first argument looks up names and whose next two are coordinates; the rest are given zeros.
    std::optional<std::u16string> placingLine(const ControlledCharacter& me, const ErrandPlayer::Placing& at) const {
        const std::u16string named = u"(" + inQuotes(me.name) + u")";
        for (const LineParts::Objects& kind : kinds_) {
            const auto expression = std::find_if(kind.expressions.begin(), kind.expressions.end(),
                                                 [&](const std::u16string& each) { return each.ends_with(named); });
            if (expression == kind.expressions.end()) continue;
            for (const Member& member : parts_.tables[kind.table]) {
                const auto coordinate = [&](std::size_t i) {
                    const auto found = member.arguments.find(i);
                    return found != member.arguments.end() && found->second == Quantity::Coordinate;
                };
                if (!member.named.contains(0) || !coordinate(1) || !coordinate(2)) continue;
                std::u16string line =
                    *expression + u"." + member.word + u"(" + inQuotes(session_->state().maps[at.map].name) + u", " +
                    toText(static_cast<long long>(at.x)) + u", " + toText(static_cast<long long>(at.y));
                for (std::size_t i = 3; i < member.arity; ++i) line += u", 0";
                return line + u")";
            }
        }
        return {};
    }

    // Holds the keys the errand asks for in this pass, letting go of the others it held; once it is done, the
    // step's frames play on without it.
    void runErrand(std::uint32_t pass) {
        hold(pass, errand_->keys(session_->state()));
        steps_.back().errandAccount = errand_->account();
        if (!errand_->done()) return;
        hold(pass, {});
        errand_.reset();
    }

    // Holds the keys wanted from this pass on and lets go of the others held.
    void hold(std::uint32_t pass, std::set<ActionNumber> wanted) {
        for (const ActionNumber key : held_) {
            if (!wanted.contains(key)) keyEvent(pass, key, 0);
        }
        for (const ActionNumber key : wanted) {
            if (!held_.contains(key)) keyEvent(pass, key, 1);
        }
        held_ = std::move(wanted);
    }

    void keyEvent(std::uint32_t pass, ActionNumber action, int value) {
        keys_.byPass[pass].push_back(
            {.kind = ScriptedInput::Kind::Key, .code = playerKeys_[keyOf(action)].scancode, .value = value});
    }

    void press(std::uint32_t pass, std::size_t key, std::size_t hold) {
        const int scancode = playerKeys_[key].scancode;
        keys_.byPass[pass].push_back({.kind = ScriptedInput::Kind::Key, .code = scancode, .value = 1});
        keys_.byPass[pass + static_cast<std::uint32_t>(hold)].push_back(
            {.kind = ScriptedInput::Kind::Key, .code = scancode, .value = 0});
    }

    std::size_t keyOf(ActionNumber number) const {
        for (std::size_t k = 0; k < playerKeys_.size(); ++k) {
            if (playerKeys_[k].number == number) return k;
        }
        return 0;
    }

    // Makes the next step (unless it was given as it stands) and tries its runs.
    void beginStep(std::uint32_t pass) {
        if (steps_.empty() || !steps_.back().runs.back().outcome.empty()) steps_.push_back(makeStep());
        nextRun_ = 0;
        answered_ = 0;
        answering_.reset();
        phase_ = Phase::Answering;
        tryLines(pass);
    }

    // Answers what keeps the script waiting, a pass at a time: a screen open as the wait is first met (a shop, an
    // inn, a box with choices) is taken as a player takes one, screen by screen, Down as often as drawn and then
    // Action; after that, or with no screen open, Action and Menu are pressed in turn.
    void answer(std::uint32_t pass) {
        if (answered_ == 0 && session_->state().currentScreen != 0) {
            ErrandPlan plan;
            drawScreens(plan);
            answering_.emplace(std::move(plan), std::nullopt);
        }
        if (answering_ && !answering_->done()) {
            hold(pass, answering_->keys(session_->state()));
            return;
        }
        hold(pass, {});
        if (answered_ % 2 == 0) press(pass, keyOf(answered_ % 4 == 0 ? ActionNumber::Action : ActionNumber::Menu), 1);
    }

    std::uint32_t answeringLimit() const { return MaxAnsweringPasses + (answering_ ? answering_->passes() : 0); }

    // How the wait before a run was answered, for the printout.
    std::string answerAccount() const {
        std::string told = " after " + std::to_string(answered_) + " passes of ";
        if (answering_) told += answering_->account() + (answering_->done() ? "then " : "");
        return told + "Action and Menu";
    }

    // Runs the step's runs in turn, each once the script no longer waits, answering the wait meanwhile. Once every
    // run is tried, the keys and frames play.
    void tryLines(std::uint32_t pass) {
        Step& step = steps_.back();
        for (; nextRun_ < step.runs.size(); ++nextRun_) {
            Run& run = step.runs[nextRun_];
            bool ran = true;
            try {
                ran = session_->runScript(run.source);
                if (ran) run.outcome = "ran";
            } catch (const Error& error) {
                // A line the compiler refuses runs nothing.
                run.outcome = "refused: " + toUtf8(error.description());
            }
            if (!ran && answered_ < answeringLimit()) {
                answer(pass);
                ++answered_;
                return;
            }
            if (!ran) run.outcome = "not run: the script still waited" + answerAccount();
            if (ran && answered_ > 0) run.outcome += answerAccount();
            if (answered_ > 0) hold(pass, {});
            answered_ = 0;
            answering_.reset();
        }
        for (const Press& each : step.presses)
            press(pass + 1 + static_cast<std::uint32_t>(each.at), each.key, each.hold);
        if (step.errand) startErrand();
        framesLeft_ = step.frames;
        phase_ = Phase::Frames;
    }

    void checkLoadBack(const std::filesystem::path& file) {
        try {
            game_->save(file);
        } catch (const Error& error) {
            finding("the save failed: " + toUtf8(error.description()));
        }
        const std::string saved = game_->describeStoredState();
        const LoadResult loaded = session_->load(file);
        if (loaded.number != 0) finding("the save does not load back: " + toUtf8(loaded.description));
        const std::string again = game_->describeStoredState();
        if (again != saved) finding("the loaded game differs:\n" + firstDifference(saved, again));
    }

    void beforePass(std::uint32_t pass) override {
        inner_->beforePass(pass);
        if (pass == SetUpPass) {
            setUp();
            awaitInput(pass);
            beginStep(pass);
        } else if (pass > SetUpPass) {
            playPass(pass);
            stayInTheGame(pass);
        }
        keyInput_->pushPass(pass);
        keys_.byPass.erase(pass);
    }

    // The player never says yes to leaving the game, as no line says the word that ends play: while the menu asks
    // whether to quit (or restart), Action is not pressed and Menu takes the player back.
    void stayInTheGame(std::uint32_t pass) {
        if (session_->state().currentScreen != windowNumber(InterfaceWindowId::quitConfirm)) return;
        const int action = playerKeys_[keyOf(ActionNumber::Action)].scancode;
        const auto found = keys_.byPass.find(pass);
        if (found != keys_.byPass.end()) {
            std::erase_if(found->second,
                          [&](const ScriptedInput& each) { return each.code == action && each.value != 0; });
        }
        press(pass, keyOf(ActionNumber::Menu), ErrandPlayer::HoldPasses);
    }

    // Plays the player's oracle a pass at a time once the keys the step pressed are let go; true once the menu
    // showed, the game ended as it means to or a script holds the player. A game that keeps the menu shut
    // otherwise is a finding.
    bool oracleDone(std::uint32_t pass) {
        if (keys_.byPass.upper_bound(pass) != keys_.byPass.end()) return false;
        const GameState& state = session_->state();
        hold(pass, oracle_.keys(state, session_->windows()));
        const std::string presses = std::to_string(oracle_.presses()) + " presses of Escape, Escape and Return in turn";
        std::string& told = steps_.back().oracleAccount;
        switch (oracle_.verdict()) {
            case PlayerOracle::Verdict::Pressing:
                return false;
            case PlayerOracle::Verdict::MenuShown:
                told = "the menu after " + presses;
                break;
            case PlayerOracle::Verdict::GameEnded:
                told = "the game ended after " + presses;
                break;
            case PlayerOracle::Verdict::HeldByScript:
                told = "a script holds the player after " + presses;
                break;
            case PlayerOracle::Verdict::Trapped:
                told = "no menu after " + presses;
                finding("the menu does not open after " + presses + ": " +
                        PlayerOracle::whatIsShown(state, session_->windows()));
        }
        return true;
    }

    void playPass(std::uint32_t pass) {
        const std::int64_t work = session_->state().workDone - workMark_;
        // Judged by what the program lets one run do, not by the fuzzer's smaller budget.
        if (work > DefaultRunBudget) finding("a frame did " + std::to_string(work) + " units of work");
        workMark_ = session_->state().workDone;
        if (phase_ == Phase::Answering) {
            tryLines(pass);
            return;
        }
        if (errand_) {
            runErrand(pass);
            return;
        }
        if (phase_ == Phase::Frames) {
            if (--framesLeft_ > 0) return;
            phase_ = Phase::Oracle;
            oracle_ = PlayerOracle{};
        }
        if (!oracleDone(pass)) return;
        checkLoadBack(scratch_ / "step.sav");
        if (steps_.size() == stepCount_) {
            // YEB_FUZZ_SHOW=1 shows every input's steps, to play again by hand one that ran long.
            if (show_) showSteps();
            awaitInput(pass);
        }
        beginStep(pass);
        workMark_ = session_->state().workDone;
    }

    std::filesystem::path scratch_;
    std::filesystem::path base_;
    std::filesystem::path boundBase_;
    std::vector<ItemType> baseItemTypes_;
    std::vector<ItemType> boundItemTypes_;
    FindingBoxes boxes_{*this};
    std::unique_ptr<HeadlessPlatform> headless_;
    PassObserver* inner_ = nullptr;
    PlayedGame* game_ = nullptr;
    Resources resources_;
    GameSession* session_ = nullptr;
    std::vector<std::u16string_view> allWords_;
    LineParts parts_;
    const std::vector<PlayerKey> playerKeys_ = playerKeys();
    const bool show_ = std::getenv("YEB_FUZZ_SHOW") != nullptr;
    RandomSource random_{RandomSeed};
    InputScript keys_;
    std::unique_ptr<HeadlessInput> keyInput_;

    std::mutex mutex_;
    std::condition_variable changed_;
    bool ready_ = false;
    bool hasWork_ = false;
    std::vector<std::uint8_t> input_;

    // The input in play: its choices, its steps so far, and what it met.
    std::optional<FrameChoices> choices_;
    std::size_t stepCount_ = 0;
    bool atBounds_ = false;
    std::vector<BoundGroup> boundGroups_;
    std::vector<std::string> someAtBounds_;
    std::vector<Step> steps_;
    std::vector<LineParts::Objects> kinds_;
    std::vector<std::u16string> names_;
    std::set<std::u16string> known_;
    Phase phase_ = Phase::Frames;
    std::optional<ErrandPlayer> errand_;
    PlayerOracle oracle_;
    std::set<ActionNumber> held_;
    std::size_t nextRun_ = 0;
    std::uint32_t answered_ = 0;
    std::optional<ErrandPlayer> answering_;
    std::size_t framesLeft_ = 0;
    std::int64_t workMark_ = 0;
};

}  // namespace

// The session keeps the game from input to input, so an input often ends holding more memory than it began
// with: libFuzzer would take each such input for a leak and play it again under the leak checker, which scans
// the whole game's memory. Its leak detection is turned off (after any flag given), and so is the sanitizer's
// check as the process ends: the session's thread plays on then, and stopping it to scan at times brought the
// checker down, which a run in separate processes takes for a crash of each one that ends.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> arguments(*argv, *argv + *argc);
    static char noLeakDetection[] = "-detect_leaks=0";
    arguments.push_back(noLeakDetection);
    arguments.push_back(nullptr);
    *argc += 1;
    *argv = arguments.data();
    return 0;
}

namespace {
// The player whose steps a sanitizer's report shows.
const FramePlayer* reported = nullptr;
}  // namespace

// A sanitizer's report ends the process too: its summary line is followed by the steps that led to it, as a
// finding's are (libFuzzer keeps the death callback for itself).
extern "C" void __sanitizer_report_error_summary(const char* summary) {
    std::fprintf(stderr, "%s\n", summary);
    if (reported != nullptr) reported->showSteps();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // Never destroyed: the session's thread plays on until the process ends.
    static FramePlayer* player = new FramePlayer;
    reported = player;
    player->play(std::span(data, size));
    return 0;
}
