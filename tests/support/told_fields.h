#pragma once
// Every field the records' descriptions tell (game/game_state_digest.h), kept with a way to change it where
// the record keeps it and to put it back: the tests that ask the digest to see each stored field take their
// fields from here, so a field added to a description is tried without a change to them. A field offers one
// or more other values, the first one any change will do, the others for a load that refuses it: a whole
// number flips its low bit (an index of -1, none, becomes 0 first), then tries -1, 0 and 1; a reference that
// names a record drops it (-1) and one that names none takes the table's first. Told to offer the edges
// instead, only the numbers are kept, each with the values at the ends of its type that a damaged or hostile
// file may hold: a float NaN, both infinities and +-1E+30, a whole number or a currency its type's largest and
// smallest, a rectangle either of those on each edge in turn.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/game_state_digest.h"

namespace yeb::test {

// A field as the description told it ("path name"), and how to change it in the record and put it back.
// change(k) puts the k-th other value in the record, false once there is none left; shown(k) is that value
// as a person reads it.
struct ToldField {
    std::string name;
    std::function<bool(int)> change;
    std::function<void()> restore;
    std::function<std::string(int)> shown;
};

// The other values the fields offer.
enum class OtherValues : std::uint8_t {
    Near,   // values a save holds beside the kept one
    Edges,  // for the numbers alone, the values at the ends of their types
};

// Keeps every field it is told. The records it is told of are the test's own state, which is not const: the
// descriptions only pass them on as const.
class ToldFields final : public StoredRecordSink {
  public:
    explicit ToldFields(OtherValues values = OtherValues::Near) : edges_(values == OtherValues::Edges) {}

    std::vector<std::string> records;
    std::vector<ToldField> fields;

    void record(std::string_view path) override { records.emplace_back(path); }
    void field(std::string_view name, const std::uint8_t& value) override {
        if (!edges_) flipLowBit(name, value);
    }
    void field(std::string_view name, const std::int16_t& value) override {
        if (edges_) return offer(name, value, endsOf<std::int16_t>());
        flipLowBit(name, value);
    }
    void field(std::string_view name, const std::int32_t& value) override {
        if (edges_) return offer(name, value, endsOf<std::int32_t>());
        const std::int32_t was = value;
        std::vector<std::int32_t> others = {was == -1 ? 0 : was ^ 1};
        for (const std::int32_t other : {-1, 0, 1}) {
            if (other != was && other != others.front()) others.push_back(other);
        }
        offer(name, value, std::move(others));
    }
    void field(std::string_view name, const float& value) override {
        if (edges_) {
            constexpr float Infinity = std::numeric_limits<float>::infinity();
            return offer(name, value, {std::numeric_limits<float>::quiet_NaN(), Infinity, -Infinity, 1e30f, -1e30f});
        }
        offer(name, value, {value + 1.0f});
    }
    void field(std::string_view name, const Currency& value) override {
        if (edges_) {
            const std::vector<std::int64_t> ends = endsOf<std::int64_t>();
            return offer(name, value, {Currency{ends[0]}, Currency{ends[1]}});
        }
        offer(name, value, {Currency{value.scaled ^ 1}});
    }
    void field(std::string_view name, const std::u16string& value) override {
        if (!edges_) offer(name, value, {value + u'x'});
    }
    void field(std::string_view name, const Variant& value) override {
        if (!edges_) offer(name, value, {Variant::fromString(u"changed")});
    }
    void field(std::string_view name, const Rect& value) override {
        if (!edges_) return offer(name, value, {Rect{value.left ^ 1, value.top, value.right, value.bottom}});
        std::vector<Rect> others;
        for (std::int32_t Rect::*edge : {&Rect::left, &Rect::top, &Rect::right, &Rect::bottom}) {
            for (const std::int32_t end : endsOf<std::int32_t>()) {
                others.push_back(value);
                others.back().*edge = end;
            }
        }
        offer(name, value, std::move(others));
    }
    void field(std::string_view name, std::span<const std::uint8_t> bytes) override {
        if (!edges_) flipLowBit(name, bytes.front());
    }
    // Not the record's own bytes: what they stand for is damaged by the saved games' bit test.
    void form(std::string_view, std::span<const std::uint8_t>) override {}
    // An index is the references' check to keep in range, and a writer stores the identifier it names.
    void reference(std::string_view name, const std::int32_t& index, const RecordId& id) override {
        if (edges_) return;
        if (index == UnresolvedRecord) {
            RecordId other = id;
            other.bytes[0] ^= 1;
            return offer(std::string(name) + " id", id, {other});
        }
        offer(name, index, {index == NoRecord ? 0 : NoRecord});
    }

  private:
    template <class T>
    static std::vector<T> endsOf() {
        return {std::numeric_limits<T>::max(), std::numeric_limits<T>::min()};
    }
    template <class T>
    void flipLowBit(std::string_view name, const T& value) {
        offer(name, value, {static_cast<T>(value ^ 1)});
    }
    std::string path(std::string_view name) const { return records.back() + ' ' + std::string(name); }

    template <class T>
    static std::string text(const T& value) {
        if constexpr (std::is_integral_v<T>) {
            return std::to_string(value);
        } else if constexpr (std::is_same_v<T, float>) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
            return buffer;
        } else if constexpr (std::is_same_v<T, Currency>) {
            return std::to_string(value.scaled);
        } else if constexpr (std::is_same_v<T, Rect>) {
            return text(value.left) + ',' + text(value.top) + ',' + text(value.right) + ',' + text(value.bottom);
        } else {
            return "another value";
        }
    }

    // A field whose k-th other value is others[k].
    template <class T>
    void offer(std::string_view name, const T& value, std::vector<T> others) {
        T& kept = const_cast<T&>(value);
        const T was = value;
        fields.push_back({path(name),
                          [&kept, others](int k) {
                              if (k >= static_cast<int>(others.size())) return false;
                              kept = others[static_cast<std::size_t>(k)];
                              return true;
                          },
                          [&kept, was] { kept = was; },
                          [others](int k) { return text(others[static_cast<std::size_t>(k)]); }});
    }

    bool edges_;
};

}  // namespace yeb::test
