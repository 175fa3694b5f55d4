/*
 * Keeps a table of levels by statistics in one vector, row after row; both forms of at() go
 * through position(), which checks the subscripts first.
 */
#include "game/players.h"

#include "base/error.h"

namespace yeb {

LevelTable::LevelTable(std::int32_t firstLevel, std::int32_t levelCount, std::int32_t statCount)
    : firstLevel_(firstLevel),
      levelCount_(levelCount),
      statCount_(statCount),
      values_(static_cast<std::size_t>(levelCount) * static_cast<std::size_t>(statCount)) {}

std::size_t LevelTable::position(std::int32_t level, std::int32_t statistic) const {
    // Taken in 64 bits so that no level can overflow the subtraction. With firstLevel 5 and
    // statCount 3, level 7 and statistic 1 give row 2 and element 7.
    const std::int64_t row = static_cast<std::int64_t>(level) - firstLevel_;
    if (row < 0 || row >= levelCount_ || statistic < 0 || statistic >= statCount_) raise(err::Subscript);
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(statCount_) + static_cast<std::size_t>(statistic);
}

std::int32_t& LevelTable::at(std::int32_t level, std::int32_t statistic) {
    return values_[position(level, statistic)];
}

const std::int32_t& LevelTable::at(std::int32_t level, std::int32_t statistic) const {
    return values_[position(level, statistic)];
}

}  // namespace yeb
