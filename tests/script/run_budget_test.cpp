#include "script/run_budget.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/text.h"

namespace yeb {
namespace {

// What one charge did: "" when it passed, else the fault's description.
std::string charged(const std::function<void()>& charge) {
    try {
        charge();
        return "";
    } catch (const Error& e) {
        return toUtf8(e.description());
    }
}

const std::string Lines = toUtf8(LineBudgetMessage);
const std::string Text = toUtf8(TextBudgetMessage);
const std::string Maps = toUtf8(MapBudgetMessage);
const std::string Work = toUtf8(WorkBudgetMessage);

// A budget of a few units, charged step by step: each step's outcome, the charges below a unit that add up,
// the map table that shrinks and grows again, the kind of work that spent the most named by the overrun, and the
// message that every later charge repeats.
TEST(RunBudget, ChargesAddUpAndTheFirstOverrunNamesEveryLaterFault) {
    struct Step {
        std::function<void(RunBudget&)> charge;
        std::string expected;
    };
    const auto line = [](RunBudget& b) { b.spendLine(); };
    const auto text = [](std::size_t n) { return [n](RunBudget& b) { b.spendText(n); }; };
    const auto maps = [](std::int32_t n) { return [n](RunBudget& b) { b.countGrowth(n, 0); }; };
    // The world's running total of work, as the game state keeps it.
    const auto work = [](std::int64_t total) { return [total](RunBudget& b) { b.countGrowth(0, total); }; };
    const struct {
        const char* what;
        std::int64_t limit;
        std::int32_t mapsAtStart;
        std::vector<Step> steps;
    } cases[] = {
        {"lines up to the limit, then the line message", 2, 0, {{line, ""}, {line, ""}, {line, Lines}}},
        {"text below a unit is kept until the pieces make one",
         1,
         0,
         {{text(TextCharactersPerUnit - 1), ""}, {text(1), ""}, {text(TextCharactersPerUnit - 1), ""}, {line, Text}}},
        {"the text that passes the limit names the text",
         2,
         0,
         {{text(TextCharactersPerUnit * 2), ""},
          {text(TextCharactersPerUnit / 2), ""},
          {text(TextCharactersPerUnit / 2), Text}}},
        {"a spent budget faults even on an empty text, with the first message",
         1,
         0,
         {{text(TextCharactersPerUnit * 2), Text}, {text(0), Text}, {line, Text}, {maps(0), ""}}},
        {"maps already counted are free; a shrunk table counts again from its new size",
         MapLoadUnits + 1,
         3,
         {{maps(3), ""}, {maps(1), ""}, {maps(2), ""}, {line, ""}, {maps(3), Maps}, {line, Maps}}},
        {"the text that spent the most is named though a line passes the limit",
         3,
         0,
         {{line, ""}, {text(TextCharactersPerUnit * 2), ""}, {line, Text}}},
        {"the world's work that spent the most is named though a line passes the limit",
         10,
         0,
         {{line, ""}, {work(4), ""}, {line, ""}, {work(8), ""}, {line, Work}, {text(0), Work}}},
        {"a table that gains no map costs nothing after the budget ran out",
         0,
         5,
         {{line, Lines}, {maps(5), ""}, {maps(4), ""}, {maps(6), Lines}}},
    };
    for (const auto& c : cases) {
        RunBudget budget;
        budget.setLimit(c.limit);
        budget.refill(c.mapsAtStart);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(charged([&] { c.steps[i].charge(budget); }), c.steps[i].expected) << c.what << ", step " << i;
        }
    }
}

}  // namespace
}  // namespace yeb
