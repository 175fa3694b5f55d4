/*
 * Settles a reference's index once no record matched its identifier.
 */
#include "data/record_id.h"

namespace yeb {

std::int32_t unmatchedReferenceIndex(std::int32_t index, const RecordId& id) {
    if (!id.isZero()) return UnresolvedRecord;
    return index == UnresolvedRecord ? NoRecord : index;
}

}  // namespace yeb
