#pragma once
// TMoveGenerator: the successors of one position at a time, for every move kind.
//
// A generator decodes a parent's key, enumerates its moves in the fixed order of its move kind and
// writes every successor (key, hash sum, move data, goal flag, group size) into a batch; the search
// stores the batch afterwards, in exactly that order. In reconstruction mode it reports instead the
// move that leads to a target key. Each generator belongs to one thread at a time: it reads the
// solver's set-up tables and finished records, and writes only its own scratch, whose buffers own
// their cache lines.

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "solver/line_alloc.h"
#include "solver/position_store.h"
#include "solver/solver_types.h"
#include "solver/successor_batch.h"

namespace zrk {

class TSolver;

// A list of at most 255 figures (SolverFig numbers) with a vector's few members, kept in place: the
// generators' inner loops then read no buffer pointer.
struct TFigList {
  uint8_t Figs[256];
  int Size = 0;
  const uint8_t* begin() const { return Figs; }
  const uint8_t* end() const { return Figs + Size; }
  size_t size() const { return size_t(Size); }
  bool empty() const { return Size == 0; }
  uint8_t operator[](size_t i) const { return Figs[i]; }
  void clear() { Size = 0; }
  void push_back(uint8_t f) { Figs[Size++] = f; }
  template <class It>
  void assign(It first, It last) {
    Size = 0;
    for (; first != last; ++first) Figs[Size++] = *first;
  }
};

class alignas(CacheLine) TMoveGenerator {
 public:
  // Takes the tables of a prepared solver; valid until its next set-up.
  void Bind(const TSolver& solver);
  // The records that parents are read from.
  void SetParents(const TRecordView& parents) { Parents = parents; }

  // Appends the successors of a stored record to the batch.
  void Expand(uint32_t record, TSuccessorBatch& batch);
  // Expands `parent` again and reports the move that leads to the position `target`; false when none.
  bool ReconstructMove(uint32_t parent, const uint8_t* target, std::vector<TMoveItem>& items);
  // The moves from `parent` to the position `target` with real figure identities: realOrder holds the
  // real SolverFig of the k-th figure in first-seen order and is carried over to the child.
  bool ReconstructPair(uint32_t parent, const uint8_t* target, std::vector<int>& realOrder,
                       std::vector<TMoveItem>& items);

  void EncodePosition(const uint8_t* occ, uint8_t* key) const;
  void DecodePosition(const uint8_t* key);
  // Sets symbol k of a key (a key of a symbol per cell: k is the scan cell).
  void SetKeySymbol(uint8_t* key, int k, uint8_t symbol) const {
    if (IsPacked) {
      const int shift = (k & 1) * 4;
      key[k >> 1] = uint8_t((key[k >> 1] & ~(15 << shift)) | (symbol << shift));
    } else {
      key[k] = symbol;
    }
  }
  std::vector<int> FirstSeenOrder(const uint8_t* occ) const;
  bool IsGoal(const int32_t* figPlacement) const;
  TLineVector<uint8_t>& Occupancy() { return Occ; }
  const TLineVector<uint8_t>& Occupancy() const { return Occ; }
  TLineVector<int32_t>& FigPlacements() { return FigPlacement; }

 private:
  enum class Go { On, Stop };

  // The solver's tables (read-only)
  int N = 0;
  int NFigs = 0;
  uint32_t KeyBytes = 1;
  int Symbols = 0;
  bool IsPacked = false;
  int Goals = 0;
  int MoveMode = 0;
  const TPlacement* Placements = nullptr;
  size_t PlacementCount = 0;
  const int16_t* CellList = nullptr;
  const int16_t* Neighbours = nullptr;
  const int16_t* ScanCells = nullptr;
  const uint8_t* ClassOf = nullptr;
  int ClassCount = 0;
  const int32_t* PlacementAt = nullptr;
  const uint8_t* Instances = nullptr;
  const uint16_t* InstanceStart = nullptr;
  const int16_t* TiltOrder = nullptr;     // gravity: per direction, the scan cells farthest in it first
  TRecordView Parents;

  // the expansion
  uint32_t Expanding = 0;
  uint32_t Grandparent = 0;               // the expanded record's parent, 0 for the start
  const uint8_t* GrandparentKey = nullptr;
  TSuccessorBatch* Out = nullptr;
  int GoalHits = 0;                       // figures on a goal placement in the decoded position
  TLineVector<uint8_t> Occ;               // the decoded position, a figure per scan cell
  TLineVector<int32_t> FigPlacement;      // per SolverFig
  mutable TLineVector<uint8_t> Seen;      // encoder scratch, per SolverFig

  // reconstruction
  const uint8_t* Target = nullptr;
  std::vector<TMoveItem>* Items = nullptr;
  TLineVector<uint8_t> TargetScratch;
  TLineVector<uint8_t> HitOcc;

  // single-figure moves
  TLineVector<uint8_t> Visited;
  TLineVector<int32_t> Queue, From;

  // group moves: the successor being formed and the group
  TLineVector<uint8_t> Occ2;
  TLineVector<int32_t> FigPlacement2;
  TFigList GroupList;
  TFigList BlockList;                     // per direction: the figures that cannot move, even pushed
  uint8_t Blocked[256] = {};              // per figure: on BlockList
  uint8_t InGroup[256] = {};              // per figure: on GroupList
  uint8_t Movable[256] = {};              // per figure: a bit per direction it may start a group move in
  uint16_t MovableWork[1024] = {};        // (figure << 2 | direction) found movable
  // group any path: one initiator's walk, visited keyed by position and initiator cell
  TLineVector<uint8_t> TravKeys;          // per entry: key bytes, then the initiator's first cell (16 bits)
  TLineVector<uint32_t> TravIndex;        // open addressing over entries + 1, 0 empty
  TLineVector<uint32_t> TravSlots;        // the slots in use, cleared for the next walk
  size_t TravCount = 0;
  TLineVector<uint8_t> WalkKey;
  std::vector<std::pair<int, int>> FirstStage; // (initiator, its new first cell) of the first stage's moves
  TLineVector<uint8_t> FirstKeys;         // their keys
  TLineVector<int> ParentFirstCells;      // per figure, in the expanded position

  // gravity: per tilt, the stuck figures
  TLineVector<uint8_t> Stuck, StuckList;

  // cooperative: per expansion and direction, blocked flags and push lists; per branch, the movers
  // and the forbidden pairs
  TLineVector<uint8_t> CoopBlocked;       // 4 * (n + 1)
  TLineVector<int32_t> CoopPushStart;     // 4 * (n + 1) + 1
  TLineVector<uint8_t> CoopPush;
  TLineVector<uint8_t> MoveDir;           // per figure, 255 when it stays
  TLineVector<uint8_t> Movers;
  TLineVector<uint16_t> Forbidden;        // 4 * (n + 1) counts
  TLineVector<uint16_t> ForbidStack;      // (figure << 2 | direction) of every count taken
  TLineVector<uint16_t> Candidates;       // (figure << 2 | direction)
  TLineVector<uint8_t> CoopSeen;
  TLineVector<uint8_t> ForbidChain;

  // The decoded position copied into the scratch position (Occ2, FigPlacement2), where a move is made.
  void CopyPosition() {
    Occ2.resize(size_t(N));
    FigPlacement2.resize(size_t(NFigs) + 1);
    std::memcpy(Occ2.data(), Occ.data(), size_t(N));
    std::memcpy(FigPlacement2.data(), FigPlacement.data(), sizeof(int32_t) * (size_t(NFigs) + 1));
  }

  // successors
  uint8_t* NewKey() { return Out->Keys.Append(KeyBytes); }
  void Push(const uint8_t* key, bool goal, uint16_t moveInfo, int size);
  void EndRun();
  bool ReconstructHit(const uint8_t* occ);
  bool ReconstructGroupAnyPath(uint32_t parent, const uint8_t* target, std::vector<int>& realOrder,
                               std::vector<TMoveItem>& items);
  void CarryRealOrder(const std::vector<int>& parentRank, std::vector<int>& realOrder, std::vector<TMoveItem>& items,
                      size_t firstItem);
  int LastMovedFig(uint16_t moveInfo, bool wide) const;
  bool GoalWith(int fig, int newPlacement) const;

  // single-figure moves
  bool CanStep(int placement, int d) const;
  void DoStep(uint8_t* occ, int fig, int from, int d) const;
  Go EmitSingle(int fig, int newPlacement, uint16_t moveInfo, int dir, int len);
  void ExpandOneCell();
  void ExpandOneDir();
  void ExpandAnyPath();

  // group moves
  void StartGroupExpansion();
  void FindBlocked(int d);
  void FindMovable();
  bool FormGroup(const uint8_t* occ, const int32_t* fp, int x, int d);
  void MoveGroup(uint8_t* occ, int32_t* fp, int d) const;
  void UnmoveGroup(uint8_t* occ, int32_t* fp, int d) const;
  int HitsAfterMove(const int32_t* fp, int d, int hits) const;
  void ShiftKey(const int32_t* fp, int d, const uint8_t* base, uint8_t* key) const;
  void MovedKey(uint8_t* occ, int32_t* fp, const uint8_t* base, int d, uint8_t* key);
  Go EmitGroup(const uint8_t* occ, const int32_t* fp, uint16_t moveInfo);
  Go GroupHit(const uint8_t* occ, const int32_t* fp);
  Go GroupOneCellFrom(int skip, bool keepResults);
  void ExpandGroupOneCell();
  void ExpandGroupOneDir();
  void ExpandGroupAnyPath();
  void TravClear();
  uint32_t TravHash(const uint8_t* key, int cell) const;
  bool TravAdd(const uint8_t* key, int cell); // false when already there
  // Decodes walk entry e (its key copied to key) and returns the initiator standing on the entry's cell.
  int TravLoad(size_t e, uint8_t* key);

  // gravity
  void ExpandGravity();
  bool Tilt(int d);
  bool TiltSingles(int d);
  void SpreadStuck(const uint8_t* occ, const int32_t* fp, int d, size_t from);

  // cooperative
  void ExpandCooperative();
  Go CoopBranch(size_t from);
  Go CoopEmit();
  void Forbid(int fig, int dir, int spreadDir);
  void ForbidMover(int y);
  void ReportTrains();

  friend class TSolver;
};

} // namespace zrk
