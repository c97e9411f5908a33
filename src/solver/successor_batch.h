#pragma once
// Successors travel from the generator to the position table in batches: a marker entry opens each
// parent's successors, and the keys of the successors lie side by side. While one core generates the
// next batch of a layer, the other stores the batch before it, in exactly the generated order.
//
// The generators that order a parent's new positions by group size also mark where such a run of
// successors ends: there the lists by size join the layer and the best goal of the run is registered.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "solver/line_alloc.h"

namespace zrk {

enum class TEntryKind : uint8_t {
  Successor,  // a successor position
  Goal,       // a successor that is a goal position
  Parent,     // the start of a parent's successors
  RunEnd,     // the end of a run of successors ordered by group size
};

struct TPending {
  uint32_t Sum;      // the key's hash sum
  uint32_t Index;    // a successor's key index in Keys; a parent marker's record
  uint16_t MoveInfo;
  TEntryKind Kind;
  uint8_t Size;      // the group that moved: the list by size the new position joins; 0 the layer
};

struct TSuccessorBatch {
  TLineVector<TPending> Entries;
  TLineVector<uint8_t> Keys;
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
