#pragma once
// Successors travel from the generator to the position table in batches: a marker entry opens each
// parent's successors, and the keys of the successors lie side by side. While one core generates the
// next batch of a layer, the other stores the batch before it, in exactly the generated order.
//
// The generators that order a parent's new positions by group size also mark where such a run of
// successors ends: there the lists by size join the layer and the best goal of the run is registered.

#include <condition_variable>
#include <cstring>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "solver/line_alloc.h"

namespace zrk {

// A successor's kind: bit 0 a goal position, bit 1 a position known to be stored already (the
// parent's own parent), whose table lookup is spared.
enum class TEntryKind : uint8_t {
  Successor = 0,
  Goal = 1,
  Known = 2,
  KnownGoal = 3,
  Parent = 4, // the start of a parent's successors
  RunEnd = 5, // the end of a run of successors ordered by group size
};
inline bool IsSuccessorEntry(TEntryKind k) { return k <= TEntryKind::KnownGoal; }
inline bool IsGoalEntry(TEntryKind k) { return IsSuccessorEntry(k) && (uint8_t(k) & 1); }
inline bool IsKnownEntry(TEntryKind k) { return IsSuccessorEntry(k) && (uint8_t(k) & 2); }

struct TPending {
  uint32_t Sum;      // the key's hash sum; of a known position, the record that holds it
  uint32_t Index;    // a successor's key index in Keys; a parent marker's record
  uint16_t MoveInfo;
  TEntryKind Kind;
  uint8_t Size;      // the group that moved: the list by size the new position joins; 0 the layer
};

// Keys side by side: appended without being zeroed first, in a buffer that owns its cache lines.
class TKeyBuffer {
 public:
  TKeyBuffer() = default;
  TKeyBuffer(TKeyBuffer&& other) noexcept { Take(other); }
  TKeyBuffer& operator=(TKeyBuffer&& other) noexcept {
    if (this != &other) {
      Release();
      Take(other);
    }
    return *this;
  }
  ~TKeyBuffer() { Release(); }

  uint8_t* Append(size_t n) {
    if (Used + n > Room) Grow(Used + n);
    uint8_t* at = Data + Used;
    Used += n;
    return at;
  }
  void Shrink(size_t n) { Used -= n; } // drops the last n bytes
  const uint8_t& operator[](size_t i) const { return Data[i]; }
  uint8_t* data() { return Data; }
  size_t size() const { return Used; }
  void clear() { Used = 0; }

 private:
  uint8_t* Data = nullptr;
  size_t Used = 0, Room = 0;

  void Grow(size_t need) {
    size_t room = Room ? Room : 4096;
    while (room < need) room *= 2;
    uint8_t* data = TLineAllocator<uint8_t>().allocate(room);
    if (Used) std::memcpy(data, Data, Used);
    Release();
    Data = data;
    Room = room;
  }
  void Release() {
    if (Data) TLineAllocator<uint8_t>().deallocate(Data, Room);
    Data = nullptr;
    Room = 0;
  }
  void Take(TKeyBuffer& other) {
    Data = other.Data;
    Used = other.Used;
    Room = other.Room;
    other.Data = nullptr;
    other.Used = other.Room = 0;
  }
};

struct TSuccessorBatch {
  TLineVector<TPending> Entries;
  TKeyBuffer Keys;
  void Clear() {
    Entries.clear();
    Keys.clear();
  }
};

// A bounded queue of batches between one generating and one storing thread. Emptied batches go back
// to the generator so that their buffers are reused.
class TBatchQueue {
 public:
  explicit TBatchQueue(size_t depth) : Depth(depth) {}

  // Generator: hands a full batch over (waits while the queue is full) and gets an empty one back.
  // False when the storing side has cancelled.
  bool Push(TSuccessorBatch& batch) {
    std::unique_lock lock(M);
    Room.wait(lock, [&] { return Cancelled || Full.size() < Depth; });
    if (Cancelled) return false;
    Full.push_back(std::move(batch));
    batch = TakeEmpty();
    Ready.notify_one();
    return true;
  }
  // Generator: no more batches.
  void Finish() {
    std::lock_guard lock(M);
    Finished = true;
    Ready.notify_one();
  }
  // Storer: the next batch, false when the generator has finished and all batches were taken.
  bool Pop(TSuccessorBatch& batch) {
    std::unique_lock lock(M);
    Ready.wait(lock, [&] { return Finished || !Full.empty(); });
    if (Full.empty()) return false;
    if (batch.Entries.capacity() != 0) Empty.push_back(std::move(batch)); // stored: reuse its buffers
    batch = std::move(Full.front());
    Full.pop_front();
    Room.notify_one();
    return true;
  }
  // Storer: the generator is to stop at its next hand-over.
  void Cancel() {
    std::lock_guard lock(M);
    Cancelled = true;
    Room.notify_one();
  }

 private:
  size_t Depth;
  std::mutex M;
  std::condition_variable Ready, Room;
  std::deque<TSuccessorBatch> Full;
  std::vector<TSuccessorBatch> Empty;
  bool Finished = false;
  bool Cancelled = false;

  TSuccessorBatch TakeEmpty() {
    if (Empty.empty()) return {};
    TSuccessorBatch b = std::move(Empty.back());
    Empty.pop_back();
    b.Clear();
    return b;
  }
};

} // namespace zrk
