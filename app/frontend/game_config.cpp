/*
 * Turns one entry of the resource container into an ini file held in memory, so that each later
 * lookup needs only a key and the value to fall back on.
 */
#include "app/frontend/game_config.h"

namespace yeb {

namespace {
constexpr std::u16string_view Section = u"Main Menu";
}  // namespace

GameConfig GameConfig::fromResources(const Resources& resources) {
    const int index = resources.findResource(u"DATA.INI");
    if (index < 0) return {};
    // Only borrowed here: the constructor copies the bytes into a string, so the result can
    // outlive resources.
    const std::vector<std::uint8_t>& data = resources[index].data;
    return GameConfig(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::u16string GameConfig::readString(std::u16string_view key, std::u16string_view defaultValue) const {
    return file_.readString(Section, key, defaultValue);
}

std::int32_t GameConfig::readInt(std::u16string_view key, std::int32_t defaultValue) const {
    return file_.readInt(Section, key, defaultValue);
}

}  // namespace yeb
