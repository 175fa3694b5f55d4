/*
 * Deals with numbers that failed a field reader's check: held() returns the bound to keep and
 * notes it in HeldNumbers, or passes to refuse(), which raises. heldNumbersNotice() later makes
 * one line of those notes.
 */
#include "data/byte_buffer_sync.h"

#include "base/text.h"
#include "base/variant_text.h"

namespace yeb {

std::u16string heldNumbersNotice(const HeldNumbers& held) {
    if (held.count <= 1) return held.first;
    // The first's sentence goes on with the others.
    const long long more = held.count - 1;
    // Drops the full stop that located() put at the end; a count of 3 adds "; 2 more numbers held
    // likewise."
    return held.first.substr(0, held.first.size() - 1) + u"; " + toText(more) +
           (more == 1 ? u" more number" : u" more numbers") + u" held likewise.";
}

double FieldReader::held(const ByteBuffer& buffer, StoredForm form, const char* name, double value, StoredNumber is,
                         std::size_t at) {
    if (form.held == nullptr || is.check != StoredNumber::Check::Within || !std::isfinite(value)) {
        refuse(buffer, form, name, at);
    }
    // The bound takes the value's sign: with a bound of 1000, -5000 becomes -1000.
    const double bound = std::copysign(quantityBound(is.kind), value);
    HeldNumbers& held = *form.held;
    // Only the first number held pays for a text.
    if (held.count++ == 0) {
        held.first = buffer.located(at, fromUtf8(name) + u" " + doubleToText(value) + u" is out of range, held at " +
                                            doubleToText(bound) + u",");
    }
    return bound;
}

void FieldReader::refuse(const ByteBuffer& buffer, StoredForm form, const char* name, std::size_t at) {
    const std::u16string what = fromUtf8(name) + u" is out of range";
    if (!form.saved) buffer.failAt(err::Overflow, what, at);
    const std::u16string scope = buffer.scopeText();
    raise(err::Overflow, u"Saved game: " + (scope.empty() ? what : scope + u'.' + what));
}

}  // namespace yeb
