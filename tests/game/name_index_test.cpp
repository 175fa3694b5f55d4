#include "game/name_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/text.h"

namespace yeb {
namespace {

constexpr NamedKind AllKinds[] = {NamedKind::Character,     NamedKind::Vehicle, NamedKind::Turret,
                                  NamedKind::Spawn,         NamedKind::Zone,    NamedKind::Door,
                                  NamedKind::DynamicObject, NamedKind::Light,   NamedKind::Field};

// The party's slot and two maps. Map 0's characters hold the names the cases edit; map 1 and the party hold
// some of the same names, and map 0's doors carry a character's name, so that no list answers for another.
struct NameIndexTest : ::testing::Test {
    Maps maps;

    NameIndexTest() {
        maps.append();
        maps.append();
        for (const char16_t* name : {u"Guard", u"guard ", u"Cook", u" GUARD", u"", u"\u00C9LAN"}) {
            characters(0).emplace_back().name = name;
        }
        characters(1).emplace_back().name = u"guard";
        characters(-1).emplace_back().name = u"P0";
        characters(-1).emplace_back().name = u"p0 ";
        maps[0].doors.emplace_back().name = u"Cook";
        maps[0].doors.emplace_back().name = u"Gate";
    }

    std::vector<Character>& characters(std::int32_t map) { return maps[map].characters; }

    // A writer of a name: the name, then the word to the index.
    void rename(std::int32_t map, std::int32_t index, std::u16string name) {
        characters(map)[static_cast<std::size_t>(index)].name = std::move(name);
        noteNamed(maps[map], NamedKind::Character, index);
    }

    // Every name in play, and some no entry has, found alike by the index and the plain scan on every list.
    void expectIndexAgrees(const std::string& step) {
        for (const char16_t* probe : {u"guard", u"cook", u"\u00E9lan", u"baker", u"p0", u"gate", u"", u"nobody"}) {
            for (std::int32_t m = -1; m <= maps.upper(); ++m) {
                for (const NamedKind kind : AllKinds) {
                    EXPECT_EQ(findNamedBy(NameScan::Index, maps[m], kind, probe),
                              findNamedBy(NameScan::Full, maps[m], kind, probe))
                        << step << ": map " << m << ", kind " << static_cast<int>(kind) << ", " << toUtf8(probe);
                }
            }
        }
    }
};

// The key made in place, for names short and long (past what it holds in place), is the key nameKey makes;
// hasNameKey answers for it without making it.
TEST(NameKeyTest, AKeyMadeInPlaceIsTheKeyAndTheComparisonAgrees) {
    const std::u16string longName(40, u'Q');
    const std::u16string heldFull = std::u16string(32, u'W');
    for (const std::u16string& name :
         {std::u16string(u""), std::u16string(u"   "), std::u16string(u"  Guard7 "), std::u16string(u"\u00C9LAN"),
          std::u16string(u"a b"), heldFull, u" " + heldFull + u"  ", heldFull + u"X", longName, u"  " + longName}) {
        const std::u16string key = nameKey(name);
        EXPECT_EQ(NameKey(name).view(), key) << toUtf8(name);
        EXPECT_TRUE(hasNameKey(name, key)) << toUtf8(name);
        EXPECT_FALSE(hasNameKey(name, key + u"x")) << toUtf8(name);
        if (!key.empty()) {
            EXPECT_FALSE(hasNameKey(name, key.substr(1))) << toUtf8(name);
        }
    }
    EXPECT_FALSE(hasNameKey(u"Guard", u"GUARD"));  // a key is lower-case: an upper-case text is no key
}

// Keys are compared several units at a time: names of every length up to a few such steps, and names that
// differ from them in their last unit or their first, are found as the plain scan finds them.
TEST_F(NameIndexTest, NamesOfEveryLengthAreFoundAsTheScanFindsThem) {
    Map& map = maps[1];
    const std::u16string units = u"abcdefghijklm";
    for (std::size_t length = 1; length <= units.size(); ++length) {
        map.characters.emplace_back().name = units.substr(0, length);
        noteNamed(map, NamedKind::Character, static_cast<std::int32_t>(map.characters.size() - 1));
    }
    for (std::size_t length = 1; length <= units.size(); ++length) {
        const std::u16string name = units.substr(0, length);
        std::u16string lastDiffers = name;
        lastDiffers.back() = u'z';
        std::u16string firstDiffers = name;
        firstDiffers.front() = u'z';
        for (const std::u16string& probe : {name, lastDiffers, firstDiffers, name + u"a"}) {
            EXPECT_EQ(findNamedBy(NameScan::Index, map, NamedKind::Character, probe),
                      findNamedBy(NameScan::Full, map, NamedKind::Character, probe))
                << toUtf8(probe);
        }
        EXPECT_EQ(findNamedBy(NameScan::Index, map, NamedKind::Character, name), static_cast<std::int32_t>(length))
            << toUtf8(name);
    }
}

TEST_F(NameIndexTest, FindsWhatThePlainScanFindsThroughEveryKindOfChange) {
    struct Case {
        const char* step;
        std::function<void(NameIndexTest&)> change;
        std::int32_t map;
        const char16_t* text;  // as a script gives it: trimmed and lower-cased before the lookup
        std::int32_t found;
    };
    const Case cases[] = {
        {"duplicates: the highest index wins", nullptr, 0, u"guard", 3},
        {"surrounding spaces and letter case", nullptr, 0, u"  gUARD ", 3},
        {"letters beyond A to Z", nullptr, 0, u"\u00E9lan", 5},
        {"spaces only is the empty name", nullptr, 0, u"   ", 4},
        {"another map keeps its own", nullptr, 1, u"GUARD", 0},
        {"the party's slot", nullptr, -1, u"P0", 1},
        {"another list keeps its own", nullptr, 0, u"gate", -1},
        {"renamed away from the top: the next below has it", [](NameIndexTest& t) { t.rename(0, 3, u"Baker"); }, 0,
         u"guard", 1},
        {"renamed below the top: the top stays", [](NameIndexTest& t) { t.rename(0, 0, u"cook"); }, 0, u"cook", 2},
        {"renamed above the top: it becomes the top", [](NameIndexTest& t) { t.rename(0, 5, u"GUARD"); }, 0, u"guard",
         5},
        {"the old name of that entry is gone", nullptr, 0, u"\u00E9lan", -1},
        {"renamed to the name it had", [](NameIndexTest& t) { t.rename(0, 5, u" guard"); }, 0, u"guard", 5},
        {"a name cleared, as on a slot left behind", [](NameIndexTest& t) { t.rename(0, 1, u""); }, 0, u"", 4},
        {"appended, with a word",
         [](NameIndexTest& t) {
             t.characters(0).emplace_back().name = u"Guard";
             noteNamed(t.maps[0], NamedKind::Character, 6);
         },
         0, u"guard", 6},
        {"appended without a word: taken up at the next lookup",
         [](NameIndexTest& t) { t.characters(0).emplace_back().name = u"COOK"; }, 0, u"cook", 7},
        {"removed, with a word",
         [](NameIndexTest& t) {
             t.characters(0).resize(6);
             noteNamed(t.maps[0], NamedKind::Character, 7);
         },
         0, u"guard", 5},
        {"removed without a word: filed anew at the next lookup", [](NameIndexTest& t) { t.characters(0).resize(5); },
         0, u"guard", -1},
        {"the list replaced whole, then read again",
         [](NameIndexTest& t) {
             for (Character& c : t.characters(0)) c.name = u"Guard";
             reindexNames(t.maps[0]);
         },
         0, u"guard", 4},
        {"a copied map reads its own lists",
         [](NameIndexTest& t) {
             Map copy = t.maps[1];
             copy.characters[0].name = u"Cook";
             t.maps[1] = copy;
         },
         1, u"cook", 0},
    };
    for (const Case& c : cases) {
        if (c.change) c.change(*this);
        EXPECT_EQ(findNamed(maps[c.map], NamedKind::Character, nameKey(c.text)), c.found) << c.step;
        expectIndexAgrees(c.step);
    }
}

// Many entries sharing few names, renamed, appended and removed at random: the index grows several times,
// keys pass down to lower entries and leave it, and each answer, asked as a text or with the key hashed
// beforehand, is the plain scan's. A fault in how keys are filed, moved back or found shows as a difference.
TEST_F(NameIndexTest, AgreesWithThePlainScanThroughManyRandomChanges) {
    std::vector<std::u16string> names;
    for (int n = 0; n < 40; ++n) names.push_back(u"Name" + toText(n));
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    auto expectAgrees = [&](int step) {
        for (const std::u16string& name : names) {
            const std::u16string key = nameKey(name);
            const std::int32_t full = findNamedBy(NameScan::Full, maps[0], NamedKind::Character, key);
            ASSERT_EQ(findNamedBy(NameScan::Index, maps[0], NamedKind::Character, key), full)
                << "step " << step << ", " << toUtf8(name);
            ASSERT_EQ(findNamed(maps[0], NamedKind::Character, hashedKey(key)), full)
                << "step " << step << ", " << toUtf8(name);
        }
    };
    characters(0).clear();
    reindexNames(maps[0]);
    for (int step = 0; step < 3000; ++step) {
        std::vector<Character>& list = characters(0);
        const std::uint32_t what = next(10);
        if (what < 3 || list.empty()) {
            list.emplace_back().name = names[next(static_cast<std::uint32_t>(names.size()))];
            if (what == 0) noteNamed(maps[0], NamedKind::Character, static_cast<std::int32_t>(list.size()) - 1);
        } else if (what < 9) {
            rename(0, static_cast<std::int32_t>(next(static_cast<std::uint32_t>(list.size()))),
                   names[next(static_cast<std::uint32_t>(names.size()))]);
        } else {
            list.pop_back();
            noteNamed(maps[0], NamedKind::Character, static_cast<std::int32_t>(list.size()));
        }
        expectAgrees(step);
        if (HasFailure()) return;  // the first difference tells; the steps after it would repeat it
    }
}

}  // namespace
}  // namespace yeb
