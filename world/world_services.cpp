/*
 * Implements a world service whose methods here all end in refuse, which raises a custom error
 * naming the act, so a change attempted during a read stops at the call. The object has no state,
 * so one shared instance serves every caller.
 */
#include "world/world_services.h"

#include "base/error.h"

namespace yeb {
namespace {

// Must not come back: runScript, random and layoutText have no return statement after it and would
// run off their end.
[[noreturn]] void refuse(std::u16string_view what) {
    raise(err::Custom, u"The world was asked to " + std::u16string(what) + u" while only being read.");
}

}  // namespace

Variant ReadOnlyWorld::runScript(const ScriptRun&) {
    refuse(u"run a script");
}

float ReadOnlyWorld::random() {
    refuse(u"draw a random number");
}

void ReadOnlyWorld::speak(std::u16string_view, std::int32_t) {
    refuse(u"speak");
}

void ReadOnlyWorld::updateCameraTarget() {
    refuse(u"move the camera");
}

void ReadOnlyWorld::recalcView(bool, bool) {
    refuse(u"recalculate the view");
}

void ReadOnlyWorld::playChannel(std::int32_t) {
    refuse(u"play a channel");
}

void ReadOnlyWorld::playSound(std::int32_t) {
    refuse(u"play a sound");
}

LaidOutText ReadOnlyWorld::layoutText(std::int32_t, std::u16string_view, std::int32_t) {
    refuse(u"lay out text");
}

void ReadOnlyWorld::postMessage(std::u16string_view) {
    refuse(u"post a message");
}

void ReadOnlyWorld::logError(std::u16string_view) {
    refuse(u"log an error");
}

void ReadOnlyWorld::placeWeather(std::int32_t) {
    refuse(u"place weather");
}

ReadOnlyWorld& readOnlyWorld() {
    static ReadOnlyWorld world;
    return world;
}

}  // namespace yeb
