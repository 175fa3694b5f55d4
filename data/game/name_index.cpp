#include "data/game/name_index.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "base/text.h"

namespace yeb {

namespace {

constexpr std::size_t KindCount = 9;

// The index is asked with a key as it stands or with one hashed beforehand.
struct KeyHash {
    using is_transparent = void;  // NOLINT(readability-identifier-naming): the standard library asks for it
    std::size_t operator()(std::u16string_view key) const { return ShortTextHash{}(key); }
    std::size_t operator()(const HashedKey& key) const { return key.hash; }
};

struct KeyEqual {
    using is_transparent = void;  // NOLINT(readability-identifier-naming): the standard library asks for it
    static std::u16string_view of(std::u16string_view key) { return key; }
    static std::u16string_view of(const HashedKey& key) { return key.key; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return of(a) == of(b);
    }
};

struct KindNames {
    std::vector<std::u16string> keys;  // per entry, the key of its name when it was last told
    // Per key, the highest entry that has it.
    std::unordered_map<std::u16string, std::int32_t, KeyHash, KeyEqual> highest;
    bool built = false;
};

// Calls use with the list of the kind.
template <class Use>
decltype(auto) withList(const Map& m, NamedKind kind, Use use) {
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

std::size_t listSize(const Map& m, NamedKind kind) {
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
        k.highest.insert_or_assign(k.keys.back(), static_cast<std::int32_t>(i));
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
    const auto at = k.highest.find(old);
    if (at == k.highest.end() || at->second != i) return;
    for (std::int32_t j = i - 1; j >= 0; --j) {
        if (k.keys[static_cast<std::size_t>(j)] == old) {
            at->second = j;
            return;
        }
    }
    k.highest.erase(at);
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
KindNames& currentKind(Map& m, NamedKind kind) {
    if (!m.nameIndex.index) m.nameIndex.index = {new NameIndex, destroyIndex};
    KindNames& k = kindNames(*m.nameIndex.index, kind);
    const std::size_t n = listSize(m, kind);
    if (!k.built || k.keys.size() > n) {
        build(m, kind, k);
    } else if (k.keys.size() < n) {
        takeUpAppended(m, kind, k);
    }
    return k;
}

std::int32_t scanNames(const Map& m, NamedKind kind, std::u16string_view key) {
    for (auto i = static_cast<std::int32_t>(listSize(m, kind)) - 1; i >= 0; --i) {
        if (hasNameKey(nameAt(m, kind, static_cast<std::size_t>(i)), key)) return i;
    }
    return -1;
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
    const auto [at, added] = k.highest.try_emplace(k.keys[i], index);
    if (!added && at->second < index) at->second = index;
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
    // An empty list (the party's slot, most often) has no name to find; its index waits for an entry.
    if (listSize(m, kind) == 0) return -1;
    const KindNames& k = currentKind(m, kind);
    const auto at = k.highest.find(key);
    return at == k.highest.end() ? -1 : at->second;
}

std::int32_t findNamed(Map& m, NamedKind kind, std::u16string_view key) {
#ifdef YEB_CHECKED_QUERIES
    const std::int32_t full = findNamedBy(NameScan::Full, m, kind, key);
    const std::int32_t found = findNamedBy(NameScan::Index, m, kind, key);
    if (found != full) nameMismatch(key);
    return found;
#else
    return findNamedBy(NameScan::Index, m, kind, key);
#endif
}

std::int32_t findNamed(Map& m, NamedKind kind, const HashedKey& key) {
#ifdef YEB_CHECKED_QUERIES
    if (key.hash != hashedKey(key.key).hash) nameMismatch(key.key);
    const std::int32_t full = findNamedBy(NameScan::Full, m, kind, key);
    const std::int32_t found = findNamedBy(NameScan::Index, m, kind, key);
    if (found != full) nameMismatch(key.key);
    return found;
#else
    return findNamedBy(NameScan::Index, m, kind, key);
#endif
}

}  // namespace yeb
