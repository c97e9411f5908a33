#pragma once
// TSolver: the layered breadth-first search over the positions of a task.
//
// PrepareSolver turns the task into scan cells, classes of interchangeable figures and every legal
// placement of every class with its one-step links and front cells; RunSearch then builds layer
// after layer, storing every position once in the position table, with its parent and the move
// that produced it. The hot loop touches only the byte arrays and placement records below.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/task.h"
#include "solver/hash_f.h"
#include "solver/hash_v.h"
#include "solver/mem_pool.h"
#include "solver/position_store.h"
#include "solver/move_generator.h"
#include "solver/position_table.h"
#include "solver/solver_types.h"
#include "solver/successor_batch.h"

namespace zrk {

constexpr int MaxLayers = 10000;
constexpr int MaxSolutions = 100;
constexpr uint64_t MemoryReserve = 134217728; // kept free for the rest of the system (128 MB)

struct TSolveOptions {
  bool Remote = true;
  bool ManySol = false;
  int SolMax = 10;
  bool CountSol = false;
  bool ForgetLayers = false;
  bool UseEval = false;         // kept with the settings; the search does not use it
  uint64_t AvailableMemory = 0; // 0: ask the system
  // Layers with at least this many parents are generated on other threads while this one stores
  // the successors (when the machine has a second core); 0: one thread only. The stored positions,
  // their order and every count are the same either way.
  uint32_t SecondThreadFrom = 20000;
  // The generating threads of such layers besides the storing one, which generates too while it
  // would wait; 0: one fewer than the machine's cores.
  int GeneratorThreads = 0;
};

class TSolver;

// Called from the search every 10,000 generated positions, on the thread that runs Solve; may set the
// solver's stop flag.
class ISolveProgress {
 public:
  virtual ~ISolveProgress() = default;
  virtual void Progress(TSolver& solver) = 0;
};

class TSolver {
 public:
  TSolver();
  ~TSolver();
  TSolver(const TSolver&) = delete;
  TSolver& operator=(const TSolver&) = delete;

  // ---- set-up ----
  void PrepareSolver(const TTask& task);
  int ScanCount() const { return N; }
  int FigureCount() const { return NFigs; }
  int ClassCount() const { return int(Classes.size()); }
  int SymbolCount() const { return Symbols; }
  bool Packed() const { return IsPacked; }
  uint32_t KeySize() const { return KeyBytes; }
  uint32_t RecordSize() const { return KeyBytes + RecordHeader; }
  int GoalCount() const { return Goals; }
  // False when some moving figure stands where none of its placements is (a wall cuts through it):
  // such a start cannot be searched.
  bool StartValid() const { return ValidStart; }
  const TFigClass& Class(int number) const { return Classes[number - 1]; }
  const TPlacement& Placement(int index) const { return Placements[index]; }
  int TaskFigure(int solverFig) const { return SolverToFig[solverFig]; }

  void EncodePosition(const uint8_t* occupancy, uint8_t* key) const { Main.EncodePosition(occupancy, key); }
  // Decodes into the working position (Occupancy).
  void DecodePosition(const uint8_t* key) { Main.DecodePosition(key); }
  std::vector<int> FirstSeenOrder(const uint8_t* occupancy) const { return Main.FirstSeenOrder(occupancy); }
  bool IsGoal(const int32_t* figPlacement) const { return Main.IsGoal(figPlacement); }
  std::vector<uint8_t> Occupancy() const { return {Main.Occupancy().begin(), Main.Occupancy().end()}; }

  // ---- search ----
  static uint64_t BudgetFor(uint64_t availableBytes, uint32_t recordSize);
  // Runs the whole search on a prepared solver (PrepareSolver is called first by Solve). A failure
  // to get memory inside the search (an exception) ends it as OutOfMemory with the counts so far.
  void Solve(const TTask& task, const TSolveOptions& options, ISolveProgress* progress = nullptr);

  // Results, valid until the next solve.
  int L = 0;                                  // last non-empty layer
  std::vector<uint32_t> LayerCounts;          // per layer 0..L
  std::vector<uint32_t> LayerHeads;
  uint64_t PosTotal = 0, GeneratedTotal = 0, ExpandedTotal = 0;
  int SolCount = 0;
  int SolutionLayer = -1;
  int SolMaxCount = 1;
  uint32_t SolutionRecords[MaxSolutions] = {};
  std::atomic<bool> SolveStopped{false};
  bool LayerLimitHit = false;
  bool OutOfMemory = false;
  bool HasEndPosition = false;
  uint64_t MaxRecords = 0;
  int ForgetIndex = 0;
  uint32_t RunningCount() const { return NewCount; } // positions of the layer being built so far
  // The first-seen order of the start position, kept for the move lines of the results.
  std::vector<int> StartOrder;

  // ---- reconstruction mode (the move lines of the results) ----
  // Expands `parent` again and reports the move that leads to the position `target`.
  bool ReconstructMove(uint32_t parent, const uint8_t* target, std::vector<TMoveItem>& items);
  const TPositionStore& Store() const { return Records; }
  // The moves from `parent` to its child `child`, with real figure identities: realOrder holds the
  // real SolverFig of the k-th figure in first-seen order and is carried over to the child.
  bool ReconstructPair(uint32_t parent, uint32_t child, std::vector<int>& realOrder, std::vector<TMoveItem>& items);
  int FieldPosition() const { return FieldPos; }
  bool GravityMode() const { return MoveMode == MoveGravity; }
  bool MiniMoveMode() const { return MoveMode == MoveAnyPath || MoveMode == MoveGroupAnyPath || MoveMode == MoveCooperative; }

 private:
  // Set-up tables: written before the search, then only read (by the generators on both threads).
  alignas(64) int N = 0;                // scan cells
  std::vector<int16_t> ScanCells;       // relative codes
  std::vector<int16_t> ScanIndexOf;     // relative code -> scan index, -1
  std::vector<int16_t> Neighbours;      // 4 per scan cell
  int NFigs = 0;
  uint8_t FigToSolver[256] = {};
  uint8_t SolverToFig[256] = {};
  std::vector<uint8_t> StartOcc;        // the start position, one byte per scan cell
  std::vector<uint8_t> ClassOf;         // SolverFig -> class number
  std::vector<TFigClass> Classes;
  std::vector<TPlacement> Placements;
  std::vector<int16_t> CellList;        // placement cells and fronts
  std::vector<int32_t> PlacementAt;     // (class * N + scan index) -> the placement with that first cell, -1
  std::vector<uint8_t> Instances;       // the classes' instances, class after class
  std::vector<uint16_t> InstanceStart;  // per class: where its instances begin; one more entry ends them
  std::vector<int16_t> TiltOrder;       // gravity: per direction, the scan cells farthest in it first
  int FieldPos = 0;
  int Goals = 0;
  int Symbols = 0;
  bool IsPacked = false;
  uint32_t KeyBytes = 1;
  int MoveMode = 0;                     // which generator
  bool ValidStart = true;

  // pools and table
  alignas(64) TMem SetupPool;
  TMem PositionPool;
  alignas(64) TPositionStore Records;
  alignas(64) TPositionTable Table;

  // search state, written by the storing thread
  alignas(64) TSolveOptions Opt;
  ISolveProgress* Progress = nullptr;
  uint32_t NewCount = 0, NewHead = 0, NewTail = 0;
  uint64_t NextProgress = 0;
  uint32_t FreeRecords = 0;
  uint32_t SpareRecord = 0;
  bool ParentSolution = false;
  bool StopAtWanted = false;
  uint64_t MemoryStart = 0;              // available memory when the search began
  bool MemoryOverride = false;
  bool ParentOpen = false;               // a batch marker opened a parent whose successors follow
  bool SkipParent = false;               // gravity: the open parent is settled, its successors are dropped
  uint32_t StoringParent = 0;            // the parent whose successors are being stored
  // New positions of the open parent wait in lists by group size (group and cooperative moves).
  std::vector<uint32_t> SizeHead, SizeTail;
  uint32_t BestGoal = 0;                 // goal successor with the smallest group so far
  int BestGoalSize = 0;

  // The generators: this thread's, and those of the generating threads in large layers. Each writes
  // only its own.
  mutable TMoveGenerator Main;
  std::vector<std::unique_ptr<TMoveGenerator>> Helpers;

  // set-up steps
  void BuildScanCells(const TTask& task);
  void AddFigure(const TTask& task, int index, THashV& classTable);
  void EnumeratePlacements(const TTask& task, const TFig& fig, TFigClass& cls);
  void SetGoals(const TTask& task);
  void BuildTiltOrder();

  // search steps
  void Search();
  void EndSearch(bool partial);
  bool ExpandLayer(uint32_t head);
  bool AfterParent();
  uint32_t TakeRecord();
  bool RegisterSolution(uint32_t record);
  bool ProgressStep();
  bool ForgetOldestLayer();
  bool AllowMemory(uint64_t bytes);
  bool EnsureTableRoom();
  void CloseLayer();

  // storing the successors
  enum class Go { On, Stop };
  int GeneratorThreadCount() const;
  void BindHelpers(int count);
  bool ExpandLayerThreaded(uint32_t head);
  Go StoreBatch(const TSuccessorBatch& batch);
  void OpenParent(uint32_t record);
  Go StoreSuccessor(const uint8_t* key, const TPending& e);
  Go StoreSingle(const uint8_t* key, const TPending& e);
  Go StoreGravity(const uint8_t* key, const TPending& e);
  Go StoreGrouped(const uint8_t* key, const TPending& e);
  Go EndRun();
  // The steps of storing a successor.
  Go LookUp(const uint8_t* key, const TPending& e, uint32_t& found);
  Go KeepSuccessor(const uint8_t* key, uint32_t sum, uint32_t found, bool goal, uint16_t moveInfo);
  bool GoalMayCount(uint32_t found) const;
  bool StoreNew(const uint8_t* key, uint32_t sum, uint32_t& head, uint32_t& tail);
  void KeepKnownGoal(const uint8_t* key);
  uint32_t UseSpare(uint16_t moveInfo);
  void FlushSizeLists();
  Go RegisterBestGoal();

  friend class TMoveGenerator;
};

} // namespace zrk
