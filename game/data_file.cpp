/*
 * Opens a data file by taking its version first, since that shapes how the fields behind it are
 * read.
 */
#include "game/data_file.h"

#include <cstring>
#include <utility>

#include "base/error.h"
#include "base/text.h"

namespace yeb {

DataFile openDataFile(ByteBuffer& file, HeldNumbers* held) {
    // The empty form serves for this one number, as the version the real form needs is not known
    // yet.
    const auto version = FieldReader(file, {}).number<std::int32_t>("version", AnyValue);
    if (version > CurrentFileVersion) raise(err::Custom, u"Resource is too new for this version of MapYeb.");
    return DataFile{version, file, FieldReader(file, StoredForm{.version = version, .saved = false, .held = held})};
}

void readBlobReplacing(ByteBuffer& buffer, ImageBytes& target) {
    // The temporary keeps target's old bytes when the blob is empty or its read throws.
    ImageBytes blob = buffer.readBlob();
    if (!blob.empty()) target = std::move(blob);
}

void failIndex(const ByteBuffer& buffer, std::u16string_view what, std::int64_t value) {
    buffer.failAt(err::Subscript, std::u16string(what) + u" " + toText(value) + u" is out of range", buffer.offset());
}

}  // namespace yeb
