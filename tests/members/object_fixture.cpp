/*
 * Loads the two maps and turns script runs into text that can be compared. expectCases reads its
 * expression only after the line gave "ok"; otherwise the line's fault is the outcome.
 */
#include "object_fixture.h"

#include "world/map_loader.h"

namespace yeb::test {

ObjectFixture::ObjectFixture() {
    storeMap(u"town");
    storeMap(u"cave");
    loadMapByName(loader, u"town", false);
    loadMapByName(loader, u"cave", false);
}

std::string ObjectFixture::run(std::string_view lines) {
    // Counted before the run, so that a fault which adds no report gets an empty description and
    // not an earlier line's error.
    const std::size_t reports = screen.size();
    const Variant result = runSystem(lines);
    if (result.type() != VarType::Error) return "ok";
    return "fault " + std::to_string(static_cast<std::int32_t>(result.scalarBits())) + ": " +
           (screen.size() > reports ? lastError() : "");
}

void expectCases(ObjectFixture& fixture, std::initializer_list<MemberCase> cases) {
    for (const MemberCase& c : cases) {
        const std::string line = *c.line ? fixture.run(c.line) : "ok";
        const std::string outcome = line == "ok" ? fixture.value(c.read) : line;
        EXPECT_EQ(outcome, c.outcome) << c.line << " / " << c.read;
    }
}

}  // namespace yeb::test
