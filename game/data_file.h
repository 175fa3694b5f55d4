#pragma once
// What every data file of the container shares: an int32 version in front, refused when newer than this
// runtime, and the fields behind it read with a byte buffer, each number through a field reader that says what
// it is. A data file is an author's, as a map file is: a finite number beyond its kind is held at the kind's
// bound and noted, NaN and the infinities are refused with error 6 naming the file, the field and its offset.
// Loaders read from the file's bytes, so the same code serves the entries of the container, files on disk and
// the fuzzers.
#include <cstdint>
#include <string>
#include <vector>

#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "game/type_common.h"

namespace yeb {

inline constexpr std::int32_t CurrentFileVersion = 100445;

struct DataFile {
    std::int32_t version = 0;
    ByteBuffer& buffer;
    FieldReader in;  // the file's numbers, over buffer
};

// Every type loader takes its file in two forms: the file's bytes and its name, or a buffer over the file at
// offset 0 whose source names it (one readBorrowed gives, over a container entry read in place) and the held
// numbers of the game's data files, which it adds the numbers it holds to. The first form, for tests and
// fuzzers, has nobody to tell of a number held: it refuses every number beyond its kind.
//
// The file as every type loader reads it: the version, and the buffer over the file (at offset 0, its source
// the container entry that names the file in errors) placed behind it; error offsets count from the start of
// the file. A file that ends before its last field fails, however few bytes it lacks.
// A version above 100445 raises -1 "Resource is too new for this version of MapYeb."; a file too short to
// hold its version raises error 62. held: where the numbers held are noted; none refuses them.
DataFile openDataFile(ByteBuffer& file, HeldNumbers* held);

// A blob into target; an empty blob leaves target as it was. A fresh record's target is empty, and most blobs
// of a file (a tile without a picture of its own) are: that case is settled in line.
void readBlobReplacing(ByteBuffer& buffer, ImageBytes& target);
inline void readBlobInto(ByteBuffer& buffer, ImageBytes& target) {
    if (target.empty()) {
        buffer.readBlob(target);  // takes the bytes straight into target's own storage
    } else {
        readBlobReplacing(buffer, target);
    }
}
// Raises error 9 naming the buffer's source and offset: a stored index that points outside its table.
[[noreturn]] void failIndex(const ByteBuffer& buffer, std::u16string_view what, std::int64_t value);

}  // namespace yeb
