#include "data/byte_buffer_sync.h"

#include "base/text.h"
#include "base/variant_text.h"

namespace yeb {

std::u16string heldNumbersNotice(const HeldNumbers& held) {
    if (held.count <= 1) return held.first;
    // The first's sentence goes on with the others.
    const long long more = held.count - 1;
    return held.first.substr(0, held.first.size() - 1) + u"; " + toText(more) +
           (more == 1 ? u" more number" : u" more numbers") + u" held likewise.";
}

double FieldReader::held(const char* name, double value, StoredNumber is, std::size_t at) const {
    if (form_.held == nullptr || is.check != StoredNumber::Check::Within || !std::isfinite(value)) refuse(name, at);
    const double bound = std::copysign(quantityBound(is.kind), value);
    HeldNumbers& held = *form_.held;
    if (held.count++ == 0) {
        held.first = buffer_.located(at, fromUtf8(name) + u" " + doubleToText(value) + u" is out of range, held at " +
                                             doubleToText(bound) + u",");
    }
    return bound;
}

void FieldReader::refuse(const char* name, std::size_t at) const {
    const std::u16string what = fromUtf8(name) + u" is out of range";
    if (!form_.saved) buffer_.failAt(err::Overflow, what, at);
    const std::u16string scope = buffer_.scopeText();
    raise(err::Overflow, u"Saved game: " + (scope.empty() ? what : scope + u'.' + what));
}

}  // namespace yeb
