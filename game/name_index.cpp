#include "game/name_index.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "base/text.h"

namespace yeb {

namespace {

constexpr std::size_t KindCount = 9;

// Whether two keys are equal, four units at a time: names are short, and a call to compare them, or a loop
// over their units one by one, costs more than the probe that finds them. A key of four units or more ends
// with the four units that end it, read over those compared already.
bool sameKey(std::u16string_view a, std::u16string_view b) {
    const std::size_t size = a.size();
    if (size != b.size()) return false;
    auto sameFour = [&](std::size_t at) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a.data() + at, sizeof x);
        std::memcpy(&y, b.data() + at, sizeof y);
        return x == y;
    };
    if (size < 4) {
        for (std::size_t i = 0; i < size; ++i) {
            if (a[i] != b[i]) return false;
        }
        return true;
    }
    for (std::size_t i = 0; i + 4 < size; i += 4) {
        if (!sameFour(i)) return false;
    }
    return sameFour(size - 4);
}

// Per key, the highest entry that has it. Open addressing over a power of two, probed linearly: a lookup with
// a key hashed beforehand is a mask and a compare or two. A slot holds its key's hash and entry; the key's text
// is the entry's key, which stays true since a key passes to an entry that has it or leaves the table.
class HighestEntries {
  public:
    struct Slot {
        std::size_t hash = 0;
        std::int32_t entry = -1;  // -1: free
    };

    void clear() {
        slots_.clear();
        count_ = 0;
    }

    // The key's slot, null when no entry has the key.
    Slot* find(const HashedKey& key, const std::vector<std::u16string>& keys) {
        if (slots_.empty()) return nullptr;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = key.hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.entry < 0) return nullptr;
            if (slot.hash == key.hash && sameKey(keys[static_cast<std::size_t>(slot.entry)], key.key)) return &slot;
        }
    }

    // The key's slot, made for entry when no entry had the key (added is then true).
    Slot& add(const HashedKey& key, std::int32_t entry, const std::vector<std::u16string>& keys, bool& added) {
        added = false;
        if (Slot* found = find(key, keys)) return *found;
        // At most half full, so that the probes stay short.
        if ((count_ + 1) * 2 > slots_.size()) grow();
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = key.hash & mask;
        while (slots_[i].entry >= 0) i = (i + 1) & mask;
        slots_[i] = {key.hash, entry};
        ++count_;
        added = true;
        return slots_[i];
    }

    // Frees the slot; the slots after it that would be probed past it move back, so that no probe stops short.
    void erase(Slot& slot) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t hole = static_cast<std::size_t>(&slot - slots_.data());
        for (std::size_t i = (hole + 1) & mask; slots_[i].entry >= 0; i = (i + 1) & mask) {
            const std::size_t home = slots_[i].hash & mask;
            if (((i - home) & mask) >= ((i - hole) & mask)) {
                slots_[hole] = slots_[i];
                hole = i;
            }
        }
        slots_[hole].entry = -1;
        --count_;
    }

  private:
    void grow() {
        std::vector<Slot> larger(slots_.empty() ? 16 : slots_.size() * 2);
        const std::size_t mask = larger.size() - 1;
        for (const Slot& slot : slots_) {
            if (slot.entry < 0) continue;
            std::size_t i = slot.hash & mask;
            while (larger[i].entry >= 0) i = (i + 1) & mask;
            larger[i] = slot;
        }
        slots_ = std::move(larger);
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

struct KindNames {
    std::vector<std::u16string> keys;  // per entry, the key of its name when it was last told
    HighestEntries highest;
    bool built = false;
};

// Calls use with the list of the kind.
template <class Use>
[[gnu::always_inline]] inline decltype(auto) withList(const Map& m, NamedKind kind, Use use) {
    switch (kind) {
        case NamedKind::Character:
            return use(m.characters);
        case NamedKind::Vehicle:
            return use(m.vehicles);
        case NamedKind::Turret:
            return use(m.turrets);
        case NamedKind::Spawn:
            return use(m.spawns);
        case NamedKind::Zone:
            return use(m.zones);
        case NamedKind::Door:
            return use(m.doors);
        case NamedKind::DynamicObject:
            return use(m.dynamicObjects);
        case NamedKind::Light:
            return use(m.lights);
        case NamedKind::Field:
            return use(m.fields);
    }
    return use(m.characters);
}

// In line: every lookup asks it first, and the call would cost more than the switch.
[[gnu::always_inline]] inline std::size_t listSize(const Map& m, NamedKind kind) {
    return withList(m, kind, [](const auto& list) { return list.size(); });
}

const std::u16string& nameAt(const Map& m, NamedKind kind, std::size_t i) {
    return withList(m, kind, [i](const auto& list) -> const std::u16string& { return list[i].name; });
}

// Files the entries from the end of what the index knows to the end of the list; each is above all others.
// Until the last is filed the kind counts as unbuilt, so that an allocation that fails midway leaves it to be
// filed anew rather than half right.
void takeUpAppended(const Map& m, NamedKind kind, KindNames& k) {
    k.built = false;
    const std::size_t n = listSize(m, kind);
    for (std::size_t i = k.keys.size(); i < n; ++i) {
        k.keys.push_back(nameKey(nameAt(m, kind, i)));
        bool added = false;
        k.highest.add(hashedKey(k.keys.back()), static_cast<std::int32_t>(i), k.keys, added).entry =
            static_cast<std::int32_t>(i);
    }
    k.built = true;
}

void build(const Map& m, NamedKind kind, KindNames& k) {
    k.keys.clear();
    k.highest.clear();
    takeUpAppended(m, kind, k);
}

// Entry i no longer has its old key: the key passes to the next entry below that has it, if any.
void withdraw(KindNames& k, std::int32_t i) {
    const std::u16string& old = k.keys[static_cast<std::size_t>(i)];
    HighestEntries::Slot* at = k.highest.find(hashedKey(old), k.keys);
    if (at == nullptr || at->entry != i) return;
    for (std::int32_t j = i - 1; j >= 0; --j) {
        if (k.keys[static_cast<std::size_t>(j)] == old) {
            at->entry = j;
            return;
        }
    }
    k.highest.erase(*at);
}

}  // namespace

struct NameIndex {
    std::array<KindNames, KindCount> kinds;
};

namespace {

void destroyIndex(NameIndex* index) {
    delete index;
}

KindNames& kindNames(NameIndex& index, NamedKind kind) {
    return index.kinds[static_cast<std::size_t>(kind)];
}

// The kind's index, brought up to the list: built at first use, entries appended since taken up, and filed
// anew when the list has become shorter.
// n: the list's length, as the caller has it.
// Apart from currentKind's common case (a kind built and current), which it keeps short.
[[gnu::noinline]] KindNames& bringUp(Map& m, NamedKind kind, std::size_t n) {
    if (!m.nameIndex.index) m.nameIndex.index = {new NameIndex, destroyIndex};
    KindNames& k = kindNames(*m.nameIndex.index, kind);
    if (!k.built || k.keys.size() > n) {
        build(m, kind, k);
    } else if (k.keys.size() < n) {
        takeUpAppended(m, kind, k);
    }
    return k;
}

KindNames& currentKind(Map& m, NamedKind kind, std::size_t n) {
    if (m.nameIndex.index) {
        KindNames& k = kindNames(*m.nameIndex.index, kind);
        if (k.built && k.keys.size() == n) return k;
    }
    return bringUp(m, kind, n);
}

std::int32_t scanNames(const Map& m, NamedKind kind, std::u16string_view key) {
    for (auto i = static_cast<std::int32_t>(listSize(m, kind)) - 1; i >= 0; --i) {
        if (hasNameKey(nameAt(m, kind, static_cast<std::size_t>(i)), key)) return i;
    }
    return -1;
}

std::int32_t findIndexed(Map& m, NamedKind kind, const HashedKey& key) {
    // An empty list (the party's slot, most often) has no name to find; its index waits for an entry.
    const std::size_t n = listSize(m, kind);
    if (n == 0) return -1;
    KindNames& k = currentKind(m, kind, n);
    const HighestEntries::Slot* at = k.highest.find(key, k.keys);
    return at == nullptr ? -1 : at->entry;
}

#ifdef YEB_CHECKED_QUERIES
[[noreturn]] void nameMismatch(std::u16string_view key) {
    std::fprintf(stderr, "The index of names differs from the full scan for \"%s\".\n", toUtf8(key).c_str());
    std::abort();
}
#endif

}  // namespace

std::u16string nameKey(std::u16string_view name) {
    return toLower(trimSpaces(name));
}

bool hasNameKey(std::u16string_view name, std::u16string_view key) {
    const std::u16string_view trimmed = trimSpaces(name);
    if (trimmed.size() != key.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (lowerChar(trimmed[i]) != key[i]) return false;
    }
    return true;
}

NameKey::NameKey(std::u16string_view name) {
    const std::u16string_view trimmed = trimSpaces(name);
    if (trimmed.size() > Held) {
        long_ = toLower(trimmed);
        view_ = long_;
        return;
    }
    for (std::size_t i = 0; i < trimmed.size(); ++i) held_[i] = lowerChar(trimmed[i]);
    view_ = std::u16string_view(held_, trimmed.size());
}

void noteNamed(Map& m, NamedKind kind, std::int32_t index) {
    if (!m.nameIndex.index) return;  // built from the lists at the first lookup
    KindNames& k = kindNames(*m.nameIndex.index, kind);
    if (!k.built || index < 0) return;
    const auto i = static_cast<std::size_t>(index);
    const std::size_t n = listSize(m, kind);
    if (i >= n || k.keys.size() > n) {
        k.built = false;  // removed: filed anew at the next lookup
        return;
    }
    if (i >= k.keys.size()) {
        takeUpAppended(m, kind, k);
        return;
    }
    std::u16string key = nameKey(nameAt(m, kind, i));
    if (key == k.keys[i]) return;
    k.built = false;  // as while appended entries are filed
    withdraw(k, index);
    k.keys[i] = std::move(key);
    bool added = false;
    HighestEntries::Slot& at = k.highest.add(hashedKey(k.keys[i]), index, k.keys, added);
    if (!added && at.entry < index) at.entry = index;
    k.built = true;
}

void reindexNames(Map& m) {
    m.nameIndex.index.reset();
}

HashedKey hashedKey(std::u16string_view key) {
    return {key, ShortTextHash{}(key)};
}

std::int32_t findNamedBy(NameScan scan, Map& m, NamedKind kind, std::u16string_view key) {
    if (scan == NameScan::Full) return scanNames(m, kind, key);
    return findNamedBy(scan, m, kind, hashedKey(key));
}

std::int32_t findNamedBy(NameScan scan, Map& m, NamedKind kind, const HashedKey& key) {
    if (scan == NameScan::Full) return scanNames(m, kind, key.key);
    return findIndexed(m, kind, key);
}

std::int32_t findNamed(Map& m, NamedKind kind, std::u16string_view key) {
    return findNamed(m, kind, hashedKey(key));
}

std::int32_t findNamed(Map& m, NamedKind kind, const HashedKey& key) {
#ifdef YEB_CHECKED_QUERIES
    if (key.hash != hashedKey(key.key).hash) nameMismatch(key.key);
    const std::int32_t full = findNamedBy(NameScan::Full, m, kind, key);
    const std::int32_t found = findNamedBy(NameScan::Index, m, kind, key);
    if (found != full) nameMismatch(key.key);
    return found;
#else
    return findIndexed(m, kind, key);
#endif
}

}  // namespace yeb
