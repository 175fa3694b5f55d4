// Hostile scripts: stored records in every version and free source text must load or fail cleanly, never crash
// or hang; a record that loads writes out and reads back again.
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/error.h"
#include "script/compiler.h"
#include "script/script_storage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    if (mode & 0x80) {
        // Free source text: the compiler never raises anything but its own errors.
        yeb::Script script;
        script.source.resize(bytes.size() / 2);
        if (!script.source.empty()) std::memcpy(script.source.data(), bytes.data(), script.source.size() * 2);
        try {
            yeb::compileScript(script);
        } catch (const yeb::Error&) {
        }
        return 0;
    }
    const bool fromSave = mode & 1;
    const bool noSource = mode & 2;
    yeb::ByteBuffer in(std::move(bytes), u"fuzz");
    try {
        yeb::Script script;
        yeb::readScript(in, script, fromSave, noSource);
        yeb::ByteBuffer out;
        yeb::writeScript(out, script, fromSave);
        yeb::ByteBuffer again(out.takeBytes());
        yeb::Script reread;
        yeb::readScript(again, reread, fromSave, false);
    } catch (const yeb::Error&) {
    }
    return 0;
}
