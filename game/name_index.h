#pragma once
// The index by which a script's name for an object on a map (a character, a vehicle, a door ...) is found
// without reading every name of the list. Names compare trimmed of spaces and without regard to case; among
// equal names the entry with the highest index is the one found, exactly as the plain scan from the top of the
// list down finds it.
//
// The index is derived from the lists and kept by each map, the party's slot included. Whoever writes the name
// of an indexed entry, appends an entry or removes one (script members, world operations, the readers) tells
// the index in the same step; a list that changed length without a word is taken up again at its next lookup.
// A checked build (YEB_CHECKED_QUERIES) compares every lookup with the plain scan and stops the program at the
// first difference, so a writer that forgets is found by the tests.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/map.h"

namespace yeb {

enum class NamedKind : std::uint8_t { Character, Vehicle, Turret, Spawn, Zone, Door, DynamicObject, Light, Field };

constexpr NamedKind namedKind(const Character&) {
    return NamedKind::Character;
}
constexpr NamedKind namedKind(const Vehicle&) {
    return NamedKind::Vehicle;
}
constexpr NamedKind namedKind(const Turret&) {
    return NamedKind::Turret;
}
constexpr NamedKind namedKind(const Spawn&) {
    return NamedKind::Spawn;
}
constexpr NamedKind namedKind(const Zone&) {
    return NamedKind::Zone;
}
constexpr NamedKind namedKind(const Door&) {
    return NamedKind::Door;
}
constexpr NamedKind namedKind(const DynamicObject&) {
    return NamedKind::DynamicObject;
}
constexpr NamedKind namedKind(const Light&) {
    return NamedKind::Light;
}
constexpr NamedKind namedKind(const Field&) {
    return NamedKind::Field;
}

// A name in the form names are compared in: trimmed of spaces and lower-cased.
std::u16string nameKey(std::u16string_view name);

// Whether nameKey(name) is `key`, found without making the key.
bool hasNameKey(std::u16string_view name, std::u16string_view key);

// nameKey made in place for a name of the usual length, so that finding a name by a script's text allocates
// nothing; a longer name's key is made as nameKey makes it.
class NameKey {
  public:
    explicit NameKey(std::u16string_view name);
    NameKey(const NameKey&) = delete;
    NameKey& operator=(const NameKey&) = delete;

    std::u16string_view view() const { return view_; }

  private:
    static constexpr std::size_t Held = 32;
    char16_t held_[Held];
    std::u16string long_;
    std::u16string_view view_;
};

// A key (as nameKey gives it) with its hash, made once for a key that is looked up on map after map or line
// after line: the lookup then only probes each map's index.
struct HashedKey {
    std::u16string_view key;
    std::size_t hash = 0;
};
HashedKey hashedKey(std::u16string_view key);

// Entry `index` of `kind` on the map was named, renamed, appended or removed.
void noteNamed(Map& m, NamedKind kind, std::int32_t index);

// The map's lists were read or replaced as a whole (a map, a saved game or the party loaded).
void reindexNames(Map& m);

enum class NameScan { Index, Full };

// The highest index of `kind` on the map whose name has the key `key` (as nameKey gives it); -1 when no entry
// has. Index looks it up, Full reads every name as the plain scan does.
std::int32_t findNamedBy(NameScan scan, Map& m, NamedKind kind, std::u16string_view key);
std::int32_t findNamedBy(NameScan scan, Map& m, NamedKind kind, const HashedKey& key);

// The index's answer; a checked build also runs the full scan and stops the program at any difference.
std::int32_t findNamed(Map& m, NamedKind kind, std::u16string_view key);
// The same with the key's hash made beforehand; a checked build also checks the hash against the key.
std::int32_t findNamed(Map& m, NamedKind kind, const HashedKey& key);

}  // namespace yeb
