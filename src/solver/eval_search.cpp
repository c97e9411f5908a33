// The evaluation search: a breadth-first start, then iterative deepening over its frontier on every core.
#include "solver/eval_search.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <string>
#include <thread>
#include <unordered_map>

#include "model/platform.h"
#include "solver/position_table.h"

namespace zrk {

namespace {
constexpr uint32_t DefaultFrontier = 1000;     // positions the breadth-first start aims for
constexpr int MaxThreads = 64;
constexpr uint64_t NodeOverhead = 96;          // a breadth-first position's record and map entry, about
constexpr uint32_t MaxSeenSlots = 1u << 20;    // slots of a thread's table of positions met
constexpr int ProgressEvery = 256;             // positions expanded between two calls of the progress
constexpr int NoBound = INT_MAX;
} // namespace

struct TEvalSearch::TNode {
  uint32_t Parent; // index of the node it was first reached from (the start: itself)
  int32_t Depth;
  int32_t Eval;
  TMoveInfo Info;
};

// One thread of the deepening: a worker of its own, the path it is on, a batch of successors per
// depth, and its table of the positions met below the frontier position it searches.
class TEvalSearch::TWorker {
 public:
  TWorker(TEvalSearch& owner, uint32_t seenSlots, bool reports) : S(owner), Reports(reports) {
    const TProblem& P = S.Problem_;
    Ex.Bind(P);
    Child = P.NewPosition();
    KeyBytes = P.KeySize();
    SeenKeys.assign(size_t(seenSlots) * KeyBytes, 0);
    SeenDepth.assign(seenSlots, 0);
    SeenStamp.assign(seenSlots, 0);
    Mask = seenSlots ? seenSlots - 1 : 0;
  }

  // Takes frontier positions in order until none is left or a solution below an earlier one is known.
  void Run(int bound, std::atomic<size_t>& nextIndex, std::atomic<size_t>& best) {
    Next = NoBound;
    const size_t count = S.Nodes.size() - S.FrontierFirst;
    for (;;) {
      const size_t i = nextIndex.fetch_add(1);
      if (i >= count || i > best.load() || S.SolveStopped) break;
      const TNode& node = S.Nodes[S.FrontierFirst + i];
      const int f = node.Depth + node.Eval;
      if (f > bound) {
        Next = std::min(Next, f);
        continue;
      }
      if (!SearchFrom(S.FrontierFirst + i, bound, i, best)) continue;
      SolutionIndex = i;
      size_t known = best.load();
      while (i < known && !best.compare_exchange_weak(known, i)) {
      }
    }
    Flush();
  }

  int Next = NoBound;             // the smallest evaluation past the bound
  size_t SolutionIndex = SIZE_MAX;
  std::vector<TLineStep> Solution; // below the frontier position, without it

 private:
  TEvalSearch& S;
  bool Reports;
  TExpander Ex;
  TPosition Child;
  uint32_t KeyBytes = 1;
  std::vector<std::unique_ptr<TSuccessorBatch>> Batches; // per depth below the frontier position
  std::vector<const uint8_t*> PathKey;
  std::vector<TMoveInfo> PathInfo;
  std::vector<size_t> NextEntry;
  std::vector<uint8_t> SeenKeys;
  std::vector<uint16_t> SeenDepth;
  std::vector<uint32_t> SeenStamp;
  uint32_t Mask = 0;
  uint32_t Stamp = 0;
  uint64_t LocalExamined = 0, LocalExpanded = 0;
  int SinceProgress = 0;

  void Flush() {
    S.Examined += LocalExamined;
    S.Expanded += LocalExpanded;
    LocalExamined = LocalExpanded = 0;
  }

  void Expand(size_t level, const uint8_t* grandparentKey) {
    if (Batches.size() <= level) Batches.push_back(std::make_unique<TSuccessorBatch>());
    TSuccessorBatch& batch = *Batches[level];
    batch.Clear();
    TParent parent;
    parent.Key = PathKey[level];
    parent.Info = PathInfo[level];
    // A successor equal to the grandparent only takes the last move back: it comes marked as known.
    parent.Grandparent = grandparentKey ? 1 : 0;
    parent.GrandparentKey = grandparentKey;
    Ex.Expand(parent, batch);
    ++LocalExpanded;
    if (++SinceProgress >= ProgressEvery) {
      SinceProgress = 0;
      Flush();
      if (Reports) S.ReportProgress();
    }
  }

  // True when the position was met before in this frontier position's search with no more moves;
  // otherwise it is noted with these moves.
  bool SeenBefore(const uint8_t* key, int depth) {
    if (SeenStamp.empty()) return false;
    const uint32_t slot = TPositionTable::HashKey(key, KeyBytes) & Mask;
    uint8_t* stored = SeenKeys.data() + size_t(slot) * KeyBytes;
    if (SeenStamp[slot] == Stamp && std::memcmp(stored, key, KeyBytes) == 0) {
      if (SeenDepth[slot] <= depth) return true;
      SeenDepth[slot] = uint16_t(depth);
      return false;
    }
    SeenStamp[slot] = Stamp;
    SeenDepth[slot] = uint16_t(depth);
    std::memcpy(stored, key, KeyBytes);
    return false;
  }

  // The depth-first search below frontier node `root` to the bound; true with Solution set.
  bool SearchFrom(size_t root, int bound, size_t index, const std::atomic<size_t>& best) {
    const TNode& node = S.Nodes[root];
    const TProblem& P = S.Problem_;
    // A new stamp empties the table; at the wrap-around the stamps are cleared for real.
    if (++Stamp == 0) {
      std::fill(SeenStamp.begin(), SeenStamp.end(), 0);
      Stamp = 1;
    }
    PathKey.assign(1, S.NodeKeys.data() + size_t(root) * KeyBytes);
    PathInfo.assign(1, node.Info);
    NextEntry.assign(1, 0);
    const uint8_t* rootGrandparent = root ? S.NodeKeys.data() + size_t(node.Parent) * KeyBytes : nullptr;
    SeenBefore(PathKey[0], node.Depth);
    Expand(0, rootGrandparent);
    while (!NextEntry.empty()) {
      if (S.SolveStopped || index > best.load(std::memory_order_relaxed)) return false;
      const size_t level = NextEntry.size() - 1;
      TSuccessorBatch& batch = *Batches[level];
      if (NextEntry[level] == batch.Entries.size()) {
        NextEntry.pop_back();
        PathKey.pop_back();
        PathInfo.pop_back();
        continue;
      }
      const TPending e = batch.Entries[NextEntry[level]++];
      if (!IsSuccessorEntry(e.Kind) || IsKnownEntry(e.Kind)) continue;
      const uint8_t* key = batch.Keys.data() + size_t(e.Index) * KeyBytes;
      ++LocalExamined;
      const int depth = node.Depth + int(level) + 1;
      if (IsGoalEntry(e.Kind)) {
        if (depth > bound) {
          Next = std::min(Next, depth);
          continue;
        }
        Solution.clear();
        for (size_t k = 1; k < PathKey.size(); ++k) {
          Solution.push_back(TLineStep{std::vector<uint8_t>(PathKey[k], PathKey[k] + KeyBytes), PathInfo[k]});
        }
        Solution.push_back(TLineStep{std::vector<uint8_t>(key, key + KeyBytes), TMoveInfo::FromBits(e.MoveInfo)});
        return true;
      }
      // Met before with no more moves: searched, or cut off at a bound no larger, already. Asked
      // before the bound, so that a finite set of positions runs out of bounds past which to go.
      if (SeenBefore(key, depth)) continue;
      P.DecodePosition(key, Child);
      const int h = S.Eval.Of(Child);
      if (h >= TEvaluation::Unreachable) continue;
      if (depth + h > bound) {
        Next = std::min(Next, depth + h);
        continue;
      }
      PathKey.push_back(key);
      PathInfo.push_back(TMoveInfo::FromBits(e.MoveInfo));
      NextEntry.push_back(0);
      Expand(level + 1, PathKey[level]);
    }
    return false;
  }
};

TEvalSearch::TEvalSearch() = default;
TEvalSearch::~TEvalSearch() = default;

bool TEvalSearch::Applies(const TTask& task) {
  if (MoveKindRule(task.Options).Family == TMoveFamily::Gravity) return false;
  for (int i = 1; i < task.FigCount; ++i) {
    const TFig& f = task.Figs[i];
    if (f.OnField && f.Freedom != Fixed && f.EndPos != 0) return true;
  }
  return false;
}

int TEvalSearch::ThreadCount() const {
  const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  return std::clamp(Opt.EvalThreads > 0 ? Opt.EvalThreads : cores, 1, MaxThreads);
}

void TEvalSearch::ReportProgress() {
  if (Progress_) Progress_->Progress(*this);
}

void TEvalSearch::Solve(const TTask& task, const TSolveOptions& options, IEvalProgress* progress) {
  Opt = options;
  Progress_ = progress;
  OutOfMemory = LayerLimitHit = Found = false;
  StartEval = -1;
  Bound = -1;
  Bounds.clear();
  Examined = Expanded = 0;
  FrontierSize = 0;
  FrontierDepth = 0;
  Line.clear();
  StartOrder.clear();
  Nodes.clear();
  NodeKeys.clear();
  FrontierFirst = 0;
  const uint64_t available = Opt.AvailableMemory ? Opt.AvailableMemory : AvailablePhysicalMemory();
  Budget = available > MemoryReserve ? available - MemoryReserve : 0;
  try {
    if (!Problem_.Build(task, TSetupBudget{Budget, ThreadCount() + 1})) {
      SolveStopped = OutOfMemory = true;
      return;
    }
    if (!Eval.Build(Problem_)) return; // no bound for this move kind (see Applies)
    const uint64_t fixed = Problem_.Bytes() + Problem_.WorkerBytes() * uint64_t(ThreadCount() + 1) + Eval.Bytes();
    if (fixed > Budget) {
      SolveStopped = OutOfMemory = true;
      return;
    }
    Budget -= fixed;
    if (!Problem_.StartValid()) return;
    Main.Bind(Problem_);
    StartOrder = Problem_.FirstSeenOrder(Problem_.StartOccupancy().data());
    if (BreadthFirstStart()) Deepen();
  } catch (const std::bad_alloc&) {
    SolveStopped = OutOfMemory = true;
  }
  ReportProgress();
}

std::vector<TLineStep> TEvalSearch::NodeLine(size_t node) const {
  const uint32_t keyBytes = Problem_.KeySize();
  std::vector<TLineStep> line;
  for (size_t at = node;; at = Nodes[at].Parent) {
    line.push_back(TLineStep{std::vector<uint8_t>(NodeKeys.begin() + std::ptrdiff_t(at * keyBytes),
                                                  NodeKeys.begin() + std::ptrdiff_t((at + 1) * keyBytes)),
                             Nodes[at].Info});
    if (at == 0) break;
  }
  std::reverse(line.begin(), line.end());
  return line;
}

// Stores the first layers until the last one holds enough positions to share among the threads.
// False when the search is over: a solution found (it is a shortest one), no solution, a stop or the
// end of memory.
bool TEvalSearch::BreadthFirstStart() {
  const TProblem& P = Problem_;
  const uint32_t keyBytes = P.KeySize();
  TPosition position = P.NewPosition();
  NodeKeys.resize(keyBytes);
  P.EncodePosition(P.StartOccupancy().data(), NodeKeys.data());
  P.DecodePosition(NodeKeys.data(), position);
  StartEval = Eval.Of(position);
  Nodes.push_back(TNode{0, 0, StartEval, TMoveInfo::Start()});
  if (position.GoalHits == P.GoalCount()) {
    Found = true;
    Line = NodeLine(0);
    return false;
  }
  if (StartEval >= TEvaluation::Unreachable) return false;

  const uint32_t target = Opt.EvalFrontier ? Opt.EvalFrontier : DefaultFrontier;
  const uint64_t maxNodes = Budget / (keyBytes + NodeOverhead);
  std::unordered_map<std::string, uint32_t> seen;
  auto keyOf = [&](size_t node) { return std::string(reinterpret_cast<const char*>(NodeKeys.data()) + node * keyBytes, keyBytes); };
  seen.emplace(keyOf(0), 0);
  TSuccessorBatch batch;
  size_t layerFirst = 0, layerEnd = 1;
  for (int depth = 0;; ++depth) {
    if (layerEnd - layerFirst >= target) break;
    if (depth + 1 >= MaxLayers) {
      SolveStopped = LayerLimitHit = true;
      return false;
    }
    for (size_t n = layerFirst; n < layerEnd; ++n) {
      if (SolveStopped) return false;
      batch.Clear();
      TParent parent;
      parent.Info = Nodes[n].Info;
      if (n) {
        parent.Grandparent = 1;
        parent.GrandparentKey = NodeKeys.data() + size_t(Nodes[n].Parent) * keyBytes;
      }
      // The keys may move as the store grows: the parent's own key is read from a copy.
      const std::string parentKey = keyOf(n);
      const std::string grandparentKey = n ? keyOf(Nodes[n].Parent) : std::string();
      parent.Key = reinterpret_cast<const uint8_t*>(parentKey.data());
      if (n) parent.GrandparentKey = reinterpret_cast<const uint8_t*>(grandparentKey.data());
      Main.Expand(parent, batch);
      ++Expanded;
      for (const TPending& e : batch.Entries) {
        if (!IsSuccessorEntry(e.Kind) || IsKnownEntry(e.Kind)) continue;
        ++Examined;
        const uint8_t* key = batch.Keys.data() + size_t(e.Index) * keyBytes;
        std::string k(reinterpret_cast<const char*>(key), keyBytes);
        if (seen.count(k)) continue;
        if (IsGoalEntry(e.Kind)) {
          Line = NodeLine(n);
          Line.push_back(TLineStep{std::vector<uint8_t>(key, key + keyBytes), TMoveInfo::FromBits(e.MoveInfo)});
          Found = true;
          return false;
        }
        P.DecodePosition(key, position);
        const int h = Eval.Of(position);
        if (h >= TEvaluation::Unreachable) continue;
        if (Nodes.size() >= maxNodes) {
          SolveStopped = OutOfMemory = true;
          return false;
        }
        seen.emplace(std::move(k), uint32_t(Nodes.size()));
        Nodes.push_back(TNode{uint32_t(n), depth + 1, h, TMoveInfo::FromBits(e.MoveInfo)});
        NodeKeys.insert(NodeKeys.end(), key, key + keyBytes);
      }
      if ((n & 63) == 0) ReportProgress();
    }
    layerFirst = layerEnd;
    layerEnd = Nodes.size();
    // Every reachable position (that can still reach the goal) is stored, and none is a goal.
    if (layerFirst == layerEnd) return false;
  }
  FrontierFirst = layerFirst;
  FrontierSize = layerEnd - layerFirst;
  FrontierDepth = Nodes[layerFirst].Depth;
  return true;
}

void TEvalSearch::Deepen() {
  const uint32_t keyBytes = Problem_.KeySize();
  const uint64_t nodeBytes = Nodes.size() * (keyBytes + NodeOverhead);
  const uint64_t left = Budget > nodeBytes ? Budget - nodeBytes : 0;
  // The same table size for any number of threads, so that each frontier position's search is too.
  const uint64_t slotBytes = keyBytes + sizeof(uint16_t) + sizeof(uint32_t);
  uint32_t slots = MaxSeenSlots;
  while (slots > 1 && uint64_t(slots) * slotBytes * MaxThreads > left / 2) slots >>= 1;
  if (slots < 64) slots = 0;

  std::vector<std::unique_ptr<TWorker>> workers;
  for (int t = 0; t < ThreadCount(); ++t) workers.push_back(std::make_unique<TWorker>(*this, slots, t == 0));

  int bound = NoBound;
  for (size_t n = FrontierFirst; n < Nodes.size(); ++n) bound = std::min(bound, Nodes[n].Depth + Nodes[n].Eval);
  while (bound != NoBound) {
    if (bound >= MaxLayers) {
      SolveStopped = LayerLimitHit = true;
      return;
    }
    Bound = bound;
    int next = NoBound;
    if (SearchBound(bound, workers, next) || SolveStopped) return;
    Bounds.push_back(TEvalBound{bound, Examined});
    bound = next;
  }
  // No position past the bound is left: every line ends or comes back before the goal.
}

bool TEvalSearch::SearchBound(int bound, std::vector<std::unique_ptr<TWorker>>& workers, int& next) {
  std::atomic<size_t> nextIndex{0}, best{SIZE_MAX};
  std::atomic<int> running{0};
  std::vector<std::thread> threads;
  for (size_t t = 1; t < workers.size(); ++t) {
    TWorker* w = workers[t].get();
    w->SolutionIndex = SIZE_MAX;
    ++running;
    try {
      threads.emplace_back([w, bound, &nextIndex, &best, &running] {
        w->Run(bound, nextIndex, best);
        --running;
      });
    } catch (...) {
      --running; // no thread to be had: the others share its part
    }
  }
  workers[0]->SolutionIndex = SIZE_MAX;
  workers[0]->Run(bound, nextIndex, best);
  while (running > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ReportProgress();
  }
  for (std::thread& t : threads) t.join();

  for (const auto& w : workers) next = std::min(next, w->Next);
  const size_t first = best.load();
  if (first == SIZE_MAX || SolveStopped) return false;
  for (const auto& w : workers) {
    if (w->SolutionIndex != first) continue;
    Line = NodeLine(FrontierFirst + first);
    Line.insert(Line.end(), w->Solution.begin(), w->Solution.end());
    Found = true;
    return true;
  }
  return false;
}

bool TEvalSearch::ReconstructStep(size_t k, std::vector<int>& realOrder, std::vector<TMoveItem>& items) {
  items.clear();
  if (k == 0 || k >= Line.size() || realOrder.size() != size_t(Problem_.FigureCount())) return false;
  TParent parent;
  parent.Key = Line[k - 1].Key.data();
  parent.Info = Line[k - 1].Info;
  if (k >= 2) {
    parent.Grandparent = 1;
    parent.GrandparentKey = Line[k - 2].Key.data();
  }
  return Main.ReconstructPair(parent, Line[k].Key.data(), realOrder, items);
}

} // namespace zrk
