#pragma once
// Every field the records' descriptions tell (game/game_state_digest.h), kept with a way to change it where
// the record keeps it and to put it back: the tests that ask the digest to see each stored field take their
// fields from here, so a field added to a description is tried without a change to them. A field offers one
// or more other values, the first one any change will do, the others for a load that refuses it: a whole
// number flips its low bit (an index of -1, none, becomes 0 first), then tries -1, 0 and 1; a reference that
// names a record drops it (-1) and one that names none takes the table's first.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state_digest.h"

namespace yeb::test {

// A field as the description told it ("path name"), and how to change it in the record and put it back.
// change(k) puts the k-th other value in the record, false once there is none left.
struct ToldField {
    std::string name;
    std::function<bool(int)> change;
    std::function<void()> restore;
};

// Keeps every field it is told. The records it is told of are the test's own state, which is not const: the
// descriptions only pass them on as const.
class ToldFields final : public StoredRecordSink {
  public:
    std::vector<std::string> records;
    std::vector<ToldField> fields;

    void record(std::string_view path) override { records.emplace_back(path); }
    void field(std::string_view name, const std::uint8_t& value) override { flipLowBit(name, value); }
    void field(std::string_view name, const std::int16_t& value) override { flipLowBit(name, value); }
    void field(std::string_view name, const std::int32_t& value) override {
        const std::int32_t was = value;
        std::vector<std::int32_t> others = {was == -1 ? 0 : was ^ 1};
        for (const std::int32_t other : {-1, 0, 1}) {
            if (other != was && other != others.front()) others.push_back(other);
        }
        auto& kept = const_cast<std::int32_t&>(value);
        fields.push_back({path(name),
                          [&kept, others](int k) {
                              if (k >= static_cast<int>(others.size())) return false;
                              kept = others[static_cast<std::size_t>(k)];
                              return true;
                          },
                          [&kept, was] { kept = was; }});
    }
    void field(std::string_view name, const float& value) override {
        add(name, value, [](float& kept) { kept += 1.0f; });
    }
    void field(std::string_view name, const Currency& value) override {
        add(name, value, [](Currency& kept) { kept.scaled ^= 1; });
    }
    void field(std::string_view name, const std::u16string& value) override {
        add(name, value, [](std::u16string& kept) { kept += u'x'; });
    }
    void field(std::string_view name, const Variant& value) override {
        add(name, value, [](Variant& kept) { kept = Variant::fromString(u"changed"); });
    }
    void field(std::string_view name, const Rect& value) override {
        add(name, value, [](Rect& kept) { kept.left ^= 1; });
    }
    void field(std::string_view name, std::span<const std::uint8_t> bytes) override {
        auto& first = const_cast<std::uint8_t&>(bytes.front());
        add(name, first, [](std::uint8_t& kept) { kept ^= 1; });
    }
    // Not the record's own bytes: what they stand for is damaged by the saved games' bit test.
    void form(std::string_view, std::span<const std::uint8_t>) override {}
    void reference(std::string_view name, const std::int32_t& index, const RecordId& id) override {
        if (index == UnresolvedRecord) {
            add(std::string(name) + " id", id, [](RecordId& kept) { kept.bytes[0] ^= 1; });
            return;
        }
        add(name, index, [](std::int32_t& kept) { kept = kept == NoRecord ? 0 : NoRecord; });
    }

  private:
    template <class T>
    void flipLowBit(std::string_view name, const T& value) {
        add(name, value, [](T& kept) { kept = static_cast<T>(kept ^ 1); });
    }
    std::string path(std::string_view name) const { return records.back() + ' ' + std::string(name); }
    // A field with one other value, which change makes of the kept one.
    template <class T, class Change>
    void add(std::string_view name, const T& value, Change change) {
        T& kept = const_cast<T&>(value);
        const T was = value;
        fields.push_back({path(name),
                          [&kept, change](int k) {
                              if (k > 0) return false;
                              change(kept);
                              return true;
                          },
                          [&kept, was] { kept = was; }});
    }
};

}  // namespace yeb::test
