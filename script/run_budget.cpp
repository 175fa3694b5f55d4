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

void RunBudget::spendText(std::size_t characters) {
    textCharacters_ += static_cast<std::int64_t>(characters);
    if (textCharacters_ < TextCharactersPerUnit && left_ >= 0) return;
    const std::int64_t units = textCharacters_ / TextCharactersPerUnit;
    textCharacters_ %= TextCharactersPerUnit;
    spend(units, TextBudgetMessage);
}

void RunBudget::countMaps(std::int32_t mapCount) {
    if (mapCount <= mapsCounted_) {
        mapsCounted_ = mapCount;
        return;
    }
    const std::int64_t added = mapCount - mapsCounted_;
    mapsCounted_ = mapCount;
    spend(added * MapLoadUnits, MapBudgetMessage);
}

}  // namespace yeb
