#include "world/spatial_index.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "base/geometry.h"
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

struct KindIndex {
    std::vector<BucketRange> ranges;  // per object: where it is filed
    std::vector<std::vector<std::int32_t>> buckets;
    std::vector<std::int32_t> wide;
    std::vector<std::int32_t> found;   // the last answer
    std::vector<std::uint32_t> marks;  // per object: the query that took it last
    std::uint32_t query = 0;
    bool built = false;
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

BucketRange rangeOf(const MapIndex& index, const Map& m, IndexedKind kind, std::size_t i) {
    Rect box;
    if (!indexedBox(m, kind, i, box)) return BucketRange{0, 0, -1, -1, true};
    // A box given upside down still meets what its corners span: file it by its corners either way.
    const double left = std::min(box.left, box.right);
    const double right = std::max(box.left, box.right);
    const double top = std::min(box.top, box.bottom);
    const double bottom = std::max(box.top, box.bottom);
    BucketRange r{index.column(left), index.row(top), index.column(right), index.row(bottom), false};
    const std::int64_t spread =
        (static_cast<std::int64_t>(r.right) - r.left + 1) * (static_cast<std::int64_t>(r.bottom) - r.top + 1);
    if (spread > MostBuckets) r = BucketRange{0, 0, -1, -1, true};
    return r;
}

void eraseFrom(std::vector<std::int32_t>& list, std::int32_t value) {
    const auto at = std::find(list.begin(), list.end(), value);
    if (at != list.end()) {
        *at = list.back();
        list.pop_back();
    }
}

void file(MapIndex& index, KindIndex& k, std::int32_t object, const BucketRange& r, bool add) {
    if (r.wide) {
        if (add) {
            k.wide.push_back(object);
        } else {
            eraseFrom(k.wide, object);
        }
        return;
    }
    for (std::int32_t y = r.top; y <= r.bottom; ++y) {
        for (std::int32_t x = r.left; x <= r.right; ++x) {
            auto& bucket = k.buckets[static_cast<std::size_t>(y) * static_cast<std::size_t>(index.bucketsX) +
                                     static_cast<std::size_t>(x)];
            if (add) {
                bucket.push_back(object);
            } else {
                eraseFrom(bucket, object);
            }
        }
    }
}

void buildKind(MapIndex& index, const Map& m, IndexedKind kind) {
    KindIndex& k = kindIndex(index, kind);
    const std::size_t n = listSize(m, kind);
    k.buckets.assign(static_cast<std::size_t>(index.bucketsX) * static_cast<std::size_t>(index.bucketsY), {});
    k.wide.clear();
    k.ranges.resize(n);
    k.marks.assign(n, 0);
    k.query = 0;
    for (std::size_t i = 0; i < n; ++i) {
        k.ranges[i] = rangeOf(index, m, kind, i);
        file(index, k, static_cast<std::int32_t>(i), k.ranges[i], true);
    }
    k.built = true;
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
    if (!k.built || k.ranges.size() != listSize(m, kind)) buildKind(index, m, kind);
    return k;
}

}  // namespace

void notePlaced(Map& m, IndexedKind kind, std::int32_t object) {
    if (!m.spatialIndex.index) return;  // built from the lists at the first query
    MapIndex& index = *m.spatialIndex.index;
    if (index.paths) notePathGridPlaced(*index.paths, kind, object);
    KindIndex& k = kindIndex(index, kind);
    if (!k.built || object < 0) return;
    const auto i = static_cast<std::size_t>(object);
    if (i >= listSize(m, kind) || k.ranges.size() != listSize(m, kind)) {
        k.built = false;  // appended or removed: file the kind again at its next query
        return;
    }
    const BucketRange now = rangeOf(index, m, kind, i);
    if (now == k.ranges[i]) return;
    file(index, k, object, k.ranges[i], false);
    file(index, k, object, now, true);
    k.ranges[i] = now;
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
    KindIndex& k = currentKind(m, kind);
    const MapIndex& index = *m.spatialIndex.index;
    k.found.clear();
    if (k.ranges.empty()) return k.found;  // most maps lack some kinds: their queries need no bucket walk
    // Every object filed as wide (vehicles always, blocking rectangles on a map with only its border walls):
    // each is taken wherever the reach lies.
    if (reach.everywhere || k.wide.size() == k.ranges.size() || !std::isfinite(reach.left) ||
        !std::isfinite(reach.top) || !std::isfinite(reach.right) || !std::isfinite(reach.bottom)) {
        k.found.resize(k.ranges.size());
        std::iota(k.found.begin(), k.found.end(), 0);
        return k.found;
    }
    if (++k.query == 0) {  // the marks wrapped: forget them all
        std::fill(k.marks.begin(), k.marks.end(), 0);
        k.query = 1;
    }
    const auto take = [&k](std::int32_t object) {
        auto& mark = k.marks[static_cast<std::size_t>(object)];
        if (mark == k.query) return;
        mark = k.query;
        k.found.push_back(object);
    };
    // A wide object is filed nowhere else: it needs no mark against being taken twice.
    k.found.insert(k.found.end(), k.wide.begin(), k.wide.end());
    const std::int32_t left = index.column(reach.left);
    const std::int32_t right = index.column(reach.right);
    const std::int32_t top = index.row(reach.top);
    const std::int32_t bottom = index.row(reach.bottom);
    for (std::int32_t y = top; y <= bottom; ++y) {
        for (std::int32_t x = left; x <= right; ++x) {
            for (const std::int32_t object :
                 k.buckets[static_cast<std::size_t>(y) * static_cast<std::size_t>(index.bucketsX) +
                           static_cast<std::size_t>(x)]) {
                take(object);
            }
        }
    }
    std::sort(k.found.begin(), k.found.end());
    return k.found;
}

}  // namespace yeb
