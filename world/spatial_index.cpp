#include "world/spatial_index.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "base/geometry.h"
#include "world/large_array.h"
#include "world/path_grid.h"

namespace yeb {

namespace {

constexpr std::int32_t BucketSize = 128;  // map pixels on a side: four cells
// An object spread over more buckets than this sits in the list every query takes (border walls, big zones).
constexpr std::int32_t MostBuckets = 64;
constexpr std::size_t KindCount = 8;

struct BucketRange {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = -1;  // right < left: not in any bucket
    std::int32_t bottom = -1;
    bool wide = false;

    bool placed() const { return wide || right >= left; }
    friend bool operator==(const BucketRange&, const BucketRange&) = default;
};

// An object as a bucket files it: with its box, corners in order, so that a query tests it without opening the
// object's record, and with the first bucket it is filed in, so that a query spanning several of its buckets
// takes it once, in the first bucket they share, without marking what it took.
struct Entry {
    std::int32_t object = 0;
    std::uint16_t firstColumn = 0;
    std::uint16_t firstRow = 0;
    Rect box;
};

struct Filed {
    BucketRange range;
    Rect box;
    friend bool operator==(const Filed&, const Filed&) = default;
};

// A bucket holds its first entries itself, in one cache line beside its neighbours of the same row, and only a
// crowded bucket's further entries in a list of their own. On a large map a query then reads a few lines of one
// array where lists allocated one by one would lie on as many pages as the buckets it opens.
constexpr std::size_t HeldEntries = 2;

struct alignas(64) Bucket {
    std::array<Entry, HeldEntries> held;
    std::uint32_t count = 0;
    std::int32_t spill = -1;  // the list of entries past the held ones, in KindIndex::spills; -1 none
};

struct KindIndex {
    std::vector<Filed> filed;  // per object: where it is filed and its box
    LargeArray<Bucket> buckets;
    std::vector<std::vector<Entry>> spills;
    std::vector<std::int32_t> freeSpills;
    // Per bucket: whether it holds an entry. A query's reach covers mostly empty buckets; these flags lie in a few
    // lines where the buckets lie in many.
    std::vector<std::uint8_t> filled;
    std::vector<std::int32_t> wide;
    std::vector<std::int32_t> found;  // the last answer
    bool built = false;

    std::vector<Entry>& spillOf(const Bucket& bucket) { return spills[static_cast<std::size_t>(bucket.spill)]; }

    void add(Bucket& bucket, const Entry& e) {
        if (bucket.count < HeldEntries) {
            bucket.held[bucket.count++] = e;
            return;
        }
        if (bucket.spill < 0) {
            if (freeSpills.empty()) {
                bucket.spill = static_cast<std::int32_t>(spills.size());
                spills.emplace_back();
            } else {
                bucket.spill = freeSpills.back();
                freeSpills.pop_back();
            }
        }
        spillOf(bucket).push_back(e);
        ++bucket.count;
    }

    // The last entry takes the removed one's place; a spill list left empty goes back for another bucket.
    void remove(Bucket& bucket, std::int32_t object) {
        const std::uint32_t held = std::min<std::uint32_t>(bucket.count, HeldEntries);
        Entry* gone = nullptr;
        for (std::uint32_t at = 0; at < held && gone == nullptr; ++at) {
            if (bucket.held[at].object == object) gone = &bucket.held[at];
        }
        if (bucket.count <= HeldEntries) {
            if (gone == nullptr) return;
            *gone = bucket.held[--bucket.count];
            return;
        }
        std::vector<Entry>& spill = spillOf(bucket);
        if (gone == nullptr) {
            const auto at =
                std::find_if(spill.begin(), spill.end(), [object](const Entry& e) { return e.object == object; });
            if (at == spill.end()) return;
            gone = &*at;
        }
        *gone = spill.back();
        spill.pop_back();
        --bucket.count;
        if (spill.empty()) {
            freeSpills.push_back(bucket.spill);
            bucket.spill = -1;
        }
    }

    // Calls take(entry) for each entry of the bucket.
    template <class Take>
    void forEach(Bucket& bucket, Take take) {
        const std::uint32_t held = std::min<std::uint32_t>(bucket.count, HeldEntries);
        for (std::uint32_t at = 0; at < held; ++at) take(bucket.held[at]);
        if (bucket.count > HeldEntries) {
            for (Entry& e : spillOf(bucket)) take(e);
        }
    }
};

std::int32_t bucketsAlong(std::int32_t gridUpper) {
    if (gridUpper < 0) return 1;
    const std::int64_t pixels = (static_cast<std::int64_t>(gridUpper) + 1) * CellSize;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>((pixels + BucketSize - 1) / BucketSize, 1, 4096));
}

}  // namespace

struct MapIndex {
    std::int32_t bucketsX = 1;
    std::int32_t bucketsY = 1;
    std::array<KindIndex, KindCount> kinds;
    PathGridKeepPtr paths{nullptr, nullptr};
    const Character* advisedCharacters = nullptr;  // the character list's place when large pages were last asked for

    std::int32_t column(double x) const { return clampBucket(x, bucketsX); }
    std::int32_t row(double y) const { return clampBucket(y, bucketsY); }

    // Out-of-map places fall into the edge buckets, so a box and a reach that meet still share a bucket.
    static std::int32_t clampBucket(double v, std::int32_t count) {
        const double b = std::floor(v / BucketSize);
        if (!(b > 0.0)) return 0;
        return b >= count - 1 ? count - 1 : static_cast<std::int32_t>(b);
    }
};

namespace {

void destroyIndex(MapIndex* index) {
    delete index;
}

KindIndex& kindIndex(MapIndex& index, IndexedKind kind) {
    return index.kinds[static_cast<std::size_t>(kind)];
}

std::size_t listSize(const Map& m, IndexedKind kind) {
    switch (kind) {
        case IndexedKind::Character:
            return m.characters.size();
        case IndexedKind::Door:
            return m.doors.size();
        case IndexedKind::Vehicle:
            return m.vehicles.size();
        case IndexedKind::Scenery:
            return m.sceneries.size();
        case IndexedKind::MapItem:
            return m.mapItems.size();
        case IndexedKind::Turret:
            return m.turrets.size();
        case IndexedKind::Zone:
            return m.zones.size();
        case IndexedKind::BlockingRect:
            return m.blockingRects.size();
    }
    return 0;
}

// The box the kind's queries test for object i; a vehicle has none and is always taken.
bool indexedBox(const Map& m, IndexedKind kind, std::size_t i, Rect& box) {
    switch (kind) {
        case IndexedKind::Character: {
            const Character& c = m.characters[i];
            box =
                Rect{std::min(c.collisionBox.left, c.reservedBox.left), std::min(c.collisionBox.top, c.reservedBox.top),
                     std::max(c.collisionBox.right, c.reservedBox.right),
                     std::max(c.collisionBox.bottom, c.reservedBox.bottom)};
            return true;
        }
        case IndexedKind::Door:
            box = m.doors[i].rect;
            return true;
        case IndexedKind::Vehicle:
            return false;
        case IndexedKind::Scenery:
            box = m.sceneries[i].rect;
            return true;
        case IndexedKind::MapItem:
            box = m.mapItems[i].rect;
            return true;
        case IndexedKind::Turret:
            box = m.turrets[i].rect;
            return true;
        case IndexedKind::Zone:
            box = m.zones[i].rect;
            return true;
        case IndexedKind::BlockingRect:
            box = m.blockingRects[i].rect;
            return true;
    }
    return false;
}

// Where object i is filed and its box, corners in order: a box given upside down still meets what its corners
// span, and the query tests never take an object whose box in order misses their reach.
Filed filedOf(const MapIndex& index, const Map& m, IndexedKind kind, std::size_t i) {
    Rect box;
    if (!indexedBox(m, kind, i, box)) return Filed{BucketRange{0, 0, -1, -1, true}, Rect{}};
    box = Rect{std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
               std::max(box.top, box.bottom)};
    BucketRange r{index.column(box.left), index.row(box.top), index.column(box.right), index.row(box.bottom), false};
    const std::int64_t spread =
        (static_cast<std::int64_t>(r.right) - r.left + 1) * (static_cast<std::int64_t>(r.bottom) - r.top + 1);
    if (spread > MostBuckets) r = BucketRange{0, 0, -1, -1, true};
    return Filed{r, box};
}

std::size_t bucketOf(const MapIndex& index, std::int32_t x, std::int32_t y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(index.bucketsX) + static_cast<std::size_t>(x);
}

void file(const MapIndex& index, KindIndex& k, std::int32_t object, const Filed& f) {
    const BucketRange& r = f.range;
    if (r.wide) {
        k.wide.push_back(object);
        return;
    }
    const Entry entry{object, static_cast<std::uint16_t>(r.left), static_cast<std::uint16_t>(r.top), f.box};
    if (k.buckets.empty()) {  // the kind's first object in a bucket: a kind whose objects are all wide needs none
        k.buckets.resize(static_cast<std::size_t>(index.bucketsX) * static_cast<std::size_t>(index.bucketsY));
        k.filled.assign(k.buckets.size(), 0);
    }
    for (std::int32_t y = r.top; y <= r.bottom; ++y) {
        for (std::int32_t x = r.left; x <= r.right; ++x) {
            const std::size_t b = bucketOf(index, x, y);
            k.add(k.buckets[b], entry);
            k.filled[b] = 1;
        }
    }
}

void unfile(const MapIndex& index, KindIndex& k, std::int32_t object, const BucketRange& r) {
    if (r.wide) {
        const auto at = std::find(k.wide.begin(), k.wide.end(), object);
        if (at != k.wide.end()) {
            *at = k.wide.back();
            k.wide.pop_back();
        }
        return;
    }
    for (std::int32_t y = r.top; y <= r.bottom; ++y) {
        for (std::int32_t x = r.left; x <= r.right; ++x) {
            const std::size_t b = bucketOf(index, x, y);
            Bucket& bucket = k.buckets[b];
            k.remove(bucket, object);
            k.filled[b] = bucket.count == 0 ? 0 : 1;
        }
    }
}

// The object stays in the same buckets: only the box its entries carry changes.
void refile(const MapIndex& index, KindIndex& k, std::int32_t object, const Filed& f) {
    const BucketRange& r = f.range;
    if (r.wide) return;
    for (std::int32_t y = r.top; y <= r.bottom; ++y) {
        for (std::int32_t x = r.left; x <= r.right; ++x) {
            k.forEach(k.buckets[bucketOf(index, x, y)], [&](Entry& e) {
                if (e.object == object) e.box = f.box;
            });
        }
    }
}

void buildKind(MapIndex& index, const Map& m, IndexedKind kind) {
    KindIndex& k = kindIndex(index, kind);
    const std::size_t n = listSize(m, kind);
    k.buckets.clear();
    k.spills.clear();
    k.freeSpills.clear();
    k.filled.clear();
    k.wide.clear();
    k.filed.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        k.filed[i] = filedOf(index, m, kind, i);
        file(index, k, static_cast<std::int32_t>(i), k.filed[i]);
    }
    k.built = true;
    // Every character's update opens the records of those near it, each at a place of its own in a list too large
    // for the processor's cache of page tables on small pages. Advised once per place the list moves to.
    if (kind == IndexedKind::Character && m.characters.data() != index.advisedCharacters) {
        index.advisedCharacters = m.characters.data();
        adviseLargePages(m.characters.data(), m.characters.size() * sizeof(Character));
    }
}

MapIndex& indexOf(Map& m) {
    if (!m.spatialIndex.index) {
        auto* index = new MapIndex;
        index->bucketsX = bucketsAlong(m.gridWidth);
        index->bucketsY = bucketsAlong(m.gridHeight);
        m.spatialIndex.index = {index, destroyIndex};
    }
    return *m.spatialIndex.index;
}

// A kind whose list changed length without a word (a reader, a test) is filed again from the lists.
KindIndex& currentKind(Map& m, IndexedKind kind) {
    MapIndex& index = indexOf(m);
    KindIndex& k = kindIndex(index, kind);
    if (!k.built || k.filed.size() != listSize(m, kind)) buildKind(index, m, kind);
    return k;
}

// The objects of the kind filed in the buckets the reach covers, each once, and every wide one; with `exact`, only
// those whose box meets the reach.
const std::vector<std::int32_t>& gather(Map& m, IndexedKind kind, const QueryReach& reach, bool exact) {
    KindIndex& k = currentKind(m, kind);
    const MapIndex& index = *m.spatialIndex.index;
    k.found.clear();
    if (k.filed.empty()) return k.found;  // most maps lack some kinds: their queries need no bucket walk
    // Every object filed as wide (vehicles always, blocking rectangles on a map with only its border walls):
    // each is taken wherever the reach lies.
    if (reach.everywhere || k.wide.size() == k.filed.size() || !std::isfinite(reach.left) ||
        !std::isfinite(reach.top) || !std::isfinite(reach.right) || !std::isfinite(reach.bottom)) {
        k.found.resize(k.filed.size());
        std::iota(k.found.begin(), k.found.end(), 0);
        return k.found;
    }
    k.found.insert(k.found.end(), k.wide.begin(), k.wide.end());
    if (k.buckets.empty()) {  // every object is wide
        std::sort(k.found.begin(), k.found.end());
        return k.found;
    }
    const std::int32_t left = index.column(reach.left);
    const std::int32_t right = index.column(reach.right);
    const std::int32_t top = index.row(reach.top);
    const std::int32_t bottom = index.row(reach.bottom);
    for (std::int32_t y = top; y <= bottom; ++y) {
        for (std::int32_t x = left; x <= right; ++x) {
            const std::size_t b = bucketOf(index, x, y);
            if (k.filled[b] == 0) continue;
            k.forEach(k.buckets[b], [&](const Entry& e) {
                // Taken in the first of its buckets that the reach covers.
                if (x != std::max<std::int32_t>(e.firstColumn, left) || y != std::max<std::int32_t>(e.firstRow, top)) {
                    return;
                }
                if (exact && !reach.mayMeet(e.box)) return;
                k.found.push_back(e.object);
            });
        }
    }
    std::sort(k.found.begin(), k.found.end());
    return k.found;
}

}  // namespace

void notePlaced(Map& m, IndexedKind kind, std::int32_t object) {
    if (!m.spatialIndex.index) return;  // built from the lists at the first query
    MapIndex& index = *m.spatialIndex.index;
    if (index.paths) notePathGridPlaced(*index.paths, kind, object);
    KindIndex& k = kindIndex(index, kind);
    if (!k.built || object < 0) return;
    const auto i = static_cast<std::size_t>(object);
    if (i >= listSize(m, kind) || k.filed.size() != listSize(m, kind)) {
        k.built = false;  // appended or removed: file the kind again at its next query
        return;
    }
    const Filed now = filedOf(index, m, kind, i);
    Filed& was = k.filed[i];
    if (now == was) return;
    if (now.range == was.range) {
        refile(index, k, object, now);
    } else {
        unfile(index, k, object, was.range);
        file(index, k, object, now);
    }
    was = now;
}

void notePlaced(const WorldContext& world, std::int32_t map, IndexedKind kind, std::int32_t index) {
    notePlaced(world.state.maps[map], kind, index);
}

void reindexMap(Map& m) {
    m.spatialIndex.index.reset();
}

void reindexMap(const WorldContext& world, std::int32_t map) {
    reindexMap(world.state.maps[map]);
}

PathGridKeepPtr& pathGridKeepSlot(Map& m) {
    return indexOf(m).paths;
}

const std::vector<std::int32_t>& candidates(Map& m, IndexedKind kind, const QueryReach& reach) {
    return gather(m, kind, reach, false);
}

const std::vector<std::int32_t>& candidatesMeeting(Map& m, IndexedKind kind, const QueryReach& reach) {
    return gather(m, kind, reach, true);
}

}  // namespace yeb
