#include "game/data_file.h"

#include <cstring>
#include <utility>

#include "base/error.h"
#include "base/text.h"

namespace yeb {

DataFile openDataFile(ByteBuffer& file) {
    const std::int32_t version = file.readInt32();
    if (version > CurrentFileVersion) raise(err::Custom, u"Resource is too new for this version of MapYeb.");
    return DataFile{version, file};
}

void readBlobReplacing(ByteBuffer& buffer, ImageBytes& target) {
    ImageBytes blob = buffer.readBlob();
    if (!blob.empty()) target = std::move(blob);
}

Rect readRect(ByteBuffer& buffer) {
    Rect rect;
    rect.left = buffer.readInt32();
    rect.top = buffer.readInt32();
    rect.right = buffer.readInt32();
    rect.bottom = buffer.readInt32();
    return rect;
}

void failIndex(const ByteBuffer& buffer, std::u16string_view what, std::int64_t value) {
    buffer.failAt(err::Subscript, std::u16string(what) + u" " + toText(value) + u" is out of range", buffer.offset());
}

}  // namespace yeb
