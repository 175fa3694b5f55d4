// No number a saved game stores may end play on a later frame. The demo is played to moments in the woods where
// the map holds records of every kind it can: the bandits awake and shooting, a woodcutter walking his route, the
// cart, a post the player works and one that sweeps by itself, a light, a gate, things to pick up and an effect in
// flight. Each moment is saved,
// and every number the records' descriptions tell of it is set in turn to each value at the ends of its type
// (NaN, the infinities and +-1E+30 for a float, the largest and the smallest whole number), written as the
// program writes a save and loaded through the program's own load, in its session on the headless platform. The
// load may refuse it; a game the load takes plays on through the real world update and the drawing, with the
// player's keys held, and then saves and loads back. A "Critical Error" box, a save refused, a save that does
// not load back or loads as another game is a finding, and so is a sanitizer's report, which ends the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "demo_testing.h"
#include "game/data_files.h"
#include "game/game_state_digest.h"
#include "save/saved_games.h"
#include "support/saved_game_stand_ins.h"
#include "support/stand_in_readers.h"
#include "support/told_fields.h"

namespace yeb::test {
namespace {

// The woods as the copy gives them: beside the cart, the crossbow post, the light and the bandits, a woodcutter
// who walks to and fro in the south-west, far from the fight, so that the step of his route is read every few
// frames; a post of the villagers that sweeps between its limits by itself, finding no one it is hostile to, a
// gate and two things to pick up.
const std::string RouteInTheWoods = R"(,
    {"name": "Woodcutter", "pieces": {"body": "Villager"}, "position": [112, 976], "direction": "east",
     "speed": 0.1, "stats": {"HP": 6}, "route": ["east", "east", "west", "west"]}
  ],
  "vehicles": [)";
const std::string MoreInTheWoods = R"(
  "doors": [{"name": "Woods gate", "type": "Garden gate", "cell": [10, 3], "leaf": "middle", "style": "slide left"}],
  "items": [{"item": "Healing draught", "cell": [6, 4]}, {"money": 5, "cell": [7, 4]}],
  "turrets": [
    {"name": "Sentry post", "type": "Crossbow post", "weapon": "Post crossbow", "cell": [14, 8], "facing": 0,
     "limits": [-60, 60], "team": "Villagers", "automatic": true, "range": 1000},)";

// What the party does at the moment, with the keys the player holds from the first pass on.
struct Moment {
    const char* name;
    std::string lines;  // run by the new game once the party stands in the woods
    std::string keys;   // an input script
    // A line of the stored state, and a pair of it that shows what the moment does.
    const char* shows;
    const char* value;
};

// The party in the woods, the gate opening and an effect that drifts slowly and holds its last frame, so that it
// is still in flight at the moment; then the leader takes the cart or the crossbow post, whose controls only the
// player works.
const std::string InTheWoods = R"(Char("P0").Position("woods", 224, 32, 0, "north")
Map("woods").PlayEffect("Sling stone", 300, 300, 0, 1, 1, 1, 0.01, 0, 0, "yes")
SET Door("Woods gate").OpenFuture = 1
)";
// Every moment holds these: the characters, the cart, both posts, the light, the gate, the things to pick up
// and the effect.
const std::string InEveryMoment[] = {"map[0].character[5]", "map[0].vehicle[0]", "map[0].turret[1]",
                                     "map[0].light[0]",     "map[0].door[0]",    "map[0].mapItem[1]",
                                     "map[0].projectile[0]"};
const Moment Moments[] = {
    {"DrivingInCircles", R"(SET Char("P0").InVehicle = "Hand cart")", "1 key Up down\n1 key Right down\n",
     "map[0].vehicle[0]", "driver=4"},
    {"ShootingFromThePost", R"(SET Char("P0").InTurret = "Crossbow post")", "1 key Left down\n1 key Left Ctrl down\n",
     "map[0].turret[1]", "mannedBy=4"},
    // Face to face with the bandits, an arrow of the scout's in flight.
    {"SlingingAtTheBandits", R"(Char("P0").Position("woods", 608, 208, 0, "east"))", "1 key Left Ctrl down\n",
     "map[0].projectile[1]", "shooter=1"},
};

// The passes within which a moment is looked for; the passes each spoilt game plays once loaded, and the clock's
// step, which lets the world's timers run out within them.
constexpr std::uint32_t MomentPass = 60;
constexpr std::uint32_t LastMomentPass = 300;
constexpr int FramesPerTrial = 60;
constexpr std::uint32_t TrialStepMs = 50;
// A trial's game is loaded at the head of this pass of its session, after the new game has started.
constexpr std::uint32_t FirstTrialPass = 2;

// One value of one field: the field's index in the told fields and the value's among the field's others.
struct Trial {
    std::size_t field = 0;
    int value = 0;
};

struct Findings {
    std::vector<std::string> lines;
    std::size_t played = 0;  // the trials whose game the load took
};

// The line of the state text whose path is path, or "".
std::string lineOf(const std::string& state, const std::string& path) {
    std::istringstream lines(state);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(path + ' ')) return line;
    }
    return {};
}

// Whether the state holds what the moment does.
bool shows(const std::string& state, const Moment& moment) {
    return (lineOf(state, moment.shows) + ' ').find(std::string(" ") + moment.value + ' ') != std::string::npos;
}

// The demo packed from the copy, and the moment loaded into objects of its own, its fields told with their edges.
class SpoiltMoment {
  public:
    explicit SpoiltMoment(const Moment& moment) : moment_(moment) {
        EXPECT_TRUE(
            copy_.replace("scripts/new_game.txt", "Char(\"P0\")." + NewGamePlacement, InTheWoods + moment.lines));
        EXPECT_TRUE(copy_.replace("maps/woods.json", "\n  ],\n  \"vehicles\": [", RouteInTheWoods));
        EXPECT_TRUE(copy_.replace("maps/woods.json", "\"turrets\": [", MoreInTheWoods));
        game_.pack(copy_.path);
        base_ = game_.folder / "moment.YSV";
        saveTheMoment();
        game_.startNewGame();
        const DataFileLoading files{game_.resources, entriesFromMemory(game_.resources, u"DATA.YRC"),
                                    game_.folder.path(), colourLerpOf(game_.math), game_.messages};
        StandInSavedGames services;
        const LoadResult loaded =
            loadGame(SavedGames{game_.data, game_.state, game_.math, files, readers_, services}, base_);
        EXPECT_EQ(loaded.number, 0) << toUtf8(loaded.description);
        describeStoredRecords(told_, game_.data, game_.state);
    }

    // The stored state at the moment, as the program saved it.
    const std::string& moment() const { return stored_; }

    // Every trial whose place among all of them leaves remainder shard divided by shards. The values of each
    // field are counted by putting them in turn.
    std::vector<Trial> trials(int shard, int shards) const {
        std::vector<Trial> chosen;
        std::size_t place = 0;
        for (std::size_t f = 0; f < told_.fields.size(); ++f) {
            for (int k = 0; told_.fields[f].change(k); ++k) {
                if (static_cast<int>(place++ % static_cast<std::size_t>(shards)) == shard) chosen.push_back({f, k});
            }
            told_.fields[f].restore();
        }
        return chosen;
    }

    // Plays the trials, a session after each one that ended play, and says what each found.
    Findings play(const std::vector<Trial>& trials) {
        Findings findings;
        std::size_t next = 0;
        while (next < trials.size()) next = playFrom(trials, next, findings);
        return findings;
    }

  private:
    // The moment: the first pass from MomentPass on whose stored state shows what the moment does, saved there by
    // the program.
    void saveTheMoment() {
        ConsoleMessageBoxes console;
        std::istringstream keys(moment_.keys);
        CallingPlatform platform(console, {.input = readInputScript(keys), .frames = LastMomentPass},
                                 [this](std::uint32_t pass, PlayedGame& played) {
                                     if (pass < MomentPass || !stored_.empty()) return;
                                     if (!shows(played.describeStoredState(), moment_)) return;
                                     played.save(base_);
                                     stored_ = played.describeStoredState();
                                     played.requestQuit();
                                 });
        runSession(platform, [](GameSession&) {});
        ASSERT_FALSE(stored_.empty()) << "the moment never came";
    }

    void runSession(CallingPlatform& platform, const std::function<void(GameSession&)>& bind) {
        game_.playOn(platform, bind);
    }

    // The trial's game as the program would write it, into file; false when no save can hold it.
    bool writeSpoilt(const Trial& trial, const std::filesystem::path& file) {
        const ToldField& field = told_.fields[trial.field];
        field.change(trial.value);
        bool written = true;
        try {
            writeFileBytes(
                file, writeFramedSavedGame(game_.data, game_.state, readers_, savedGameRawLimit(MaxSavedGameRawSize)));
        } catch (const Error&) {
            written = false;
        }
        field.restore();
        return written;
    }

    std::string nameOf(const Trial& trial) const {
        const ToldField& field = told_.fields[trial.field];
        return field.name + " = " + field.shown(trial.value);
    }

    // The program's boxes: the one of its internal fault, which ends play, is a finding of the trial being played;
    // any other box is answered.
    class Boxes final : public MessageBoxes {
      public:
        explicit Boxes(std::string& finding) : finding_(finding) {}
        MessageAnswer show(const MessageBoxRequest& request) override {
            const std::string caption = toUtf8(request.caption);
            if (caption.starts_with("Critical Error") || caption.starts_with("DLL Error")) {
                finding_ = "a \"" + caption + "\" box: " + toUtf8(request.text);
            }
            return defaultAnswer(request.buttons);
        }

      private:
        std::string& finding_;
    };

    // Why the game played does not save and load back as it was; "" when it does.
    static std::string loadsBack(GameSession& session, PlayedGame& played, const std::filesystem::path& file) {
        try {
            played.save(file);
        } catch (const Error& e) {
            return "the game does not save: " + toUtf8(e.description());
        }
        // As the save left it: a save counts itself.
        const std::string stored = played.describeStoredState();
        const LoadResult back = session.load(file);
        if (back.number != 0) return "the save does not load back: " + toUtf8(back.description);
        if (played.describeStoredState() != stored) return "the save loads back as another game";
        return {};
    }

    // Plays trials from first on in one session until they are done or one ends play; returns the next to play.
    std::size_t playFrom(const std::vector<Trial>& trials, std::size_t first, Findings& findings) {
        const std::filesystem::path spoilt = game_.folder / "spoilt.YSV";
        const std::filesystem::path again = game_.folder / "again.YSV";
        std::string boxFinding;
        Boxes boxes(boxFinding);
        GameSession* session = nullptr;
        std::size_t current = first;
        int framesLeft = -1;  // while a trial's game plays
        const auto report = [&](const std::string& what) {
            findings.lines.push_back(nameOf(trials[current]) + ": " + what);
        };
        std::istringstream keys(moment_.keys);
        CallingPlatform platform(
            boxes, {.input = readInputScript(keys), .step = TrialStepMs}, [&](std::uint32_t pass, PlayedGame& played) {
                if (pass < FirstTrialPass) return;
                if (framesLeft > 0 && --framesLeft > 0) return;
                if (framesLeft == 0) {
                    if (const std::string failed = loadsBack(*session, played, again); !failed.empty()) report(failed);
                    ++current;
                    framesLeft = -1;
                }
                for (; current < trials.size(); ++current) {
                    if (!writeSpoilt(trials[current], spoilt) || session->load(spoilt).number != 0) continue;
                    ++findings.played;
                    framesLeft = FramesPerTrial;
                    return;
                }
                played.requestQuit();
            });
        runSession(platform, [&session](GameSession& s) { session = &s; });
        if (current >= trials.size()) return current;
        report(boxFinding.empty() ? "play ended" : boxFinding);
        return current + 1;
    }

    const Moment& moment_;
    DemoSourcesCopy copy_;
    DemoGame game_;
    std::filesystem::path base_;
    std::string stored_;
    StandInReaders readers_ = worldReaders();
    ToldFields told_{OtherValues::Edges};
};

constexpr int Shards = 6;

// A moment, and the shard of its trials a test plays.
struct Part {
    std::size_t moment;
    int shard;
};

class DemoStoredNumbers : public ::testing::TestWithParam<Part> {};

TEST_P(DemoStoredNumbers, NoStoredNumberEndsPlay) {
    const Moment& moment = Moments[GetParam().moment];
    SpoiltMoment numbers(moment);
    for (const std::string& record : InEveryMoment) {
        ASSERT_NE(lineOf(numbers.moment(), record), "") << "the moment holds no " << record;
    }
    const std::vector<Trial> trials = numbers.trials(GetParam().shard, Shards);
    const Findings findings = numbers.play(trials);
    std::string all;
    for (const std::string& line : findings.lines) all += line + '\n';
    EXPECT_TRUE(findings.lines.empty()) << findings.lines.size() << " findings among " << trials.size() << " trials, "
                                        << findings.played << " of them played:\n"
                                        << all;
    EXPECT_GT(findings.played, 0u) << "the load refused every trial";
}

void PrintTo(const Part& part, std::ostream* out) {
    *out << Moments[part.moment].name << ", shard " << part.shard;
}

std::vector<Part> everyPart() {
    std::vector<Part> parts;
    for (std::size_t m = 0; m < std::size(Moments); ++m) {
        for (int shard = 0; shard < Shards; ++shard) parts.push_back({m, shard});
    }
    return parts;
}

INSTANTIATE_TEST_SUITE_P(EveryShard, DemoStoredNumbers, ::testing::ValuesIn(everyPart()),
                         [](const ::testing::TestParamInfo<Part>& info) {
                             return std::string(Moments[info.param.moment].name) + std::to_string(info.param.shard);
                         });

}  // namespace
}  // namespace yeb::test
