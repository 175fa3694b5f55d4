#include "script/run_budget.h"

#include <algorithm>

#include "base/error.h"

namespace yeb {

void RunBudget::refill(std::int32_t mapCount, std::int64_t workDone) {
    // The units to the next look at the watch carry over from run to run, so that a frame of many short runs
    // looks as often as one long run; a run that ended on a look (its budget spent) starts a whole stretch.
    const std::int64_t toWatch = left_ > 0 ? std::min(left_, WatchUnits) : WatchUnits;
    left_ = ended_ ? -1 : std::min(limit_, toWatch);
    reserve_ = ended_ ? 0 : limit_ - left_;
    textCharacters_ = 0;
    spentOnText_ = spentOnMaps_ = spentOnWork_ = 0;
    mapsCounted_ = mapCount;
    workCounted_ = workDone;
    spentOn_ = LineBudgetMessage;
}

const char16_t* RunBudget::largestSpender() const {
    const std::int64_t lines = limit_ - spentOnText_ - spentOnMaps_ - spentOnWork_;
    const std::int64_t most = std::max({lines, spentOnText_, spentOnMaps_, spentOnWork_});
    if (most == lines) return LineBudgetMessage;
    if (most == spentOnText_) return TextBudgetMessage;
    return most == spentOnMaps_ ? MapBudgetMessage : WorkBudgetMessage;
}

void RunBudget::spend(std::int64_t units) {
    if (ended_) throw RunEnded{};
    if (left_ < 0) raise(err::Custom, spentOn_);
    if (left_ >= units) {
        left_ -= units;
        return;
    }
    const std::int64_t remaining = left_ - units + reserve_;
    // Past a stretch of WatchUnits, or past the budget.
    if (watch_ != nullptr && watch_->endRequested()) {
        ended_ = true;
        left_ = -1;
        reserve_ = 0;
        throw RunEnded{};
    }
    if (remaining < 0) {
        left_ = remaining;
        reserve_ = 0;
        spentOn_ = largestSpender();
        raise(err::Custom, spentOn_);
    }
    left_ = std::min(remaining, WatchUnits);
    reserve_ = remaining - left_;
}

void RunBudget::chargeText() {
    const std::int64_t units = textCharacters_ / TextCharactersPerUnit;
    textCharacters_ %= TextCharactersPerUnit;
    spentOnText_ += units;
    spend(units);
}

void RunBudget::chargeGrowth(std::int32_t mapCount, std::int64_t workDone) {
    const std::int64_t added = std::max(mapCount - mapsCounted_, 0);
    const std::int64_t work = std::max<std::int64_t>(workDone - workCounted_, 0);
    mapsCounted_ = mapCount;
    workCounted_ = workDone;
    spentOnMaps_ += added * MapLoadUnits;
    spentOnWork_ += work;
    spend(added * MapLoadUnits + work);
}

}  // namespace yeb
