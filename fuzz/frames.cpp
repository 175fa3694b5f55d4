// Plays the demo game in the program's own session on the headless platform, through the real world update:
// each input is a few steps, each step one to three script lines run as the new game's script, then frames, a
// save and a load. The lines are made of the member tables' own words (every word the member sources compare a
// name against, gathered by the build), put to the demo's own objects by their names, and of values at the
// edges of what a number or a text can be; loops without a wait are among them. A finding ends the process, so
// that libFuzzer keeps its input: a "Critical Error" box, a frame whose world work passes what one script run
// may do, a save that fails or does not load back, or a load whose stored state is not the saved one.
//
// The session is built once per process and plays on a thread of its own: the fuzzer's thread hands it the
// steps and waits, and the session does them at the head of its passes. Every input starts from the same
// game, loaded from a save made once the welcome was answered and every map of the container loaded.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/platforms/headless_platform.h"
#include "app/root/game_session.h"
#include "base/error.h"
#include "base/paths.h"
#include "base/random_source.h"
#include "base/text.h"
#include "data/resources.h"
#include "members/member_library.h"
#include "platform/audio/audio_system.h"
#include "script/run_budget.h"

namespace {

using namespace yeb;

// The words of the member sources, one list per source (fuzz/CMakeLists.txt).
const std::vector<std::vector<std::u16string_view>> SourceWords = {
#include "member_words.inc"
};

// The namespace words that name an object, each with the lists of the game its names come from.
enum class Names {
    Characters,
    Vehicles,
    Turrets,
    Doors,
    Lights,
    Zones,
    DynamicObjects,
    Spawns,
    Fields,
    Maps,
    InterfaceMaps,
    Items,
    Teams
};
struct ObjectWord {
    std::u16string_view word;
    Names names;
};
constexpr ObjectWord ObjectWords[] = {
    {u"Char", Names::Characters},
    {u"Vehicle", Names::Vehicles},
    {u"Turret", Names::Turrets},
    {u"Door", Names::Doors},
    {u"Light", Names::Lights},
    {u"Zone", Names::Zones},
    {u"Object", Names::DynamicObjects},
    {u"Spawn", Names::Spawns},
    {u"Field", Names::Fields},
    {u"Map", Names::Maps},
    {u"Interface", Names::InterfaceMaps},
    {u"Item", Names::Items},
    {u"CharTeam", Names::Teams},
};

// Words a line does not call: the end of play, and the probe below.
constexpr std::u16string_view UnplayedWords[] = {u"Quit", u"FuzzProbe"};

// Numbers a script gives every day, numbers at and past the edges of what the members take, and what is no
// finite number at all (as the math members make it, and as texts).
constexpr std::u16string_view SmallValues[] = {u"0",   u"1",  u"2",   u"3",    u"-1",      u"-5",
                                               u"0.5", u"10", u"100", u"\"\"", u"\"yes\"", u"\"north\""};
constexpr std::u16string_view LargeValues[] = {u"1000000",     u"2147483647", u"2147483648",
                                               u"-2147483648", u"1E+30",      u"-1E+30"};
constexpr std::u16string_view NonFiniteValues[] = {u"Math.Round(1E+300, 22)",
                                                   u"-Math.Round(1E+300, 22)",
                                                   u"Math.Cos(Math.Round(1E+300, 22))",
                                                   u"\"NaN\"",
                                                   u"\"Infinity\"",
                                                   u"\"-Infinity\""};

// The passes before the first step: the elder's welcome is answered by Return presses, its boxes' texts shown
// at the fastest pace the settings allow.
constexpr std::uint32_t SetUpPass = 70;
constexpr const char* WelcomeAnswers =
    "10 key Return down\n12 key Return up\n25 key Return down\n27 key Return up\n"
    "40 key Return down\n42 key Return up\n55 key Return down\n57 key Return up\n";
constexpr int MaxSteps = 6;
constexpr int MaxLinesPerStep = 3;
constexpr int MaxFramesPerStep = 12;
constexpr int MaxArguments = 6;
// A loop without a wait runs until the budget stops it, and its lines, member calls on a sanitized build, take
// tens of microseconds each: from the first step on, a thousandth of the program's budget keeps a loop within a
// few tenths of a second. The new game and the set-up, which load maps, run with the program's.
constexpr std::int64_t StepRunBudget = DefaultRunBudget / 1000;

struct Step {
    std::u16string source;
    int frames = 1;
};

// The steps as lines for a person to play again; step (from 1) marked.
void showSteps(const std::vector<Step>& steps, std::size_t step) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::fprintf(stderr, "%s step %zu (%d frames):\n%s\n", i + 1 == step ? ">>" : "  ", i + 1, steps[i].frames,
                     toUtf8(steps[i].source).c_str());
    }
}

[[noreturn]] void finding(const std::string& what, const std::vector<Step>& steps, std::size_t step) {
    std::fprintf(stderr, "fuzz_frames: %s\n", what.c_str());
    showSteps(steps, step);
    std::abort();
}

std::u16string inQuotes(std::u16string_view text) {
    return u"\"" + std::u16string(text) + u"\"";
}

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

// What the lines are made of: the objects of the game by name with the words each kind's table serves, the
// namespaces with the words of the sources that register them, and the values.
struct LineParts {
    struct Object {
        std::u16string expression;
        std::size_t kind;  // into kindWords
    };
    std::vector<Object> objects;
    std::vector<std::vector<std::u16string>> kindWords;
    struct Namespace {
        std::u16string word;
        std::vector<std::u16string> words;
    };
    std::vector<Namespace> namespaces;
    std::vector<std::u16string> names;  // of the objects, in quotes
    std::vector<std::u16string> words;  // of the member sources, in quotes
};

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

    // Plays the steps from the starting game; returns once the last one's load is checked.
    void play(std::vector<Step> steps) {
        std::unique_lock lock(mutex_);
        steps_ = std::move(steps);
        hasWork_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !hasWork_; });
    }

    const LineParts& parts() const { return parts_; }

    Clock& clock() override { return headless_->clock(); }
    MessageBoxes& boxes() override { return headless_->boxes(); }
    PassObserver& open(Window& window, PlayedGame& game) override {
        inner_ = &headless_->open(window, game);
        game_ = &game;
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
                finding("a \"" + caption + "\" box: " + toUtf8(request.text), player_.steps_, player_.next_);
            }
            std::fprintf(stderr, "fuzz_frames: a box: %s: %s\n", caption.c_str(), toUtf8(request.text).c_str());
            return MessageAnswer::Ok;
        }

      private:
        FramePlayer& player_;
    };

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

    void playSession() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SessionOptions options;
        options.container = programFolder() / "DATA.YRC";
        // A folder never made: the game's error log, which every refused line would lengthen, is not kept.
        options.programFolder = scratch_ / "unwritten";
        options.gameFolder = scratch_;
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
        RandomSource random(2026);
        GameSession session(resources_, std::move(options), *this, audio, random, nullptr);
        session_ = &session;
        session.members().addNamespace(u"FuzzProbe", [this](MemberCall& call) { probe(call); });
        session.run();
        finding("play ended", steps_, next_);
    }

    // The words the table of the object's kind serves: those whose assignment it does not refuse as no member.
    void probe(MemberCall& call) {
        MemberLibrary& members = session_->members();
        const ScriptValue object = call.passOnArguments()[0];
        std::vector<std::u16string>& served = parts_.kindWords.back();
        for (const std::u16string_view word : allWords_) {
            try {
                members.invokeMember(word, object, {}, true, Variant::fromLong(0));
            } catch (const Error& error) {
                if (error.description().find(u"does not exist") != std::u16string::npos) continue;
            }
            served.emplace_back(word);
        }
    }

    bool unplayed(std::u16string_view word) const {
        return std::find(std::begin(UnplayedWords), std::end(UnplayedWords), word) != std::end(UnplayedWords);
    }

    std::vector<std::u16string> namesOf(Names names) const {
        const GameState& state = session_->state();
        const GameData& data = session_->data();
        std::vector<std::u16string> found;
        auto add = [&](const auto& list) {
            for (const auto& record : list) {
                if (!record.name.empty()) found.push_back(record.name);
            }
        };
        for (std::int32_t m = 0; m <= state.maps.upper(); ++m) {
            const Map& map = state.maps[m];
            switch (names) {
                case Names::Characters:
                    add(map.characters);
                    break;
                case Names::Vehicles:
                    add(map.vehicles);
                    break;
                case Names::Turrets:
                    add(map.turrets);
                    break;
                case Names::Doors:
                    add(map.doors);
                    break;
                case Names::Lights:
                    add(map.lights);
                    break;
                case Names::Zones:
                    add(map.zones);
                    break;
                case Names::DynamicObjects:
                    add(map.dynamicObjects);
                    break;
                case Names::Spawns:
                    add(map.spawns);
                    break;
                case Names::Fields:
                    add(map.fields);
                    break;
                case Names::Maps:
                    if (map.isInterface == 0) found.push_back(map.name);
                    break;
                case Names::InterfaceMaps:
                    if (map.isInterface != 0) found.push_back(map.name);
                    break;
                default:
                    break;
            }
        }
        if (names == Names::Items) add(data.itemTypes);
        if (names == Names::Teams) add(state.teams);
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

    // Every map of the container loaded, the starting game saved, the tables probed, the game loaded again.
    void setUp() {
        std::set<std::u16string_view> words;
        for (const auto& list : SourceWords) words.insert(list.begin(), list.end());
        allWords_.assign(words.begin(), words.end());
        std::u16string loads;
        for (std::int32_t entry = 0; entry < static_cast<std::int32_t>(resources_.size()); ++entry) {
            const std::u16string& name = resources_[entry].name;
            if (name.size() > 4 && name.ends_with(u".ymp")) {
                loads += u"Map(" + inQuotes(name.substr(0, name.size() - 4)) + u")\r\n";
            }
        }
        runLines(loads);
        base_ = scratch_ / "start.sav";
        game_->save(base_);

        std::set<std::u16string> quotedNames;
        for (const ObjectWord& kind : ObjectWords) {
            const std::vector<std::u16string> names = namesOf(kind.names);
            if (names.empty()) continue;
            parts_.kindWords.emplace_back();
            runLines(u"FuzzProbe(" + std::u16string(kind.word) + u"(" + inQuotes(names.front()) + u"))");
            for (const std::u16string& name : names) {
                parts_.objects.push_back(
                    {std::u16string(kind.word) + u"(" + inQuotes(name) + u")", parts_.kindWords.size() - 1});
                quotedNames.insert(inQuotes(name));
            }
        }
        MemberLibrary& members = session_->members();
        for (const std::u16string_view word : allWords_) {
            const bool names = std::any_of(std::begin(ObjectWords), std::end(ObjectWords),
                                           [&](const ObjectWord& kind) { return kind.word == word; });
            if (names || unplayed(word) || members.findGlobal(std::u16string(word) + u".X") == nullptr) continue;
            // A namespace's words are those of the sources that name it.
            std::set<std::u16string> served;
            for (const auto& list : SourceWords) {
                if (std::find(list.begin(), list.end(), word) == list.end()) continue;
                for (const std::u16string_view each : list) {
                    if (!unplayed(each)) served.emplace(each);
                }
            }
            parts_.namespaces.push_back({std::u16string(word), {served.begin(), served.end()}});
        }
        parts_.names.assign(quotedNames.begin(), quotedNames.end());
        for (const std::u16string_view word : allWords_) parts_.words.push_back(inQuotes(word));
        reset();
        session_->setRunBudget(StepRunBudget);
        std::fprintf(stderr, "fuzz_frames: %zu objects of %zu kinds, %zu namespaces, %zu words; %zu waits\n",
                     parts_.objects.size(), parts_.kindWords.size(), parts_.namespaces.size(), parts_.words.size(),
                     session_->state().scripts.waitRecords.size());
    }

    void runLines(const std::u16string& source) {
        try {
            if (!session_->runScript(source)) std::fprintf(stderr, "fuzz_frames: the new game's script is busy\n");
        } catch (const Error& error) {
            std::fprintf(stderr, "fuzz_frames: %s\n", toUtf8(error.description()).c_str());
        }
    }

    void reset() {
        const LoadResult loaded = session_->load(base_);
        if (loaded.number != 0) finding("the starting game does not load: " + toUtf8(loaded.description), steps_, 0);
    }

    // Tells the fuzzer's thread the input is played and waits for the next; the game is then the starting one.
    void awaitSteps() {
        std::unique_lock lock(mutex_);
        ready_ = true;
        hasWork_ = false;
        changed_.notify_all();
        changed_.wait(lock, [this] { return hasWork_; });
        lock.unlock();
        next_ = 0;
        reset();
    }

    void startStep() {
        const Step& step = steps_[next_++];
        try {
            session_->runScript(step.source);
        } catch (const Error&) {
            // A line the compiler refuses runs nothing: the frames still play.
        }
        framesLeft_ = step.frames;
        workMark_ = session_->state().workDone;
    }

    void checkLoadBack() {
        const std::filesystem::path file = scratch_ / "step.sav";
        try {
            game_->save(file);
        } catch (const Error& error) {
            finding("the save failed: " + toUtf8(error.description()), steps_, next_);
        }
        const std::string saved = game_->describeStoredState();
        const LoadResult loaded = session_->load(file);
        if (loaded.number != 0) finding("the save does not load back: " + toUtf8(loaded.description), steps_, next_);
        const std::string again = game_->describeStoredState();
        if (again != saved) finding("the loaded game differs:\n" + firstDifference(saved, again), steps_, next_);
    }

    void beforePass(std::uint32_t pass) override {
        inner_->beforePass(pass);
        if (pass < SetUpPass) return;
        if (pass == SetUpPass) {
            setUp();
            awaitSteps();
            startStep();
            return;
        }
        const std::int64_t work = session_->state().workDone - workMark_;
        // Judged by what the program lets one run do, not by the fuzzer's smaller budget.
        if (work > DefaultRunBudget) {
            finding("a frame did " + std::to_string(work) + " units of work", steps_, next_);
        }
        workMark_ = session_->state().workDone;
        if (--framesLeft_ > 0) return;
        checkLoadBack();
        if (next_ == steps_.size()) awaitSteps();
        startStep();
    }

    std::filesystem::path scratch_;
    std::filesystem::path base_;
    FindingBoxes boxes_{*this};
    std::unique_ptr<HeadlessPlatform> headless_;
    PassObserver* inner_ = nullptr;
    PlayedGame* game_ = nullptr;
    Resources resources_;
    GameSession* session_ = nullptr;
    std::vector<std::u16string_view> allWords_;
    LineParts parts_;

    std::mutex mutex_;
    std::condition_variable changed_;
    bool ready_ = false;
    bool hasWork_ = false;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int framesLeft_ = 0;
    std::int64_t workMark_ = 0;
};

template <class List>
const auto& pick(FuzzedDataProvider& input, const List& list) {
    return list[input.ConsumeIntegralInRange<std::size_t>(0, std::size(list) - 1)];
}

// A third of the values names of the game's objects or words of the member sources, the rest numbers: small,
// large and not finite alike.
std::u16string value(FuzzedDataProvider& input, const LineParts& parts) {
    switch (input.ConsumeIntegralInRange(0, 5)) {
        case 0:
            return pick(input, parts.names);
        case 1:
            return pick(input, parts.words);
        case 2:
            return std::u16string(pick(input, LargeValues));
        case 3:
            return std::u16string(pick(input, NonFiniteValues));
        default:
            return std::u16string(pick(input, SmallValues));
    }
}

std::u16string arguments(FuzzedDataProvider& input, const LineParts& parts) {
    const int count = input.ConsumeIntegralInRange(0, MaxArguments);
    if (count == 0) return {};
    std::u16string text = u"(";
    for (int i = 0; i < count; ++i) text += (i > 0 ? u", " : u"") + value(input, parts);
    return text + u")";
}

// One line: an object's member or a namespace's word, set, called or read.
std::u16string line(FuzzedDataProvider& input, const LineParts& parts) {
    std::u16string name;
    if (!parts.namespaces.empty() && input.ConsumeIntegralInRange(0, 3) == 0) {
        const LineParts::Namespace& space = pick(input, parts.namespaces);
        name = space.word;
        if (!space.words.empty()) name += u"." + pick(input, space.words);
    } else {
        const LineParts::Object& object = pick(input, parts.objects);
        const std::vector<std::u16string>& words = parts.kindWords[object.kind];
        name = object.expression;
        if (!words.empty()) name += u"." + pick(input, words);
    }
    switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return u"SET " + name + u" = " + value(input, parts);
        case 1:
            return u"LERP " + std::u16string(pick(input, SmallValues)) + u"\r\nSET " + name + u" = " +
                   value(input, parts);
        case 2:
            return u"SET kept = " + name + arguments(input, parts);
        default:
            return name + arguments(input, parts);
    }
}

std::vector<Step> steps(FuzzedDataProvider& input, const LineParts& parts) {
    std::vector<Step> made;
    const int count = input.ConsumeIntegralInRange(1, MaxSteps);
    for (int s = 0; s < count && input.remaining_bytes() > 0; ++s) {
        Step step;
        step.source = u"LOCAL kept\r\n";
        const bool loop = input.ConsumeIntegralInRange(0, 7) == 0;
        if (loop) step.source += u":again\r\n";
        const int lines = input.ConsumeIntegralInRange(1, MaxLinesPerStep);
        for (int l = 0; l < lines; ++l) step.source += line(input, parts) + u"\r\n";
        if (loop) step.source += u"GOTO again\r\n";
        step.frames = input.ConsumeIntegralInRange(1, MaxFramesPerStep);
        made.push_back(std::move(step));
    }
    return made;
}

}  // namespace

// The session keeps the game from input to input, so an input often ends holding more memory than it began
// with: libFuzzer would take each such input for a leak and play it again under the leak checker, which scans
// the whole game's memory. Its leak detection is turned off (after any flag given).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> arguments(*argv, *argv + *argc);
    static char noLeakDetection[] = "-detect_leaks=0";
    arguments.push_back(noLeakDetection);
    arguments.push_back(nullptr);
    *argc += 1;
    *argv = arguments.data();
    return 0;
}

// An input that starts with a quote mark (a script comment) is one step's source as it stands, in UTF-8, its
// lines ended by LF or CR LF: so the seeds keep the lines of a finding, whatever words the tables hold later.
std::vector<Step> literalStep(const std::uint8_t* data, size_t size) {
    std::u16string source;
    for (const char16_t unit : fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size))) {
        if (unit == u'\n' && (source.empty() || source.back() != u'\r')) source += u'\r';
        source += unit;
    }
    return {{std::move(source), MaxFramesPerStep}};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // Never destroyed: the session's thread plays on until the process ends.
    static FramePlayer* player = new FramePlayer;
    FuzzedDataProvider input(data, size);
    std::vector<Step> made = size > 0 && data[0] == '\'' ? literalStep(data, size) : steps(input, player->parts());
    // YEB_FUZZ_SHOW=1 shows every input's steps, to play again by hand one that ran long.
    static const bool show = std::getenv("YEB_FUZZ_SHOW") != nullptr;
    if (show) showSteps(made, 0);
    if (!made.empty()) player->play(std::move(made));
    return 0;
}
