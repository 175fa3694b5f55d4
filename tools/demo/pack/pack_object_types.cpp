#include "pack_object_types.h"

#include "support/data_file_writer.h"

namespace yeb::demo {
namespace {

using namespace test;

// A picture's size as width and height in pixels, each 1 to 1024.
std::array<std::int32_t, 2> sizeField(const Json& record, const std::string& file) {
    const auto size = required<std::vector<std::int32_t>>(record, "size");
    if (size.size() != 2 || size[0] < 1 || size[1] < 1 || size[0] > 1024 || size[1] > 1024)
        throw SourceError(file + ": a size is a width and a height, each 1 to 1024 pixels");
    return {size[0], size[1]};
}

// A list of pictures under key, exactly count of them.
std::vector<std::string> pictureNames(const Json& record, const char* key, std::size_t count, const std::string& file) {
    const auto names = required<std::vector<std::string>>(record, key);
    if (names.size() != count)
        throw SourceError(file + ": \"" + key + "\" names " + std::to_string(count) + " pictures (\"\" for none)");
    return names;
}

}  // namespace

void packLooks(DemoSources& sources, PackedEntries& out, const std::string& file) {
    int index = 0;
    for (const Json& record : sources.document(file)) {
        const auto name = required<std::string>(record, "name");
        sources.declare("look", name, file);
        DynamicObjectTypeSpec look;
        look.id = recordId("look", name);
        look.name = utf16(name);
        // One still frame: the runtime centres it on the look's origin and sizes its bounds from it.
        DynamicObjectFrameSpec& frame = look.frames.at(0);
        frame.image = sources.asset(required<std::string>(record, "image"));
        const auto [width, height] = sizeField(record, file);
        frame.width = width;
        frame.height = height;
        out.add(std::to_string(index++) + ".ydy", writeDynamicObjectTypeFile(look));
    }
}

void packVehicleTypes(DemoSources& sources, PackedEntries& out, const std::string& file) {
    int index = 0;
    for (const Json& record : sources.document(file)) {
        const auto name = required<std::string>(record, "name");
        sources.declare("vehicle", name, file);
        VehicleTypeSpec vehicle;
        vehicle.id = recordId("vehicle", name);
        vehicle.name = utf16(name);
        // Shadow, body, overlay and extension.
        const auto images = pictureNames(record, "images", vehicle.images.size(), file);
        for (std::size_t i = 0; i < images.size(); ++i) vehicle.images[i] = sources.asset(images[i]);
        const auto [width, height] = sizeField(record, file);
        vehicle.width = width;
        vehicle.height = height;
        vehicle.acceleration = field(record, "acceleration", 0.0004f);
        vehicle.forwardLimit = field(record, "forwardLimit", 0.15f);
        vehicle.reverseLimit = field(record, "reverseLimit", -0.05f);
        vehicle.turnRate = field(record, "turnRate", 0.002f);
        // A land vehicle rolls on the ground and keeps out of water; without it a vehicle only floats.
        vehicle.movementFlags = field(record, "onLand", false) ? 1 : 0;
        // The outline the cart collides with, in pixels from the top-left corner of its picture.
        for (const auto& point : field(record, "outline", std::vector<std::vector<std::int32_t>>{})) {
            if (point.size() != 2) throw SourceError(file + ": an outline point is x and y");
            vehicle.outline.push_back({point[0], point[1]});
        }
        if (vehicle.outline.size() == 1) throw SourceError(file + ": an outline has no points or at least two");
        out.add(std::to_string(index++) + ".yve", writeVehicleTypeFile(vehicle));
    }
}

void packTurretTypes(DemoSources& sources, PackedEntries& out, const std::string& file) {
    int index = 0;
    for (const Json& record : sources.document(file)) {
        const auto name = required<std::string>(record, "name");
        sources.declare("turret", name, file);
        TurretTypeSpec turret;
        turret.id = recordId("turret", name);
        turret.name = utf16(name);
        // The turning top, then the base it stands on.
        const auto images = pictureNames(record, "images", turret.images.size(), file);
        for (std::size_t i = 0; i < images.size(); ++i) turret.images[i] = sources.asset(images[i]);
        const auto [width, height] = sizeField(record, file);
        turret.width = width;
        turret.height = height;
        // Pivot x, pivot height, muzzle offset, and the top's size: the top turns about the base's middle.
        turret.geometry = {width / 2, height / 2, field(record, "muzzleOffset", 0), width, height};
        turret.rect = {0, 0, width, height};
        out.add(std::to_string(index++) + ".ytu", writeTurretTypeFile(turret));
    }
}

}  // namespace yeb::demo
