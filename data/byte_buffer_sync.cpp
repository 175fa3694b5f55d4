#include "data/byte_buffer_sync.h"

#include "base/text.h"

namespace yeb {

void FieldReader::refuse(const char* name, std::size_t at) const {
    const std::u16string what = fromUtf8(name) + u" is out of range";
    if (!form_.saved) buffer_.failAt(err::Overflow, what, at);
    const std::u16string scope = buffer_.scopeText();
    raise(err::Overflow, u"Saved game: " + (scope.empty() ? what : scope + u'.' + what));
}

}  // namespace yeb
