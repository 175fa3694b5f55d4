// Hostile dynamic-object type files, expanded with the math library's colour interpolation.
#include <cstdint>
#include <span>
#include <vector>

#include "base/error.h"
#include "game/data_files.h"
#include "game/dynamic_object_type_file.h"
#include "mathlib/binding/math_library.h"

// Reads the input as one type file and drops a yeb::Error as a refusal, while any other exception
// ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // Made once, on the first input, and outside the try, so a failure here is not mistaken for a
    // refused file.
    static yeb::MathLibrary math(yeb::MathLibrary::besideProgram());
    static const yeb::ColourLerp colourLerp = yeb::colourLerpOf(math);
    try {
        yeb::ByteBuffer::readBorrowed(std::span<const std::uint8_t>(data, size), u"0.ydy", [&](yeb::ByteBuffer& file) {
            yeb::DynamicObjectType type;
            yeb::HeldNumbers held;
            yeb::readDynamicObjectTypeFile(file, colourLerp, type, &held);
        });
    } catch (const yeb::Error&) {
    }
    return 0;
}
