// Registry of records handed out as handles (DVal, RVal, Mix, GGas). A handle names a
// slot and the slot's generation; killing a record bumps the generation, so every copy
// of the old handle is recognised as dead without reading freed memory, even after the
// slot has been reused for a new record.
//
// Jobs computed on several threads share the registry: adding, finding and removing
// are safe from any thread, and a record stays where it is while others are added (the
// slots never move). A record itself belongs to one job at a time.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include "values/internal_error.h"

namespace qv4 {

template <class Record>
class HandleRegistry {
public:
  struct Key {
    std::uint32_t slot = 0;  // 1-based; 0 is the NIL handle
    std::uint32_t generation = 0;
  };

  Key Add(Record record) {
    const std::unique_lock lock(mutex_);
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.live = true;
    slot.record = std::move(record);
    return {index + 1, slot.generation};
  }

  // The live record of a handle, or nullptr for NIL, killed and unknown handles. The
  // pointer stays valid until the record is removed.
  Record* Find(std::uint32_t slot, std::uint32_t generation) {
    const std::shared_lock lock(mutex_);
    return FindLocked(slot, generation);
  }

  // The live record of a handle; raises InternalError(text) for NIL, killed and unknown
  // handles.
  Record& FindOrRaise(std::uint32_t slot, std::uint32_t generation, const std::string& text) {
    Record* record = Find(slot, generation);
    if (record == nullptr) throw InternalError(text);
    return *record;
  }

  // Clears and frees the record; false when the handle is not live.
  bool Remove(std::uint32_t slot, std::uint32_t generation) {
    const std::unique_lock lock(mutex_);
    if (FindLocked(slot, generation) == nullptr) return false;
    Slot& s = slots_[slot - 1];
    s.live = false;
    s.record = Record{};
    // A slot whose generation would wrap is retired, so no old handle can come alive.
    if (++s.generation != std::numeric_limits<std::uint32_t>::max()) free_.push_back(slot - 1);
    return true;
  }

private:
  struct Slot {
    std::uint32_t generation = 1;
    bool live = false;
    Record record{};
  };
  Record* FindLocked(std::uint32_t slot, std::uint32_t generation) {
    if (slot == 0 || slot > slots_.size()) return nullptr;
    Slot& s = slots_[slot - 1];
    return s.live && s.generation == generation ? &s.record : nullptr;
  }

  std::deque<Slot> slots_;  // a deque keeps every slot in place as slots are added
  std::vector<std::uint32_t> free_;
  std::shared_mutex mutex_;
};

}  // namespace qv4
