// A small battle replayed frame by frame through the frame head and every world stage: a party of three
// walking, pressing Action and firing among two hostile teams, a door, a vehicle, a turret and a spawn,
// with uneven frame times and one seeded random source. Two runs must give the same game state after
// every frame, and the run must match the stored trace; a divergence names the first field that differs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/root/program_world_stages.h"
#include "app/shell/world_update.h"
#include "base/random_source.h"
#include "combat_testing.h"
#include "game/game_state_digest.h"
#include "support/recording_shell.h"

namespace yeb::test {
namespace {

constexpr int Frames = 600;
constexpr int TracedEvery = 100;  // frames whose whole state the stored trace keeps

struct Battle : CombatFixture, PlayerInput {
    RandomSource random{20261214};
    View view;
    DisplayOptions display;
    RecordingShell shell;
    ProgramWorldStages stages{world, view};

    void TestBody() override {}

    Battle() {
        recorder.source = [this] { return random.draw(); };
        addStatistics();
        state.teams = {Team{u"party", {Friendly, Hostile, Hostile}}, Team{u"red", {Hostile, Friendly, Hostile}},
                       Team{u"blue", {Hostile, Hostile, Friendly}}};
        addItem(weaponItem(1));
        std::vector<std::int32_t> party;
        for (int k = 0; k < 3; ++k) party.push_back(walker(120.0f + 40.0f * static_cast<float>(k), 120.0f, 0));
        addParty(map, party);
        character(map, party[1]).followTarget = party[0];
        character(map, party[2]).followTarget = party[1];
        for (int k = 0; k < 3; ++k) {
            aiFighter(420.0f, 160.0f + 48.0f * static_cast<float>(k), 1);
            aiFighter(160.0f + 48.0f * static_cast<float>(k), 460.0f, 2);
        }
        addDoor(map, makeRect(256, 96, 288, 128));
        addVehicle(map, addVehicleType(64, 32), 520.0f, 520.0f);
        addTurret(map, makeRect(560, 96, 592, 128));
        Spawn spawn;
        spawn.x = 600.0f;
        spawn.y = 300.0f;
        spawn.interval = 2000;
        spawn.count = 2;
        spawn.simultaneous = 2;
        spawn.linkedCharacter = aiFighter(600.0f, 300.0f, 1);
        state.maps[map].spawns.push_back(spawn);
        view.screenWidth = 640;
        view.screenHeight = 640;
    }

    std::int32_t walker(float x, float y, std::int32_t team) {
        const std::int32_t c = addFighter(x, y);
        Character& f = character(map, c);
        f.team = team;
        f.canMove = 1;
        f.speed = 0.12f;
        f.equipment[0].itemType = 0;  // the gun
        f.equipment[0].count = 1;
        return c;
    }

    std::int32_t aiFighter(float x, float y, std::int32_t team) {
        const std::int32_t c = walker(x, y, team);
        character(map, c).aiEnabled = 1;
        return c;
    }

    // The recorded input: the leader walks a square, turning every 75 frames, resting now and then, and
    // presses Action every 90 frames; the gun fires as its cooldown allows.
    int frame = 0;  // the frame being played
    void readInput() override {
        Player& p = state.players[0];
        constexpr std::int32_t Square[] = {RightKey, DownKey, LeftKey, UpKey};
        p.directionBits = frame % 150 < 120 ? Square[(frame / 75) % 4] : 0;
        p.actionButton = frame % 90 == 45 ? -1 : 0;
        if (p.actionButton == 0) p.actionLatch = 0;
    }

    // The game state after every frame.
    std::vector<std::string> play() {
        std::vector<std::string> trace;
        const WorldUpdate update{state, view, display, shell, stages, *this};
        for (frame = 0; frame < Frames; ++frame) {
            view.frameElapsedMs = 12 + (frame * 7) % 23;  // 12 to 34 ms, never the same twice running
            updateWorld(update);
            trace.push_back(describeGameState(data, state, view));
        }
        return trace;
    }
};

// The first line of two state texts that differs, as "line: expected / actual", naming the field.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string left;
    std::string right;
    while (true) {
        const bool moreLeft = static_cast<bool>(std::getline(a, left));
        const bool moreRight = static_cast<bool>(std::getline(b, right));
        if (!moreLeft && !moreRight) return {};
        if (left == right) continue;
        std::istringstream l(left);
        std::istringstream r(right);
        std::string fieldLeft;
        std::string fieldRight;
        while (l >> fieldLeft && r >> fieldRight) {
            if (fieldLeft != fieldRight)
                return left.substr(0, left.find(' ')) + " " + fieldLeft + " became " + fieldRight;
        }
        return "expected: " + left + "\nactual:   " + right;
    }
}

std::string storedTraceText(const std::vector<std::string>& trace) {
    std::string text;
    for (std::size_t f = TracedEvery - 1; f < trace.size(); f += TracedEvery) {
        text += "frame " + std::to_string(f) + "\n" + trace[f];
    }
    return text;
}

std::vector<std::string> framesOf(const std::string& stored) {
    std::vector<std::string> frames;
    std::istringstream in(stored);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("frame ", 0) == 0) {
            frames.emplace_back();
        } else if (!frames.empty()) {
            frames.back() += line + "\n";
        }
    }
    return frames;
}

TEST(WorldReplay, TwoRunsAgreeEveryFrameAndMatchTheStoredTrace) {
    Battle first;
    Battle second;
    const std::vector<std::string> a = first.play();
    const std::vector<std::string> b = second.play();
    for (std::size_t f = 0; f < a.size(); ++f) {
        const std::string difference = firstDifference(a[f], b[f]);
        ASSERT_TRUE(difference.empty()) << "frame " << f << ": " << difference;
    }
    // The battle did happen: the leader walked, and shots or blows were exchanged.
    EXPECT_NE(a.front(), a.back());

    const std::string path = std::string(YEB_TEST_SOURCE_DIR) + "/golden/world_replay.trace";
    if (std::getenv("YEB_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << storedTraceText(a);
        GTEST_SKIP() << "stored the trace";
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    const std::vector<std::string> stored = framesOf(std::string(std::istreambuf_iterator<char>(file), {}));
    ASSERT_EQ(stored.size(), static_cast<std::size_t>(Frames / TracedEvery));
    for (std::size_t k = 0; k < stored.size(); ++k) {
        const std::size_t f = (k + 1) * TracedEvery - 1;
        const std::string difference = firstDifference(stored[k], a[f]);
        ASSERT_TRUE(difference.empty()) << "frame " << f << ": " << difference;
    }
}

}  // namespace
}  // namespace yeb::test
