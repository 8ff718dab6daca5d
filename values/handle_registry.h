// Registry of records handed out as handles (DVal, RVal, Mix, GGas). A handle names a
// slot and the slot's generation; killing a record bumps the generation, so every copy
// of the old handle is recognised as dead without reading freed memory, even after the
// slot has been reused for a new record.
//
// Jobs computed on several threads share the registry: adding, finding and removing
// are safe from any thread, and a record stays where it is while others are added (the
// slots never move). A record itself belongs to one job at a time: a handle is found
// only by the thread whose job holds it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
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
    const std::lock_guard lock(mutex_);
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = count_.load(std::memory_order_relaxed);
      if (index == kChunkSize * kMostChunks) throw InternalError("FI.HandleRegistry() too many records");
      if (index % kChunkSize == 0) {
        owned_.push_back(std::make_unique<Slot[]>(kChunkSize));
        chunks_[index / kChunkSize].store(owned_.back().get(), std::memory_order_release);
      }
    }
    Slot& slot = At(index);
    slot.live = true;
    slot.record = std::move(record);
    if (index == count_.load(std::memory_order_relaxed)) count_.store(index + 1, std::memory_order_release);
    return {index + 1, slot.generation};
  }

  // The live record of a handle, or nullptr for NIL, killed and unknown handles. The
  // pointer stays valid until the record is removed. Finding takes no lock: it is done
  // for every value a job reads, on every thread, while other threads add and remove
  // records of their own.
  Record* Find(std::uint32_t slot, std::uint32_t generation) {
    if (slot == 0 || slot > count_.load(std::memory_order_acquire)) return nullptr;
    Slot& s = At(slot - 1);
    return s.live && s.generation == generation ? &s.record : nullptr;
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
    const std::lock_guard lock(mutex_);
    if (Find(slot, generation) == nullptr) return false;
    Slot& s = At(slot - 1);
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
  // Slots come in chunks that never move; a chunk is published before the count that
  // reaches into it.
  static constexpr std::uint32_t kChunkSize = 1024, kMostChunks = 4096;
  Slot& At(std::uint32_t index) {
    return chunks_[index / kChunkSize].load(std::memory_order_acquire)[index % kChunkSize];
  }

  std::array<std::atomic<Slot*>, kMostChunks> chunks_{};
  std::atomic<std::uint32_t> count_{0};
  std::vector<std::unique_ptr<Slot[]>> owned_;
  std::vector<std::uint32_t> free_;
  std::mutex mutex_;  // adding and removing
};

}  // namespace qv4
