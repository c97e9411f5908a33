// RunSearch: the layered breadth-first search, the position store and the memory budget.
#include <algorithm>
#include <cstring>
#include <exception>
#include <thread>

#include "model/platform.h"
#include "solver/layer_pipeline.h"
#include "solver/solver.h"

namespace zrk {

namespace {
constexpr size_t BatchEntries = 512;        // parent markers and successors per batch on one thread
constexpr uint64_t ChunkEntries = 4096;     // about as many per batch between threads: a hand-over costs a lock
constexpr size_t ChunksAheadPerThread = 4;  // how far the generators may run ahead of the storer
constexpr int MaxGeneratorThreads = 64;
} // namespace

uint64_t TSolver::BudgetFor(uint64_t available, uint32_t recordSize) {
  // Each position costs its record made even plus about 10 bytes of table. Below the reserve the
  // budget is 0: the search stops at its first new position instead of running unbounded.
  if (available <= MemoryReserve) return 0;
  return (available - MemoryReserve) / (((uint64_t(recordSize) + 11) / 2) * 2);
}

void TSolver::Solve(const TTask& task, const TSolveOptions& options, ISolveProgress* progress) {
  Opt = options;
  Progress = progress;
  const bool stopRequested = SolveStopped;
  PrepareSolver(task);
  SolveStopped = stopRequested;
  LayerLimitHit = OutOfMemory = false;
  SolCount = 0;
  SolutionLayer = -1;
  SolMaxCount = Opt.ManySol ? std::clamp(Opt.SolMax, 1, MaxSolutions) : 1;
  ForgetIndex = 0;
  HasEndPosition = Goals > 0;
  FreeRecords = SpareRecord = 0;
  SizeHead.assign(size_t(NFigs) + 2, 0);
  SizeTail.assign(size_t(NFigs) + 2, 0);

  MemoryOverride = Opt.AvailableMemory != 0;
  MemoryStart = MemoryOverride ? Opt.AvailableMemory : AvailablePhysicalMemory();
  MaxRecords = BudgetFor(MemoryStart, RecordSize());

  Records.Reset(RecordSize());
  Main.SetParents(Records.View());
  BindHelpers(GeneratorThreadCount());
  MaxRecords = std::min<uint64_t>({MaxRecords, Records.Capacity(), TPositionTable::MaxCapacity - 1});
  Table.SetSource(Records.KeySource());
  // Short keys live in the table's slots, so a lookup reads no record. Gravity marks the record it
  // finds, so its table keeps handles.
  Table.Reset(KeyBytes, 0, MoveMode != MoveGravity && NFigs > 0);

  // Room for every layer up front: closing a layer never allocates, so a failure leaves them whole.
  LayerCounts.reserve(MaxLayers);
  LayerHeads.reserve(MaxLayers);
  LayerCounts.assign(1, 0);
  LayerHeads.assign(1, 0);
  L = 0;
  PosTotal = GeneratedTotal = ExpandedTotal = 0;
  NewCount = NewHead = NewTail = 0;
  if (MoveMode < 0 || !ValidStart) return;

  const uint32_t start = Records.New();
  if (!start) {
    SolveStopped = OutOfMemory = true;
    return;
  }
  StartOrder = FirstSeenOrder(StartOcc.data());
  EncodePosition(StartOcc.data(), Records.Key(start));
  DecodePosition(Records.Key(start));
  Records.SetNext(start, 0);
  Records.SetParent(start, 0);
  Records.SetLayer(start, 0);
  Records.SetMoveInfo(start, 0xFFFF);
  Table.Insert(start);
  NewCount = 1;
  NewHead = NewTail = start;
  PosTotal = 1;
  NextProgress = 10000;
  StopAtWanted = HasEndPosition && !Opt.Remote && !Opt.CountSol;
  try {
    Search();
  } catch (...) {
    // Memory refused by the library (a table, a batch, a scratch vector): the layers, counts and
    // solutions found so far stay valid, as when the budget ends the search.
    SolveStopped = true;
    OutOfMemory = true;
    EndSearch(true);
  }
}

void TSolver::CloseLayer() {
  LayerCounts[L] = NewCount;
  LayerHeads[L] = NewHead;
}

void TSolver::Search() {
  bool partial = false;
  if (HasEndPosition && IsGoal(Main.FigPlacements().data())) {
    SolutionRecords[0] = NewHead;
    SolCount = 1;
    SolutionLayer = 0;
    partial = !Opt.Remote;
  }
  while (!partial && NewCount != 0) {
    CloseLayer();
    if (L == MaxLayers - 1) {
      LayerLimitHit = true;
      SolveStopped = true;
      return;
    }
    ++L;
    LayerCounts.push_back(0);
    LayerHeads.push_back(0);
    const uint32_t head = LayerHeads[L - 1];
    NewCount = NewHead = NewTail = 0;
    if (!ExpandLayer(head) || (SolCount > 0 && !Opt.Remote)) partial = true;
  }
  EndSearch(partial);
}

// The layer being built is recorded when the search ended inside it; L becomes the last non-empty layer.
void TSolver::EndSearch(bool partial) {
  if (partial) CloseLayer();
  if (LayerCounts[L] == 0 && L > 0) --L;
  LayerCounts.resize(L + 1);
  LayerHeads.resize(L + 1);
}

int TSolver::GeneratorThreadCount() const {
  if (!Opt.SecondThreadFrom || std::thread::hardware_concurrency() < 2) return 0;
  // The storing thread generates too whenever its next batch is not ready.
  const int wanted = Opt.GeneratorThreads > 0 ? Opt.GeneratorThreads : int(std::thread::hardware_concurrency()) - 1;
  return std::clamp(wanted, 1, MaxGeneratorThreads);
}

// A generator per thread, bound to the prepared tables; kept from search to search.
void TSolver::BindHelpers(int count) {
  while (Helpers.size() < size_t(count)) Helpers.push_back(std::make_unique<TMoveGenerator>());
  Helpers.resize(size_t(count));
  for (auto& helper : Helpers) {
    helper->Bind(*this);
    helper->SetParents(Records.View());
  }
}

bool TSolver::ExpandLayer(uint32_t head) {
  ParentOpen = false;
  if (!Helpers.empty() && LayerCounts[L - 1] >= Opt.SecondThreadFrom) return ExpandLayerThreaded(head);
  TSuccessorBatch batch;
  const TRecordView parents = Records.View();
  for (uint32_t rec = head; rec;) {
    batch.Entries.push_back(TPending{0, rec, 0, TEntryKind::Parent, 0});
    Main.Expand(rec, batch);
    rec = parents.Next(rec);
    if (batch.Entries.size() >= BatchEntries || !rec) {
      if (StoreBatch(batch) == Go::Stop) return false;
      batch.Clear();
    }
  }
  return !ParentOpen || AfterParent();
}

// The generators run on their own threads, each on chunks of the layer's parents, a few chunks ahead
// of this thread, which stores every chunk's successors in the layer's order and expands chunks
// itself while it would wait. When storing stops early (a stop, the memory, the solutions wanted),
// the generators are cancelled at their next claim.
bool TSolver::ExpandLayerThreaded(uint32_t head) {
  const int threads = int(Helpers.size());
  // Parents per chunk from the successors per parent so far.
  const uint64_t perParent = GeneratedTotal / std::max<uint64_t>(ExpandedTotal, 1) + 1;
  const auto chunkParents = uint32_t(std::clamp<uint64_t>(ChunkEntries / perParent, 16, ChunkEntries));
  const TRecordView parents = Records.View();
  TLayerPipeline pipeline(parents, head, chunkParents, ChunksAheadPerThread * size_t(threads) + 2, threads);
  const auto expandChunk = [parents](TMoveGenerator& generator, const TLayerPipeline::TChunk& chunk,
                                     TSuccessorBatch& batch) {
    uint32_t rec = chunk.First;
    for (uint32_t k = 0; k < chunk.Count; ++k, rec = parents.Next(rec)) {
      batch.Entries.push_back(TPending{0, rec, 0, TEntryKind::Parent, 0});
      generator.Expand(rec, batch);
    }
  };
  const auto generate = [&](TMoveGenerator& generator) {
    bool failed = false;
    try {
      TSuccessorBatch batch;
      TLayerPipeline::TChunk chunk;
      while (pipeline.Claim(chunk)) {
        expandChunk(generator, chunk, batch);
        pipeline.Deliver(chunk, batch);
      }
    } catch (...) {
      failed = true;
    }
    pipeline.Finish(failed);
  };
  const auto storerGenerates = [&](const TLayerPipeline::TChunk& chunk, TSuccessorBatch& batch) {
    expandChunk(Main, chunk, batch);
  };
  std::vector<std::thread> generators;
  generators.reserve(size_t(threads));
  const auto joinAll = [&] {
    for (std::thread& t : generators) t.join();
  };
  TSuccessorBatch batch;
  Go go = Go::On;
  try {
    for (int t = 0; t < threads; ++t) generators.emplace_back(generate, std::ref(*Helpers[size_t(t)]));
    while (go == Go::On && pipeline.Pop(batch, storerGenerates)) go = StoreBatch(batch);
  } catch (...) {
    // The generators must be joined before the failure goes on: no running thread may be left behind.
    pipeline.Cancel();
    joinAll();
    throw;
  }
  if (go == Go::Stop) pipeline.Cancel();
  joinAll();
  if (pipeline.GeneratorFailed()) {
    SolveStopped = true;
    OutOfMemory = true;
    return false;
  }
  if (go == Go::Stop) return false;
  return !ParentOpen || AfterParent();
}

bool TSolver::AfterParent() {
  if (SolveStopped) return false;
  if (StopAtWanted && SolCount >= SolMaxCount) return false;
  if (GeneratedTotal > NextProgress && ProgressStep()) return false;
  return true;
}

// Successors of a group of parents, hashed: bucket and key lines fetched ahead, then every successor
// handled in the order it was generated, exactly as one by one.
TSolver::Go TSolver::StoreBatch(const TSuccessorBatch& batch) {
  const TLineVector<TPending>& entries = batch.Entries;
  const size_t count = entries.size();
  // A sliding window: the home slots of the successor BucketAhead places on are fetched, and the key
  // whose sum matches that of the successor KeyAhead places on (its slots have arrived by then),
  // while this one is handled.
  constexpr size_t BucketAhead = 20, KeyAhead = 8;
  const auto isSuccessor = [&](size_t i) { return entries[i].Kind <= TEntryKind::Goal; }; // and to be looked up
  for (size_t i = 0; i < count && i < BucketAhead; ++i) {
    if (isSuccessor(i)) Table.PrefetchSum(entries[i].Sum);
  }
  for (size_t i = 0; i < count; ++i) {
    if (i + BucketAhead < count && isSuccessor(i + BucketAhead)) Table.PrefetchSum(entries[i + BucketAhead].Sum);
    if (i + KeyAhead < count && isSuccessor(i + KeyAhead)) Table.PrefetchKeyOfSum(entries[i + KeyAhead].Sum);
    const TPending& e = entries[i];
    switch (e.Kind) {
      case TEntryKind::Parent:
        if (ParentOpen && !AfterParent()) return Go::Stop;
        OpenParent(e.Index);
        break;
      case TEntryKind::RunEnd:
        if (!SkipParent && EndRun() == Go::Stop) return Go::Stop;
        break;
      default:
        if (SkipParent) break;
        if (StoreSuccessor(&batch.Keys[size_t(e.Index) * KeyBytes], e) == Go::Stop) {
          FlushSizeLists(); // what the stopped parent found joins the layer
          return Go::Stop;
        }
    }
  }
  return Go::On;
}

void TSolver::OpenParent(uint32_t record) {
  ParentOpen = true;
  StoringParent = record;
  ParentSolution = false;
  BestGoal = 0;
  BestGoalSize = NFigs + 1;
  // Gravity: a parent that a tilt across its axis met again is settled; it is skipped uncounted.
  SkipParent = MoveMode == MoveGravity && Records.Layer(record) != 0 && (Records.MoveInfo(record) >> 8) != 0;
  if (!SkipParent) ++ExpandedTotal;
}

TSolver::Go TSolver::StoreSuccessor(const uint8_t* key, const TPending& e) {
  if (e.Size) return StoreGrouped(key, e);
  if (MoveMode == MoveGravity) return StoreGravity(key, e);
  return StoreSingle(key, e);
}

TSolver::Go TSolver::StoreSingle(const uint8_t* key, const TPending& e) {
  uint32_t found;
  if (LookUp(key, e, found) == Go::Stop) return Go::Stop;
  return KeepSuccessor(key, e.Sum, found, IsGoalEntry(e.Kind), e.MoveInfo);
}

// A position known already whose tilt lies on the other axis than this one is settled both ways: its
// NoExpand mark (the high byte of MoveInfo) is set. The generator may read the mark meanwhile.
TSolver::Go TSolver::StoreGravity(const uint8_t* key, const TPending& e) {
  uint32_t found;
  if (LookUp(key, e, found) == Go::Stop) return Go::Stop;
  if (found && Records.Layer(found) != 0 && (Records.MoveInfo(found) & 1) != (e.MoveInfo & 1))
    Records.MarkNoExpand(found);
  return KeepSuccessor(key, e.Sum, found, IsGoalEntry(e.Kind), e.MoveInfo);
}

// Group and cooperative moves: a new position waits in the list of its group size; a goal is kept
// only while its group is the smallest of the run. The search checks its progress after each one.
TSolver::Go TSolver::StoreGrouped(const uint8_t* key, const TPending& e) {
  uint32_t found;
  if (LookUp(key, e, found) == Go::Stop) return Go::Stop;
  const int size = e.Size;
  const bool goal = IsGoalEntry(e.Kind) && size < BestGoalSize && GoalMayCount(found);
  if (!found) {
    if (!StoreNew(key, e.Sum, SizeHead[size], SizeTail[size])) return Go::Stop;
  } else if (goal) {
    KeepKnownGoal(key);
  }
  if (!found || goal) {
    const uint32_t rec = UseSpare(e.MoveInfo);
    if (goal) {
      BestGoal = rec;
      BestGoalSize = size;
    }
  }
  if (GeneratedTotal > NextProgress && ProgressStep()) return Go::Stop;
  return Go::On;
}

// The end of a run: its new positions join the layer by group size, its best goal is registered.
TSolver::Go TSolver::EndRun() {
  FlushSizeLists();
  return RegisterBestGoal();
}

void TSolver::FlushSizeLists() {
  for (int size = 1; size <= NFigs; ++size) {
    const uint32_t head = SizeHead[size];
    if (!head) continue;
    if (NewTail) Records.SetNext(NewTail, head);
    else NewHead = head;
    NewTail = SizeTail[size];
    SizeHead[size] = SizeTail[size] = 0;
  }
}

TSolver::Go TSolver::RegisterBestGoal() {
  if (!BestGoal) return Go::On;
  const uint32_t rec = BestGoal;
  BestGoal = 0;
  BestGoalSize = NFigs + 1;
  if (!RegisterSolution(rec)) return Go::Stop;
  ParentSolution = true;
  return Go::On;
}

// A new position joins the layer; a known one is kept only as another solution.
TSolver::Go TSolver::KeepSuccessor(const uint8_t* key, uint32_t sum, uint32_t found, bool goal, uint16_t moveInfo) {
  const bool isGoal = goal && GoalMayCount(found);
  if (!found) {
    if (!StoreNew(key, sum, NewHead, NewTail)) return Go::Stop;
  } else if (isGoal) {
    KeepKnownGoal(key);
  } else {
    return Go::On;
  }
  const uint32_t rec = UseSpare(moveInfo);
  if (isGoal) {
    if (!RegisterSolution(rec)) return Go::Stop;
    ParentSolution = true;
  }
  return Go::On;
}

// The spare record is taken before the lookup: forgetting layers to get it may remove keys (never
// those of the last three layers, so a known position stays known).
TSolver::Go TSolver::LookUp(const uint8_t* key, const TPending& e, uint32_t& found) {
  if (!SpareRecord) {
    SpareRecord = TakeRecord();
    if (!SpareRecord) return Go::Stop;
  }
  ++GeneratedTotal;
  found = IsKnownEntry(e.Kind) ? e.Sum : Table.FindHashed(key, e.Sum);
  return Go::On;
}

bool TSolver::GoalMayCount(uint32_t found) const {
  // The first solutions are new positions; once found, every goal of the solution layer counts.
  return HasEndPosition && !ParentSolution && (SolCount > 0 ? L == SolutionLayer : !found);
}

// The successor is a new position: it goes into the spare record, the list and the table.
bool TSolver::StoreNew(const uint8_t* key, uint32_t sum, uint32_t& head, uint32_t& tail) {
  if (!EnsureTableRoom()) return false;
  const uint32_t rec = SpareRecord;
  std::memcpy(Records.Key(rec), key, KeyBytes);
  Records.SetNext(rec, 0);
  if (tail) Records.SetNext(tail, rec);
  else head = rec;
  tail = rec;
  ++NewCount;
  ++PosTotal;
  Table.InsertHashed(rec, sum);
  return true;
}

// A known position reached as another solution: a record of its own, in no list and not in the table.
void TSolver::KeepKnownGoal(const uint8_t* key) {
  std::memcpy(Records.Key(SpareRecord), key, KeyBytes);
  Records.SetNext(SpareRecord, 0);
}

uint32_t TSolver::UseSpare(uint16_t moveInfo) {
  const uint32_t rec = SpareRecord;
  Records.SetLayer(rec, uint16_t(L));
  Records.SetMoveInfo(rec, moveInfo);
  Records.SetParent(rec, StoringParent);
  SpareRecord = 0;
  return rec;
}

uint32_t TSolver::TakeRecord() {
  if (FreeRecords) {
    const uint32_t h = FreeRecords;
    FreeRecords = Records.Next(h);
    return h;
  }
  if (Table.Count() < MaxRecords && (!Records.NeedsBlock() || AllowMemory(PoolBlockSize))) {
    const uint32_t h = Records.New();
    if (h) return h;
  }
  if (Opt.ForgetLayers && ForgetOldestLayer()) return TakeRecord();
  SolveStopped = true;
  OutOfMemory = true;
  return 0;
}

// Drops the oldest stored layer while three layers stay (the one expanded, the one before it and the
// one being built), so that every successor of the layer being expanded is still recognised.
bool TSolver::ForgetOldestLayer() {
  if (ForgetIndex >= L - 2) return false;
  uint32_t rec = LayerHeads[ForgetIndex];
  while (rec) {
    const uint32_t next = Records.Next(rec);
    Table.Remove(Records.Key(rec));
    Records.SetNext(rec, FreeRecords);
    FreeRecords = rec;
    rec = next;
  }
  LayerHeads[ForgetIndex] = 0;
  ++ForgetIndex;
  return FreeRecords != 0 || ForgetOldestLayer();
}

bool TSolver::AllowMemory(uint64_t bytes) {
  if (MemoryOverride) {
    const uint64_t used = Records.BlocksTaken() * PoolBlockSize + Table.ArrayBytes();
    return used + bytes + MemoryReserve <= MemoryStart;
  }
  return AvailablePhysicalMemory() >= bytes + MemoryReserve;
}

// The table doubles as it fills, up to room for the whole budget; a growth that the available memory
// cannot hold forgets old layers when allowed, else ends the search for want of memory.
bool TSolver::EnsureTableRoom() {
  if (!Table.NeedsGrowth()) return true;
  const uint64_t limit = std::min<uint64_t>(MaxRecords + 1, TPositionTable::MaxCapacity);
  if (Table.Capacity() >= limit) return true; // the budget ends the search before the table fills
  const uint32_t next = uint32_t(std::min<uint64_t>(uint64_t(Table.Capacity()) * 2, limit));
  while (!AllowMemory(TPositionTable::BytesFor(next))) {
    if (!Opt.ForgetLayers || !ForgetOldestLayer()) {
      SolveStopped = true;
      OutOfMemory = true;
      return false;
    }
    if (!Table.NeedsGrowth()) return true;
  }
  // The old array's pages are in place already: the records take them over rather than fresh ones.
  // Under a given memory figure the budget counts blocks and the table only, so the array is freed.
  void* retired = nullptr;
  size_t retiredBytes = 0;
  if (Table.Resize(next, MemoryOverride ? nullptr : &retired, &retiredBytes)) {
    Records.Donate(retired, retiredBytes);
    return true;
  }
  SolveStopped = true;
  OutOfMemory = true;
  return false;
}

bool TSolver::RegisterSolution(uint32_t record) {
  if (SolutionLayer < 0) SolutionLayer = L;
  if (SolCount < SolMaxCount) SolutionRecords[SolCount] = record;
  ++SolCount;
  return Opt.Remote || Opt.CountSol || SolCount < SolMaxCount;
}

bool TSolver::ProgressStep() {
  NextProgress = GeneratedTotal + 10000;
  LayerCounts[L] = NewCount;
  if (Progress) Progress->Progress(*this);
  return SolveStopped;
}

} // namespace zrk
