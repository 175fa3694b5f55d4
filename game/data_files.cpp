#include "game/data_files.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <iterator>
#include <optional>
#include <span>
#include <system_error>
#include <unordered_map>

#include "base/error.h"
#include "base/file_calls.h"
#include "base/regular_file.h"
#include "base/text.h"
#include "game/data_file.h"
#include "mathlib/binding/math_library.h"

namespace yeb {

namespace {

constexpr std::int32_t StatsCopyBefore = 100387;

// Built in one string: every entry of every kind is named this way, so the name is made thousands of times.
std::u16string entryName(std::int32_t index, std::u16string_view extension) {
    std::array<char16_t, 32> units;
    std::array<char, 12> digits;
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), index).ptr;
    const auto count = static_cast<std::size_t>(end - digits.data());
    if (count + 1 + extension.size() > units.size()) return toText(index) + u"." + std::u16string(extension);
    std::copy(static_cast<const char*>(digits.data()), end, units.data());
    units[count] = u'.';
    std::copy(extension.begin(), extension.end(), units.data() + count + 1);
    return std::u16string(units.data(), count + 1 + extension.size());
}

// The numbered entries of one kind: the container's position of "<n>.<extension>" for n from 0 to the last
// before the first missing number.
struct NumberedKind {
    std::u16string_view extension;
    std::span<const int> entries;
    std::int32_t upper() const { return static_cast<std::int32_t>(entries.size()) - 1; }

    // The name of entry n. The loops ask for the names in order, so each is the one before counted up in
    // place, without making the number into text again.
    std::u16string nameOf(std::int32_t n) {
        if (n == 0 || n != named + 1) {
            name = entryName(n, extension);
        } else {
            std::size_t digit = name.size() - extension.size() - 1;  // behind the last digit
            while (digit > 0 && name[digit - 1] == u'9') name[--digit] = u'0';
            if (digit == 0) {
                name.insert(name.begin(), u'1');
            } else {
                ++name[digit - 1];
            }
        }
        named = n;
        return name;
    }
    std::u16string name;  // of entry named
    std::int32_t named = -1;
    // Whether the entries are read by their position in the container: asked of the reader once per kind,
    // not once per record. -1 until asked.
    std::int8_t byPosition = -1;
};

// The numbered entries "<n>.<extension>" of the container, for every kind at once. Probing "0.<extension>",
// "1.<extension>", ... costs a lookup per record on top of the one that reads it; one pass over the container's
// names costs less. A number is read as the loaders write it: decimal, without sign or leading zero, in the
// same letter folding as the container's lookups, and the first entry of a name is the one kept.
class NumberedEntries {
  public:
    explicit NumberedEntries(const Resources& resources) {
        // No run of numbers from 0 is longer than the container has entries.
        const auto limit = static_cast<std::uint32_t>(resources.size());
        for (int index = 0; index < resources.size(); ++index) {
            const std::u16string_view name = resources[index].name;
            std::size_t at = 0;
            std::uint32_t number = 0;
            for (; at < name.size(); ++at) {
                const char16_t c = lowerChar(name[at]);
                if (c < u'0' || c > u'9') break;
                if (at == 1 && number == 0) break;  // a leading zero
                number = number * 10 + static_cast<std::uint32_t>(c - u'0');
                if (number >= limit) break;
            }
            if (at == 0 || at == name.size() || lowerChar(name[at]) != u'.' || number >= limit) continue;
            const std::optional<std::uint64_t> key = packed(name.substr(at + 1));
            if (!key) continue;
            std::vector<int>& entries = entries_[*key];
            if (number >= entries.size()) entries.resize(std::max<std::size_t>(number + 1, 2 * entries.size()), -1);
            if (entries[number] < 0) entries[number] = index;
        }
    }

    NumberedKind kind(std::u16string_view extension) const {
        const std::optional<std::uint64_t> key = packed(extension);
        const auto found = key ? entries_.find(*key) : entries_.end();
        if (found == entries_.end()) return {extension, {}, {}, -1, -1};
        const std::vector<int>& entries = found->second;
        std::size_t n = 0;
        while (n < entries.size() && entries[n] >= 0) ++n;
        return {extension, std::span<const int>(entries.data(), n), {}, -1, -1};
    }

  private:
    // An extension of one to four units, lower-cased, as one number; none for any other (no kind has one).
    static std::optional<std::uint64_t> packed(std::u16string_view extension) {
        if (extension.empty() || extension.size() > 4) return std::nullopt;
        std::uint64_t key = 0;
        for (const char16_t c : extension) key = (key << 16) | lowerChar(c);
        return key;
    }

    std::unordered_map<std::uint64_t, std::vector<int>> entries_;  // by extension, by number; -1 none
};

// The reader entriesFromMemory makes. The data-file loop, which has found its entries in the same container,
// reads them by their position through it and spares a lookup by name per record.
class ContainerEntries {
  public:
    ContainerEntries(const Resources& resources, std::u16string containerName)
        : resources_(&resources), container_(std::move(containerName)) {}

    void operator()(std::u16string_view name, const EntryRead& read) const {
        const int index = resources_->findResource(name);
        if (index < 0) {
            std::u16string message = u"\"";
            message += name;
            message += u"\" is missing from the game file \"";
            message += container_;
            message += u"\".";
            raise(err::FileNotFound, message);
        }
        ByteBuffer::readBorrowed((*resources_)[index].data, std::u16string(name), read);
    }

    bool reads(const Resources& resources) const { return resources_ == &resources; }

  private:
    const Resources* resources_;
    std::u16string container_;
};

// Calls read with a buffer over entry n of kind, its name the source, as the reader gives it.
template <class Read>
void readNumbered(const DataFileLoading& loading, NumberedKind& kind, std::int32_t n, Read&& read) {
    if (kind.byPosition < 0) {
        const ContainerEntries* container = loading.readEntry.target<ContainerEntries>();
        kind.byPosition = container != nullptr && container->reads(loading.resources) ? 1 : 0;
    }
    if (kind.byPosition != 0) {
        // The entries lie apart in memory, and a record is read in less time than its first bytes take to
        // arrive: the next entry's head is asked for while this one is read.
        const auto next = static_cast<std::size_t>(n) + 1;
        if (next < kind.entries.size()) {
            // Within the entry's bytes: a pointer past them, or into an empty one, would not be valid.
            const std::vector<std::uint8_t>& head = loading.resources[kind.entries[next]].data;
            for (std::size_t at = 0; at < head.size() && at < 256; at += 64) __builtin_prefetch(head.data() + at);
        }
        // The name made straight into the buffer's source: a string moved on costs as much as the copy.
        ByteBuffer::readBorrowed(loading.resources[kind.entries[static_cast<std::size_t>(n)]].data, kind.nameOf(n),
                                 read);
    } else {
        loading.readEntry(kind.nameOf(n), read);
    }
}

// table emptied and room made for the records of kind; the last number of kind.
template <class Record>
std::int32_t countKind(std::vector<Record>& table, const NumberedKind& kind) {
    table.clear();
    table.reserve(kind.entries.size());
    return kind.upper();
}

// Rebuilds table from the entries "0.<extension>", "1.<extension>", ... up to the first missing number,
// read(entry) giving each record in order.
template <class Record, class Read>
void loadKind(std::vector<Record>& table, const DataFileLoading& loading, const NumberedEntries& numbered,
              std::u16string_view extension, Read read) {
    NumberedKind kind = numbered.kind(extension);
    const std::int32_t upper = countKind(table, kind);
    for (std::int32_t i = 0; i <= upper; ++i) {
        readNumbered(loading, kind, i, [&](ByteBuffer& entry) { table.push_back(read(entry)); });
    }
}

// The same for records read in place into the table, read(entry, record) filling a fresh record: a tile set
// read whole and then moved into the table cost a move of each of its 64 tiles, an item one of each of its
// scripts. A record that fails to read leaves the table as it was.
template <class Record, class Read>
void loadKindInPlace(std::vector<Record>& table, const DataFileLoading& loading, const NumberedEntries& numbered,
                     std::u16string_view extension, Read read) {
    NumberedKind kind = numbered.kind(extension);
    const std::int32_t upper = countKind(table, kind);
    for (std::int32_t i = 0; i <= upper; ++i) {
        readNumbered(loading, kind, i, [&](ByteBuffer& entry) {
            Record& record = table.emplace_back();
            try {
                read(entry, record);
            } catch (...) {
                table.pop_back();
                throw;
            }
        });
    }
}

void loadCharacterPieces(GameData& data, const DataFileLoading& loading, const NumberedEntries& numbered,
                         HeldNumbers& held) {
    auto& pieces = data.characterPieces;
    for (int kind = 0; kind < PieceKindCount; ++kind) {
        if (kind == ArmsPiece || kind == SleevesPiece) continue;
        // Arms ride in the body files and sleeves in the shirt files: their tables follow those kinds.
        const int trailingKind = kind == BodyPiece ? ArmsPiece : kind == ShirtPiece ? SleevesPiece : -1;
        const std::u16string extension = u"yc" + toText(kind);
        auto& table = pieces[static_cast<std::size_t>(kind)];
        NumberedKind numberedKind = numbered.kind(extension);
        const std::int32_t upper = countKind(table, numberedKind);
        // Older bodies and shirts carry none: their arms and sleeves stay fresh records.
        if (trailingKind >= 0) {
            pieces[static_cast<std::size_t>(trailingKind)].assign(static_cast<std::size_t>(upper + 1),
                                                                  CharacterPiece{});
        }
        const std::span<const CharacterPiece> bodies =
            kind == BodyPiece ? std::span<const CharacterPiece>() : pieces[BodyPiece];
        for (std::int32_t i = 0; i <= upper; ++i) {
            readNumbered(loading, numberedKind, i, [&](ByteBuffer& entry) {
                // Read in place; a piece that fails to read leaves its table and the trailing record as they
                // were.
                CharacterPiece& piece = table.emplace_back();
                CharacterPiece* trailing =
                    trailingKind >= 0 ? &pieces[static_cast<std::size_t>(trailingKind)][static_cast<std::size_t>(i)]
                                      : nullptr;
                try {
                    readCharacterPieceFile(entry, kind, bodies, piece, trailing, &held);
                } catch (...) {
                    table.pop_back();
                    if (trailing != nullptr) *trailing = CharacterPiece{};
                    throw;
                }
            });
        }
    }
}

void loadFonts(GameData& data, const DataFileLoading& loading, const NumberedEntries& numbered, HeldNumbers& held) {
    NumberedKind kind = numbered.kind(u"yfo");
    const std::int32_t upper = countKind(data.fonts, kind);
    data.glyphTables.clear();
    data.glyphTables.reserve(data.fonts.capacity());
    for (std::int32_t i = 0; i <= upper; ++i) {
        readNumbered(loading, kind, i, [&](ByteBuffer& entry) {
            // Read in place; a font that fails to read leaves both tables as they were.
            Font& font = data.fonts.emplace_back();
            GlyphTable& glyphs = data.glyphTables.emplace_back();
            try {
                readFontFile(entry, font, glyphs, &held);
            } catch (...) {
                data.fonts.pop_back();
                data.glyphTables.pop_back();
                throw;
            }
        });
    }
}

// The game information of old games holds a table nothing uses: an int32 n, then n + 1 records of 32 bytes.
void skipUnusedTable(ByteBuffer& gameInformation) {
    constexpr std::size_t RecordBytes = 32;
    const std::int32_t upper = gameInformation.readUpperBound(RecordBytes);
    std::array<std::uint8_t, RecordBytes> skipped;
    for (std::int32_t i = 0; i <= upper; ++i) gameInformation.readBytes(skipped);
}

// Copies of files from the folder "System" beside the game's folder, for the editor; nothing reads them
// and every failure is ignored. Only a regular file is copied, and the copy takes the name whole, as every
// file the program replaces does.
void copyFromSystemFolder(const std::filesystem::path& gameFolder, std::initializer_list<const char*> names) {
    const std::filesystem::path systemFolder = gameFolder / ".." / "System";
    const FileCalls calls = systemFileCalls();
    for (const char* name : names) {
        std::vector<std::uint8_t> bytes;
        try {
            bytes = readRegularFile(systemFolder / name, calls);
        } catch (const std::exception&) {
            continue;
        }
        replaceFileAtomically(calls, gameFolder / name, bytes, ".tmp");
    }
}

bool fileExists(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

// Items of old files store the table index of their bullet look and of their ammunition. An index outside
// its table means none.
void checkStoredIndices(GameData& data, std::vector<std::u16string>& messageLog) {
    const auto outside = [](std::int32_t index, std::size_t tableSize) {
        return index < UnresolvedRecord || (index >= 0 && static_cast<std::size_t>(index) >= tableSize);
    };
    for (std::size_t i = 0; i < data.itemTypes.size(); ++i) {
        ItemType& item = data.itemTypes[i];
        std::u16string wrong;
        if (outside(item.bulletLook, data.dynamicObjectTypes.size())) {
            wrong = u"bullet look " + toText(item.bulletLook);
            item.bulletLook = NoRecord;
        }
        if (outside(item.ammunition, data.itemTypes.size())) {
            wrong += (wrong.empty() ? u"" : u", ") + (u"ammunition " + toText(item.ammunition));
            item.ammunition = NoRecord;
        }
        if (!wrong.empty()) {
            messageLog.push_back(entryName(static_cast<std::int32_t>(i), u"yit") + u": no such " + wrong +
                                 u"; the item has none.");
        }
    }
}

}  // namespace

EntryReader entriesFromMemory(const Resources& resources, std::u16string containerName) {
    return ContainerEntries(resources, std::move(containerName));
}

ByteBuffer copyEntry(const EntryReader& readEntry, std::u16string_view name) {
    ByteBuffer copy;
    readEntry(name, [&copy](ByteBuffer& entry) { copy = entry; });
    return copy;
}

ColourLerp colourLerpOf(MathLibrary& math) {
    return ColourLerp(math);
}

void loadDataFiles(GameData& data, const DataFileLoading& loading, ByteBuffer& gameInformation,
                   std::int32_t gameInformationVersion, HeldNumbers& held) {
    const NumberedEntries numbered(loading.resources);
    loadKind(data.soundResources, loading, numbered, u"yso",
             [&held](ByteBuffer& entry) { return readSoundFile(entry, &held); });
    for (int kind = 0; kind < TilesetKindCount; ++kind) {
        loadKindInPlace(data.tilesets[static_cast<std::size_t>(kind)], loading, numbered, u"yt" + toText(kind),
                        [&held](ByteBuffer& entry, Tileset& tileset) { readTilesetFile(entry, tileset, &held); });
    }
    loadCharacterPieces(data, loading, numbered, held);
    loadKind(data.doorTypes, loading, numbered, u"ydo",
             [&held](ByteBuffer& entry) { return readDoorTypeFile(entry, &held); });
    loadKind(data.vehicleTypes, loading, numbered, u"yve",
             [&held](ByteBuffer& entry) { return readVehicleTypeFile(entry, &held); });
    const ItemTypeTables itemTables{data.soundResources, data.statDefinitions, data.characterPieces[BodyPiece]};
    loadKindInPlace(data.itemTypes, loading, numbered, u"yit",
                    [&](ByteBuffer& entry, ItemType& item) { readItemTypeFile(entry, itemTables, item, &held); });
    loadKindInPlace(data.dynamicObjectTypes, loading, numbered, u"ydy",
                    [&](ByteBuffer& entry, DynamicObjectType& type) {
                        readDynamicObjectTypeFile(entry, loading.colourLerp, type, &held);
                    });
    loadKind(data.sceneryTypes, loading, numbered, u"yro",
             [&held](ByteBuffer& entry) { return readSceneryTypeFile(entry, &held); });
    if (gameInformationVersion < UnusedTableBefore) skipUnusedTable(gameInformation);
    loadKind(data.turretTypes, loading, numbered, u"ytu",
             [&held](ByteBuffer& entry) { return readTurretTypeFile(entry, &held); });
    if (!fileExists(loading.gameFolder / "0.yfo")) copyFromSystemFolder(loading.gameFolder, {"0.yfo", "1.yfo"});
    loadFonts(data, loading, numbered, held);
    checkStoredIndices(data, loading.messageLog);
}

void loadStatistics(GameData& data, const DataFileLoading& loading, std::int32_t gameInformationVersion) {
    if (!fileExists(loading.gameFolder / "STATS.ydt") || gameInformationVersion < StatsCopyBefore) {
        copyFromSystemFolder(loading.gameFolder, {"STATS.ydt"});
    }
    loading.readEntry(u"STATS.ydt", [&data](ByteBuffer& entry) {
        loadStatsFile(entry.takeBytes(), data.statDefinitions, data.globalScripts);
    });
}

}  // namespace yeb
