#pragma once
// The game's own start-menu configuration: the "Main Menu" section of the DATA.INI entry of the resource
// container, read from memory with the settings-file rules. A container without the entry gives every default.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "data/ini_file.h"
#include "data/resources.h"

namespace yeb {

class GameConfig {
  public:
    GameConfig() = default;
    explicit GameConfig(std::string_view bytes) : file_(std::string(bytes)) {}
    explicit GameConfig(IniFile file) : file_(std::move(file)) {}
    // The DATA.INI entry of resources, or no text at all.
    static GameConfig fromResources(const Resources& resources);

    std::u16string readString(std::u16string_view key, std::u16string_view defaultValue) const;
    std::int32_t readInt(std::u16string_view key, std::int32_t defaultValue) const;

  private:
    IniFile file_;
};

}  // namespace yeb
