#include "script/run_budget.h"

#include "base/error.h"

namespace yeb {

void RunBudget::refill(std::int32_t mapCount) {
    left_ = limit_;
    textCharacters_ = 0;
    mapsCounted_ = mapCount;
    spentOn_ = LineBudgetMessage;
}

void RunBudget::spend(std::int64_t units, const char16_t* message) {
    if (left_ >= 0) {
        left_ -= units;
        if (left_ >= 0) return;
        spentOn_ = message;
    }
    raise(err::Custom, spentOn_);
}

void RunBudget::chargeText() {
    const std::int64_t units = textCharacters_ / TextCharactersPerUnit;
    textCharacters_ %= TextCharactersPerUnit;
    spend(units, TextBudgetMessage);
}

void RunBudget::chargeMaps(std::int32_t mapCount) {
    const std::int64_t added = mapCount - mapsCounted_;
    mapsCounted_ = mapCount;
    spend(added * MapLoadUnits, MapBudgetMessage);
}

}  // namespace yeb
