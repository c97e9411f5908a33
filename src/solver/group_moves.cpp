// Group-slide moves: a moving figure (the initiator) pushes every figure standing where the moving
// figures are about to go, transitively. The group is re-formed from the live position each time.
#include <algorithm>
#include <cstring>

#include "model/cell_code.h"
#include "solver/position_table.h"

#include "solver/move_generator.h"

namespace zrk {

// Gathers x's group for a one-cell move in d into GroupList; false when some member cannot step that
// way (off the field, a wall, a groove, its freedom, a fixed figure), which blocks the whole group.
bool TMoveGenerator::FormGroup(const uint8_t* occ, const int32_t* fp, int x, int d) {
  const TPlacement* placements = Placements;
  const int16_t* cells = CellList;
  uint8_t* inGroup = InGroup;
  uint8_t* group = GroupList.Figs;
  int size = 1;
  group[0] = uint8_t(x);
  inGroup[x] = 1;
  bool possible = true;
  for (int m = 0; m < size; ++m) {
    const TPlacement& p = placements[fp[group[m]]];
    if (p.Links[d] < 0) {
      possible = false;
      break;
    }
    const int16_t* front = cells + p.Fronts[d];
    for (int k = 0, count = p.FrontCount[d]; k < count; ++k) {
      const int z = occ[front[k]];
      if (z && !inGroup[z]) {
        inGroup[z] = 1;
        group[size++] = uint8_t(z);
      }
    }
  }
  for (int m = 0; m < size; ++m) inGroup[group[m]] = 0;
  GroupList.Size = size;
  return possible;
}

// Moves the gathered group one cell: every member first leaves its trailing cells, then enters its
// leading ones, so that members may follow each other.
void TMoveGenerator::MoveGroup(uint8_t* occ, int32_t* fp, int d) const {
  const int back = OppositeDir(d);
  for (uint8_t m : GroupList) {
    const TPlacement& q = Placements[Placements[fp[m]].Links[d]];
    const int16_t* left = &CellList[q.Fronts[back]];
    for (int k = 0; k < q.FrontCount[back]; ++k) occ[left[k]] = 0;
  }
  for (uint8_t m : GroupList) {
    const TPlacement& p = Placements[fp[m]];
    const int16_t* entered = &CellList[p.Fronts[d]];
    for (int k = 0; k < p.FrontCount[d]; ++k) occ[entered[k]] = m;
    fp[m] = p.Links[d];
  }
}

// The figures that cannot move in d in the decoded position, not even pushed: those without a link
// d, and transitively every figure right behind a blocked one (it would push it). A group that holds
// a blocked figure cannot move, so exactly the unblocked figures are initiators in d.
void TMoveGenerator::FindBlocked(int d) {
  const TPlacement* placements = Placements;
  const int32_t* fp = FigPlacement.data();
  const uint8_t* occ = Occ.data();
  const int16_t* cells = CellList;
  uint8_t* blocked = Blocked;
  uint8_t* list = BlockList.Figs;
  int count = 0;
  for (int f = 1; f <= NFigs; ++f) {
    const bool stuck = placements[fp[f]].Links[d] < 0;
    blocked[f] = stuck;
    list[count] = uint8_t(f);
    count += stuck;
  }
  const int back = OppositeDir(d);
  for (int k = 0; k < count; ++k) {
    const TPlacement& p = placements[fp[list[k]]];
    const int16_t* behind = cells + p.Fronts[back];
    for (int c = 0, e = p.FrontCount[back]; c < e; ++c) {
      const int cell = behind[c];
      if (cell < 0) continue; // a fixed figure's cell: no link leads there
      const int g = occ[cell];
      if (g && !blocked[g]) {
        blocked[g] = 1;
        list[count++] = uint8_t(g);
      }
    }
  }
  BlockList.Size = count;
}

// The figures that may start a group move, per direction a bit in Movable: a group that moves enters
// some empty cell, in front of one of its members, so every initiator lies behind an empty cell along
// a chain of figures each standing behind the next. The chains are followed back from the empty
// cells; FormGroup then tells which of these figures really can move.
void TMoveGenerator::FindMovable() {
  const TPlacement* placements = Placements;
  const int32_t* fp = FigPlacement.data();
  const uint8_t* occ = Occ.data();
  const int16_t* cells = CellList;
  const int16_t* around = Neighbours;
  uint8_t* movable = Movable;
  uint16_t* work = MovableWork;
  std::memset(movable, 0, size_t(NFigs) + 1);
  int count = 0;
  for (int e = 0; e < N; ++e) {
    if (occ[e]) continue;
    for (int d = 0; d < 4; ++d) {
      const int c = around[e * 4 + OppositeDir(d)];
      if (c < 0) continue;
      const int f = occ[c];
      if (f && !(movable[f] >> d & 1)) {
        movable[f] |= uint8_t(1 << d);
        work[count++] = uint16_t(f << 2 | d);
      }
    }
  }
  for (int k = 0; k < count; ++k) {
    const int f = work[k] >> 2, d = work[k] & 3, back = OppositeDir(d);
    const TPlacement& p = placements[fp[f]];
    const int16_t* behind = cells + p.Fronts[back];
    for (int c = 0, e = p.FrontCount[back]; c < e; ++c) {
      if (behind[c] < 0) continue; // a fixed figure's cell
      const int g = occ[behind[c]];
      if (g && !(movable[g] >> d & 1)) {
        movable[g] |= uint8_t(1 << d);
        work[count++] = uint16_t(g << 2 | d);
      }
    }
  }
}

// The figures on goal placements after GroupList moves one cell in d, from `hits` before.
int TMoveGenerator::HitsAfterMove(const int32_t* fp, int d, int hits) const {
  for (uint8_t m : GroupList) {
    const TPlacement& p = Placements[fp[m]];
    hits += Placements[p.Links[d]].GoalFlag - p.GoalFlag;
  }
  return hits;
}

// A key of a symbol per cell after GroupList moves one cell in d: only the cells the group leaves
// and enters change, in the order MoveGroup changes them.
void TMoveGenerator::ShiftKey(const int32_t* fp, int d, const uint8_t* base, uint8_t* key) const {
  const int back = OppositeDir(d);
  std::memcpy(key, base, KeyBytes);
  for (uint8_t m : GroupList) {
    const TPlacement& q = Placements[Placements[fp[m]].Links[d]];
    const int16_t* left = &CellList[q.Fronts[back]];
    for (int k = 0; k < q.FrontCount[back]; ++k) SetKeySymbol(key, left[k], 0);
  }
  for (uint8_t m : GroupList) {
    const TPlacement& p = Placements[fp[m]];
    const int16_t* entered = &CellList[p.Fronts[d]];
    for (int k = 0; k < p.FrontCount[d]; ++k) SetKeySymbol(key, entered[k], ClassOf[m]);
  }
}

// The key after GroupList moves one cell in d from the position (occ, fp) of key `base`, which is
// left as it was: with a symbol per cell the key is shifted, otherwise the position is moved,
// encoded and moved back.
void TMoveGenerator::MovedKey(uint8_t* occ, int32_t* fp, const uint8_t* base, int d, uint8_t* key) {
  if (Symbols == N) {
    ShiftKey(fp, d, base, key);
    return;
  }
  MoveGroup(occ, fp, d);
  EncodePosition(occ, key);
  UnmoveGroup(occ, fp, d);
}

// The move of MoveGroup taken back: the entered cells are cleared, then the left ones written again.
void TMoveGenerator::UnmoveGroup(uint8_t* occ, int32_t* fp, int d) const {
  const int back = OppositeDir(d);
  for (uint8_t m : GroupList) {
    const TPlacement& q = Placements[fp[m]];
    const TPlacement& p = Placements[q.Links[back]];
    const int16_t* entered = &CellList[p.Fronts[d]];
    for (int k = 0; k < p.FrontCount[d]; ++k) occ[entered[k]] = 0;
  }
  for (uint8_t m : GroupList) {
    const TPlacement& q = Placements[fp[m]];
    const int16_t* left = &CellList[q.Fronts[back]];
    for (int k = 0; k < q.FrontCount[back]; ++k) occ[left[k]] = m;
    fp[m] = q.Links[back];
  }
}

void TMoveGenerator::StartGroupExpansion() {
  Occ2.resize(size_t(N));
  FigPlacement2.resize(size_t(NFigs) + 1);
}

// The successor of a group move (GroupList the group, occ and fp the position after it).
TMoveGenerator::Go TMoveGenerator::EmitGroup(const uint8_t* occ, const int32_t* fp, uint16_t moveInfo) {
  if (Target) return GroupHit(occ, fp);
  uint8_t* key = NewKey();
  EncodePosition(occ, key);
  Push(key, Goals > 0 && IsGoal(fp), moveInfo, int(GroupList.size()));
  return Go::On;
}

// Every unblocked initiator but `skip`, every direction, from the decoded parent; optionally
// remembers the successors' keys and the initiators' new first cells for the any-path walk.
TMoveGenerator::Go TMoveGenerator::GroupOneCellFrom(int skip, bool keepResults) {
  const uint8_t* parentKey = Target ? nullptr : Parents.Key(Expanding);
  FindMovable();
  for (int d = 0; d < 4; ++d) {
    for (int x = 1; x <= NFigs; ++x) {
      if (x == skip || !(Movable[x] >> d & 1)) continue;
      if (!FormGroup(Occ.data(), FigPlacement.data(), x, d)) continue;
      const int newCell = Placements[Placements[FigPlacement[x]].Links[d]].FirstCell;
      if (Target) {
        CopyPosition();
        MoveGroup(Occ2.data(), FigPlacement2.data(), d);
        if (GroupHit(Occ2.data(), FigPlacement2.data()) == Go::Stop) return Go::Stop;
        continue;
      }
      uint8_t* key = NewKey();
      const int hits = HitsAfterMove(FigPlacement.data(), d, GoalHits);
      MovedKey(Occ.data(), FigPlacement.data(), parentKey, d, key);
      Push(key, Goals > 0 && hits == Goals, keepResults ? uint16_t(newCell) : 0, int(GroupList.size()));
      if (keepResults) {
        FirstStage.push_back({x, newCell});
        FirstKeys.insert(FirstKeys.end(), key, key + KeyBytes);
      }
    }
  }
  return Go::On;
}

void TMoveGenerator::ExpandGroupOneCell() {
  StartGroupExpansion();
  GroupOneCellFrom(0, false);
  EndRun();
}

// Each initiator slides on while its group can: the group is re-formed after every cell, since the
// members stay in contact and gather whoever they meet.
void TMoveGenerator::ExpandGroupOneDir() {
  StartGroupExpansion();
  const uint8_t* parentKey = Target ? nullptr : Parents.Key(Expanding);
  WalkKey.resize(KeyBytes);
  FindMovable();
  for (int d = 0; d < 4; ++d) {
    for (int x = 1; x <= NFigs; ++x) {
      if (!(Movable[x] >> d & 1)) continue;
      CopyPosition();
      const uint16_t info = uint16_t(d | (x << 8));
      if (Target) {
        while (FormGroup(Occ2.data(), FigPlacement2.data(), x, d)) {
          MoveGroup(Occ2.data(), FigPlacement2.data(), d);
          if (GroupHit(Occ2.data(), FigPlacement2.data()) == Go::Stop) return;
        }
        continue;
      }
      // The key of the slide so far: each cell changes it where the group left and entered.
      uint8_t* slid = WalkKey.data();
      std::memcpy(slid, parentKey, KeyBytes);
      int hits = GoalHits;
      while (FormGroup(Occ2.data(), FigPlacement2.data(), x, d)) {
        uint8_t* key = NewKey();
        hits = HitsAfterMove(FigPlacement2.data(), d, hits);
        if (Symbols == N) {
          ShiftKey(FigPlacement2.data(), d, slid, key);
          std::memcpy(slid, key, KeyBytes);
          MoveGroup(Occ2.data(), FigPlacement2.data(), d);
        } else {
          MoveGroup(Occ2.data(), FigPlacement2.data(), d);
          EncodePosition(Occ2.data(), key);
        }
        Push(key, Goals > 0 && hits == Goals, info, int(GroupList.size()));
      }
    }
  }
  EndRun();
}

// ---- group any path ----

void TMoveGenerator::TravClear() {
  for (uint32_t slot : TravSlots) TravIndex[slot] = 0;
  TravSlots.clear();
  TravCount = 0;
  TravKeys.clear();
}

int TMoveGenerator::TravLoad(size_t e, uint8_t* key) {
  const size_t entry = KeyBytes + 2;
  std::memcpy(key, &TravKeys[e * entry], KeyBytes);
  uint16_t cell;
  std::memcpy(&cell, &TravKeys[e * entry + KeyBytes], 2);
  DecodePosition(key);
  return Occ[cell];
}

uint32_t TMoveGenerator::TravHash(const uint8_t* key, int cell) const {
  return TPositionTable::HashKey(key, KeyBytes) * 2654435761u ^ uint16_t(cell);
}

bool TMoveGenerator::TravAdd(const uint8_t* key, int cell) {
  const size_t entry = KeyBytes + 2;
  if (TravIndex.size() < 2 * (TravCount + 1) + 16) {
    size_t size = 64;
    while (size < 4 * (TravCount + 1)) size *= 2;
    TravIndex.assign(size, 0);
    TravSlots.clear();
    for (size_t i = 0; i < TravCount; ++i) {
      const uint8_t* k = &TravKeys[i * entry];
      size_t at = TravHash(k, int(LoadTail(k + KeyBytes, 2))) & (size - 1);
      while (TravIndex[at]) at = (at + 1) & (size - 1);
      TravIndex[at] = uint32_t(i + 1);
      TravSlots.push_back(uint32_t(at));
    }
  }
  const uint16_t c = uint16_t(cell);
  const size_t mask = TravIndex.size() - 1;
  size_t at = TravHash(key, c) & mask;
  while (TravIndex[at]) {
    const uint8_t* stored = &TravKeys[(TravIndex[at] - 1) * entry];
    if (LoadTail(stored + KeyBytes, 2) == c && std::memcmp(stored, key, KeyBytes) == 0) return false;
    at = (at + 1) & mask;
  }
  TravKeys.insert(TravKeys.end(), key, key + KeyBytes);
  TravKeys.push_back(uint8_t(c));
  TravKeys.push_back(uint8_t(c >> 8));
  TravIndex[at] = uint32_t(++TravCount);
  TravSlots.push_back(uint32_t(at));
  return true;
}

// A move is a walk of one initiator by one-cell group moves, changing direction at will. Every
// position the walk reaches is a successor of the expanded position. Each initiator's walk keeps
// its own visited set of (position, initiator cell), so that neither another initiator's results
// nor an interchangeable twin standing elsewhere cut it short.
void TMoveGenerator::ExpandGroupAnyPath() {
  StartGroupExpansion();
  const uint32_t parent = Expanding;
  const int skip = LastMovedFig(Parents.MoveInfo(parent), true);
  FirstStage.clear();
  FirstKeys.clear();
  GroupOneCellFrom(skip, true);
  EndRun();

  const uint8_t* parentKey = Parents.Key(parent);
  ParentFirstCells.resize(size_t(NFigs) + 1);
  for (int x = 1; x <= NFigs; ++x) ParentFirstCells[x] = Placements[FigPlacement[x]].FirstCell;
  WalkKey.resize(2 * size_t(KeyBytes));
  uint8_t* entryKey = WalkKey.data();
  uint8_t* key = entryKey + KeyBytes;
  for (int x = 1; x <= NFigs; ++x) {
    // The first stage's results of x start the walk (they are listed by direction, then initiator).
    bool any = false;
    for (size_t r = 0; r < FirstStage.size(); ++r) any = any || FirstStage[r].first == x;
    if (!any) continue;
    TravClear();
    TravAdd(parentKey, ParentFirstCells[x]);
    for (size_t r = 0; r < FirstStage.size(); ++r) {
      if (FirstStage[r].first == x) TravAdd(&FirstKeys[r * KeyBytes], FirstStage[r].second);
    }
    // The walk: entries in the order found, each tried in the four directions.
    for (size_t e = 1; e < TravCount; ++e) {
      const int initiator = TravLoad(e, entryKey);
      if (!initiator) continue;
      for (int d = 0; d < 4; ++d) {
        if (!FormGroup(Occ.data(), FigPlacement.data(), initiator, d)) continue;
        const int newCell = Placements[Placements[FigPlacement[initiator]].Links[d]].FirstCell;
        MovedKey(Occ.data(), FigPlacement.data(), entryKey, d, key);
        if (!TravAdd(key, newCell)) continue;
        const int hits = HitsAfterMove(FigPlacement.data(), d, GoalHits);
        uint8_t* stored = NewKey();
        std::memcpy(stored, key, KeyBytes);
        Push(stored, Goals > 0 && hits == Goals, uint16_t(newCell), int(GroupList.size()));
      }
      EndRun();
    }
  }
}

} // namespace zrk
