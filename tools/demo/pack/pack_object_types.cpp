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
    packNumbered<DynamicObjectTypeSpec>(
        sources, out, file, "look", ".ydy",
        [&](const Json& record, DynamicObjectTypeSpec& look) {
            // One frame: the runtime centres it on the look's origin and sizes its bounds from it. A picture of
            // cells side by side plays them one after another; the size is one cell's.
            DynamicObjectFrameSpec& frame = look.frames.at(0);
            frame.image = sources.asset(required<std::string>(record, "image"));
            const auto [width, height] = sizeField(record, file);
            frame.width = width;
            frame.height = height;
            const std::int32_t cells = field(record, "cells", 1);
            if (cells < 1 || cells > 255) throw SourceError(file + ": a look has 1 to 255 cells");
            frame.columns = frame.cells = static_cast<std::uint8_t>(cells);
            frame.cellMs = field(record, "cellMs", 100);
            if (frame.cellMs < 1) throw SourceError(file + ": a look's cellMs is 1 or more");
        },
        writeDynamicObjectTypeFile);
}

void packVehicleTypes(DemoSources& sources, PackedEntries& out, const std::string& file) {
    packNumbered<VehicleTypeSpec>(
        sources, out, file, "vehicle", ".yve",
        [&](const Json& record, VehicleTypeSpec& vehicle) {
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
        },
        writeVehicleTypeFile);
}

void packTurretTypes(DemoSources& sources, PackedEntries& out, const std::string& file) {
    packNumbered<TurretTypeSpec>(
        sources, out, file, "turret", ".ytu",
        [&](const Json& record, TurretTypeSpec& turret) {
            // The turning top, then the base it stands on.
            const auto images = pictureNames(record, "images", turret.images.size(), file);
            for (std::size_t i = 0; i < images.size(); ++i) turret.images[i] = sources.asset(images[i]);
            const auto [width, height] = sizeField(record, file);
            turret.width = width;
            turret.height = height;
            // Pivot x, pivot height, muzzle offset, and the top's size: the top turns about the base's middle.
            turret.geometry = {width / 2, height / 2, field(record, "muzzleOffset", 0), width, height};
            turret.rect = {0, 0, width, height};
        },
        writeTurretTypeFile);
}

}  // namespace yeb::demo
