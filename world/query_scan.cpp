/*
 * Reports on standard error which query gave differing results, then aborts the program.
 */
#include "world/query_scan.h"

#include <cstdio>
#include <cstdlib>

#include "base/text.h"

namespace yeb {

void queryMismatch(std::u16string_view query) {
    std::fprintf(stderr, "The %s query within its reach differs from the full scan.\n", toUtf8(query).c_str());
    std::abort();
}

}  // namespace yeb
