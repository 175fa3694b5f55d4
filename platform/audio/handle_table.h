#pragma once
// Entries named by non-zero 32-bit handles: a slot index in the low bits and the slot's generation in the
// high ones, so a handle kept after its entry was freed names nothing, even when the slot is reused.
#include <cstdint>
#include <optional>
#include <vector>

namespace yeb::audio {

template <typename Entry>
class HandleTable {
  public:
    static constexpr int IndexBits = 20;
    static constexpr std::uint32_t IndexMask = (1u << IndexBits) - 1;
    static constexpr std::uint32_t GenerationLimit = 1u << (32 - IndexBits - 1);  // handles stay positive

    // 0 when every slot is taken.
    std::int32_t add(Entry entry) {
        std::size_t index = 0;
        while (index < slots_.size() && slots_[index].entry) ++index;
        if (index > IndexMask) return 0;
        if (index == slots_.size()) slots_.emplace_back();
        Slot& slot = slots_[index];
        slot.generation = slot.generation % (GenerationLimit - 1) + 1;  // 1 .. limit-1, never 0
        slot.entry.emplace(std::move(entry));
        return static_cast<std::int32_t>((slot.generation << IndexBits) | static_cast<std::uint32_t>(index));
    }

    Entry* find(std::int32_t handle) {
        if (handle <= 0) return nullptr;
        const std::uint32_t value = static_cast<std::uint32_t>(handle);
        const std::size_t index = value & IndexMask;
        if (index >= slots_.size()) return nullptr;
        Slot& slot = slots_[index];
        if (!slot.entry || slot.generation != (value >> IndexBits)) return nullptr;
        return &*slot.entry;
    }

    bool erase(std::int32_t handle) {
        if (!find(handle)) return false;
        slots_[static_cast<std::uint32_t>(handle) & IndexMask].entry.reset();
        return true;
    }

    void clear() {
        for (Slot& slot : slots_) slot.entry.reset();
    }

    template <typename Visit>
    void forEach(Visit&& visit) {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].entry)
                visit(static_cast<std::int32_t>((slots_[i].generation << IndexBits) | static_cast<std::uint32_t>(i)),
                      *slots_[i].entry);
    }

  private:
    struct Slot {
        std::uint32_t generation = 0;
        std::optional<Entry> entry;
    };
    std::vector<Slot> slots_;
};

}  // namespace yeb::audio
