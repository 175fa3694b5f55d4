/*
 * Turns look records into numbered container entries and a map's cloud settings into header
 * fields. packLooks declares each record's name in the shared sources and packClouds looks a map's
 * names up there, so the looks must be packed first. Values that break a rule checked here end in
 * a SourceError naming the file.
 */
#include "pack_weather.h"

#include <utility>
#include <vector>

#include "support/data_file_writer.h"

namespace yeb::demo {
namespace {

// A pair of numbers under key, the least first.
template <typename T>
std::pair<T, T> rangeField(const Json& record, const char* key, std::pair<T, T> fallback, const std::string& file) {
    // The fallback passes through the same check as given values. Two equal numbers are accepted:
    // [64, 64] fixes the value.
    const auto values = field(record, key, std::vector<T>{fallback.first, fallback.second});
    if (values.size() != 2 || values[1] < values[0])
        throw SourceError(file + ": \"" + key + "\" is the least and the most, in that order");
    return {values[0], values[1]};
}

}  // namespace

void packLooks(DemoSources& sources, PackedEntries& out, const std::string& file) {
    int index = 0;
    for (const Json& record : sources.document(file)) {
        const auto name = required<std::string>(record, "name");
        sources.declare("look", name, file);
        test::DynamicObjectTypeSpec look;
        look.id = recordId("look", name);
        look.name = utf16(name);
        test::DynamicObjectFrameSpec& frame = look.frames.front();
        frame.image = sources.asset(required<std::string>(record, "picture"));
        const auto size = required<std::vector<std::int32_t>>(record, "size");
        if (size.size() != 2 || size[0] < 1 || size[1] < 1)
            throw SourceError(file + ": a look's size is its picture's width and height");
        frame.width = size[0];
        frame.height = size[1];
        out.add(std::to_string(index++) + ".ydy", test::writeDynamicObjectTypeFile(look));
    }
}

void packClouds(const DemoSources& sources, const Json& map, test::MapHeaderSpec& header, const std::string& file) {
    // Set before the early return, so a map without clouds still gets definite bytes: opacity 255
    // to 255 and neither flip.
    header.cloudBytes = {255, 255, 0, 0};
    if (!map.contains("clouds")) return;
    const Json& clouds = map.at("clouds");
    const auto looks = required<std::vector<std::string>>(clouds, "looks");
    // An empty list would make the modulo below divide by zero. Two looks A and B fill the slots
    // as A, B, A, so A is drawn about twice as often.
    if (looks.empty() || looks.size() > 3) throw SourceError(file + ": clouds have one to three looks");
    // The runtime picks one of the three slots at random for each cloud; unused slots repeat the looks given.
    for (std::size_t slot = 0; slot < 3; ++slot)
        header.cloudLooks[slot] = test::refTo(sources.idOf("look", looks[slot % looks.size()], file));
    header.cloudDensity = required<float>(clouds, "perCell");
    if (!(header.cloudDensity > 0.0f && header.cloudDensity <= 1.0f))
        throw SourceError(file + ": clouds stand more than 0 and at most 1 to a cell");
    header.cloudDirection = field(clouds, "direction", 0.0f);
    const auto [slowest, fastest] = rangeField(clouds, "speed", std::pair{0.01f, 0.02f}, file);
    header.cloudSpeedMin = slowest;
    header.cloudSpeedMax = fastest;
    const auto [faintest, densest] = rangeField(clouds, "opacity", std::pair{64, 96}, file);
    // rangeField has put the two in order, so one test at each end covers both. Unchecked, 256
    // would narrow to 0.
    if (faintest < 0 || densest > 255) throw SourceError(file + ": a cloud's opacity is 0 to 255");
    header.cloudBytes = {static_cast<std::uint8_t>(faintest), static_cast<std::uint8_t>(densest),
                         static_cast<std::uint8_t>(field(clouds, "flipDown", false) ? 1 : 0),
                         static_cast<std::uint8_t>(field(clouds, "flipAcross", true) ? 1 : 0)};
}

}  // namespace yeb::demo
